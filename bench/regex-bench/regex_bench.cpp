// REtest and REmatch alone, over about a megabyte of generated records (words and numbers,
// like the shared workloads' fields.txt), one call per record as patterns and gsub make them.
//   bench/regex-bench/run.sh [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "regex/regex.h"

namespace {

const std::vector<std::string>& records() {
    static std::vector<std::string> lines = [] {
        std::mt19937 rng(42);
        static const char* const parts[] = {"ka", "ion", "tre", "ing", "ou", "ly", "sha", "pe",
                                            "ck", "zi",  "mo",  "ea",  "st", "er", "ai",  "b"};
        std::vector<std::string> out;
        std::size_t total = 0;
        while (total < (1u << 20)) {
            std::string line;
            for (int f = 3 + rng() % 6; f > 0; --f) {
                if (!line.empty()) line += ' ';
                switch (rng() % 3) {
                    case 0:
                        for (int s = 1 + rng() % 4; s > 0; --s) line += parts[rng() % 16];
                        break;
                    case 1: line += std::to_string(rng() % 30000); break;
                    default: {
                        char buf[32];
                        std::snprintf(buf, sizeof buf, "%u.%02u", rng() % 1000, rng() % 100);
                        line += buf;
                    }
                }
            }
            total += line.size() + 1;
            out.push_back(line);
        }
        return out;
    }();
    return lines;
}

const char* const kPatterns[] = {
    "ion",                                               // a literal: substring search
    "[0-9]+\\.9",                                        // led by a class
    "(ing|ion) [0-9]+ [0-9]+\\.9|[0-9]\\.99 [a-z]*ly ",  // alternation (count-regex)
    "o.*ly",                                             // with ".*"
    "[aeiou]+",                                          // a short class run (gsub-lines)
};

void BM_REtest(benchmark::State& state) {
    const char* pattern = kPatterns[state.range(0)];
    ReMachine* m = REcompile(pattern, std::strlen(pattern));
    const auto& lines = records();
    std::size_t hits = 0, bytes = 0;
    for (auto _ : state) {
        for (const auto& line : lines) hits += REtest(line.data(), line.size(), m);
        for (const auto& line : lines) bytes += line.size();
    }
    benchmark::DoNotOptimize(hits);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel(kPatterns[state.range(0)]);
}

// Every match of each record, as gsub finds them: the next search starts after the match
// (after one byte more for an empty match).
void BM_REmatch(benchmark::State& state) {
    const char* pattern = kPatterns[state.range(0)];
    ReMachine* m = REcompile(pattern, std::strlen(pattern));
    const auto& lines = records();
    std::size_t matches = 0, bytes = 0;
    for (auto _ : state) {
        for (const auto& line : lines) {
            const char* p = line.data();
            const char* end = p + line.size();
            std::size_t len;
            while (p < end) {
                const char* at = REmatch(p, static_cast<std::size_t>(end - p), m, &len);
                if (!at) break;
                ++matches;
                p = at + (len ? len : 1);
            }
            bytes += line.size();
        }
    }
    benchmark::DoNotOptimize(matches);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel(kPatterns[state.range(0)]);
}

BENCHMARK(BM_REtest)->DenseRange(0, 4);
BENCHMARK(BM_REmatch)->DenseRange(0, 4);

}  // namespace

BENCHMARK_MAIN();
