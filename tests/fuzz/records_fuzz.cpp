// Harness: input records through every kind of RS and FS.
//
// Byte 0 chooses RS, byte 1 FS, bytes 2 and 3 are characters the choices may use; the rest is
// the standard input of a program that prints, for every record, its length and NF, the
// record, and each field with its length. The separators reach the program through ENVIRON,
// so no escape processing stands between the harness and vole.
//
//   RS: a newline; empty (paragraph mode); one character; one blank; a plain string of three
//       characters; a class with "+"; a character with "*" (it can match empty); "\r\n".
//   FS: one blank (runs of blanks); a tab; one character; empty (no splitting); a plain string
//       of two characters; a class; a character with "*"; "[ ]" (single blanks).
//
// Where the meaning is plain, the records and fields must be exactly the ones a naive split
// gives: RS a newline, one character, one blank, a plain string, paragraph mode; FS one blank,
// a tab, one character, a plain string, empty. The other separators only run. Zero bytes of
// the input become byte 1 (texts with zero bytes are another matter).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"

namespace {

const char* const kProgram =
    "BEGIN { RS = ENVIRON[\"VOLE_FUZZ_RS\"]; FS = ENVIRON[\"VOLE_FUZZ_FS\"] }\n"
    "{ printf \"%ld %ld\\n\", length($0), NF; print $0\n"
    "  for (i = 1; i <= NF; i++) { printf \"%ld\\n\", length($i); print $i } }";

bool plain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

struct Separator {
    std::string text;
    enum { Unchecked, Literal, Blank, Paragraph, Whole } meaning;
};

Separator record_separator(unsigned choice, char a, char b) {
    switch (choice % 8) {
        case 0: return {"\n", Separator::Literal};
        case 1: return {"", Separator::Paragraph};
        case 2: return {std::string(1, a), a == '\\' ? Separator::Unchecked : Separator::Literal};
        case 3: return {" ", Separator::Literal};
        case 4:
            return {std::string{a, b, a},
                    plain(a) && plain(b) ? Separator::Literal : Separator::Unchecked};
        case 5: return {std::string("[") + a + b + "]+", Separator::Unchecked};
        case 6: return {std::string(1, a) + "*", Separator::Unchecked};
        default: return {"\r\n", Separator::Literal};
    }
}

Separator field_separator(unsigned choice, char a, char b) {
    switch (choice % 8) {
        case 0: return {" ", Separator::Blank};
        case 1: return {"\t", Separator::Literal};
        case 2:
            return {std::string(1, b), b == ' '    ? Separator::Blank
                                       : b == '\\' ? Separator::Unchecked
                                                   : Separator::Literal};
        case 3: return {"", Separator::Whole};
        case 4:
            return {std::string{a, b},
                    plain(a) && plain(b) ? Separator::Literal : Separator::Unchecked};
        case 5: return {std::string("[") + a + b + "]", Separator::Unchecked};
        case 6: return {std::string(1, b) + "*", Separator::Unchecked};
        default: return {"[ ]", Separator::Unchecked};
    }
}

std::vector<std::string> split_literal(const std::string& text, const std::string& sep) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(sep, from);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(from, at - from));
        from = at + sep.size();
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

std::vector<std::string> records_of(const std::string& input, const Separator& rs) {
    if (rs.meaning == Separator::Paragraph) {
        std::vector<std::string> records;
        std::size_t p = input.find_first_not_of('\n');
        while (p != std::string::npos && p < input.size()) {
            std::size_t at = input.find("\n\n", p);
            if (at == std::string::npos) {
                std::string last = input.substr(p);
                if (!last.empty() && last.back() == '\n') last.pop_back();
                records.push_back(last);
                break;
            }
            records.push_back(input.substr(p, at - p));
            p = input.find_first_not_of('\n', at);
        }
        return records;
    }
    std::vector<std::string> records = split_literal(input, rs.text);
    if (!records.empty() && records.back().empty()) records.pop_back();
    return records;
}

// The blanks are space, tab and newline, in paragraph mode too.
std::vector<std::string> fields_of(const std::string& record, const Separator& fs) {
    std::vector<std::string> fields;
    if (fs.meaning == Separator::Whole) {
        if (!record.empty()) fields.push_back(record);
        return fields;
    }
    if (fs.meaning == Separator::Blank) {
        const char* blanks = " \t\n";
        std::size_t p = record.find_first_not_of(blanks);
        while (p != std::string::npos) {
            std::size_t e = record.find_first_of(blanks, p);
            fields.push_back(record.substr(p, e == std::string::npos ? e : e - p));
            p = e == std::string::npos ? e : record.find_first_not_of(blanks, e);
        }
        return fields;
    }
    return split_literal(record, fs.text);
}

// What the program printed, read back: per record its text and fields.
struct Printed {
    std::string record;
    std::vector<std::string> fields;
};

bool read_number(const std::string& out, std::size_t* p, char end, long* n) {
    std::size_t e = out.find(end, *p);
    if (e == std::string::npos || e == *p) return false;
    *n = std::strtol(out.substr(*p, e - *p).c_str(), nullptr, 10);
    *p = e + 1;
    return *n >= 0;
}

bool read_text(const std::string& out, std::size_t* p, long n, std::string* text) {
    if (*p + static_cast<std::size_t>(n) + 1 > out.size() ||
        out[*p + static_cast<std::size_t>(n)] != '\n')
        return false;
    *text = out.substr(*p, static_cast<std::size_t>(n));
    *p += static_cast<std::size_t>(n) + 1;
    return true;
}

bool parse(const std::string& out, std::vector<Printed>* printed) {
    std::size_t p = 0;
    while (p < out.size()) {
        long len, nf;
        Printed r;
        if (!read_number(out, &p, ' ', &len) || !read_number(out, &p, '\n', &nf) ||
            !read_text(out, &p, len, &r.record))
            return false;
        for (long i = 0; i < nf; ++i) {
            long flen;
            std::string f;
            if (!read_number(out, &p, '\n', &flen) || !read_text(out, &p, flen, &f)) return false;
            r.fields.push_back(f);
        }
        printed->push_back(r);
    }
    return true;
}

std::string show(const std::vector<std::string>& texts) {
    std::string s;
    for (const std::string& t : texts) s += " " + fuzz::quoted(t);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    char a = data[2] ? static_cast<char>(data[2]) : 'x';
    char b = data[3] ? static_cast<char>(data[3]) : 'y';
    Separator rs = record_separator(data[0], a, b);
    Separator fs = field_separator(data[1], a, b);
    std::string input(reinterpret_cast<const char*>(data) + 4, size - 4);
    for (char& c : input)
        if (c == '\0') c = '\1';

    ::setenv("VOLE_FUZZ_RS", rs.text.c_str(), 1);
    ::setenv("VOLE_FUZZ_FS", fs.text.c_str(), 1);
    fuzz::RunResult r = fuzz::run({"--", kProgram}, input, fuzz::Mode::Sandboxed);
    std::string detail = "RS " + fuzz::quoted(rs.text) + " FS " + fuzz::quoted(fs.text) +
                         " input " + fuzz::quoted(input);
    fuzz::check_orderly(r, detail);
    if (r.refused) fuzz::fail("the records program was refused", detail);
    if (r.status != 0 || r.over_budget) return 0;

    std::vector<Printed> printed;
    if (!parse(r.out, &printed))
        fuzz::fail("the output does not read back", detail + "\n" + fuzz::quoted(r.out));
    if (rs.meaning == Separator::Unchecked) return 0;
    std::vector<std::string> want = records_of(input, rs);
    std::vector<std::string> got;
    for (const Printed& p : printed) got.push_back(p.record);
    if (got != want)
        fuzz::fail("records differ", detail + "\ngot " + show(got) + "\nwant" + show(want));
    if (fs.meaning == Separator::Unchecked) return 0;
    // Whether a newline also ends a field in paragraph mode whatever FS is, and what an empty FS
    // makes of an empty record, is left to the unchecked cases.
    if (rs.meaning == Separator::Paragraph && fs.meaning == Separator::Literal) return 0;
    for (const Printed& p : printed) {
        if (fs.meaning == Separator::Whole && p.record.empty()) continue;
        std::vector<std::string> fields = fields_of(p.record, fs);
        if (p.fields != fields)
            fuzz::fail("fields differ", detail + "\nrecord " + fuzz::quoted(p.record) + "\ngot " +
                                            show(p.fields) + "\nwant" + show(fields));
    }
    return 0;
}
