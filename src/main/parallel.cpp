// The parallel run: the coordinator and its workers; see parallel.h.
#include "main/parallel.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "execute/parallel_plan.h"
#include "execute/program.h"
#include "execute/state.h"
#include "main/state.h"
#include "output/files.h"
#include "records/field.h"
#include "records/input.h"
#include "records/state.h"
#include "values/array.h"
#include "values/cell.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/memory.h"
#include "values/state.h"
#include "values/symbol_table.h"
#include "values/variables.h"

namespace {

// One input file of the run: its ARGV text and a descriptor the workers read it by.
struct Source {
    std::string name;
    int descriptor;
};

// A piece of a file: [offset, offset + length), ending just after an RS byte or at the end of
// the file, and the records before it (when the program uses NR or FNR).
struct Piece {
    int source;
    off_t offset;
    std::size_t length;
    double nr_before;
    double fnr_before;
};

// What a frame says about the piece it ends.
enum FrameKind : uint32_t {
    FRAME_PIECE = 1,   // the piece's records are done
    FRAME_EXIT = 2,    // an exit in a rule ended it; status is the exit status
    FRAME_FAILED = 3,  // the run ended in it (a run-time error); status is the run's status
    // A part of the piece is done, its records' output grown past part_output: the frame of a
    // piece of its own, and the rest of the piece, from byte `resume` of it, follows.
    FRAME_PART = 4,
};

// A worker that prints looks at its output after each slice of at most this many bytes of its
// piece (a quarter of the chunk when that is smaller), and ends a part of the piece when the
// output passes part_output: so a worker holds at most about part_output plus a slice's
// output, whatever the chunk.
constexpr std::size_t largest_slice = 65536;
constexpr uint64_t part_output = 1u << 20;

struct FrameHeader {
    uint32_t kind;
    int32_t status;
    uint64_t out_bytes;
    uint64_t err_bytes;
    uint64_t merge_bytes;
    double nr;
    double fnr;
    // The sum of the magnitudes of the piece's addends and counts: no partial sum of a merge
    // strays further than this from where the target stood.
    double magnitude;
    uint64_t resume;  // FRAME_PART: where in the piece the next part starts
};

struct Writer {
    std::string bytes;
    void put(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
    void put_u8(uint8_t v) { put(&v, 1); }
    void put_u64(uint64_t v) { put(&v, sizeof v); }
    void put_double(double v) { put(&v, sizeof v); }
    void put_text(const char* s, std::size_t n) {
        put_u64(n);
        put(s, n);
    }
    void put_cell(const Cell* c) {
        put_u8(static_cast<uint8_t>(c->kind));
        switch (c->kind) {
            case Cell::Number: put_double(c->number); break;
            case Cell::StrNum:
                put_double(c->number);
                put_text(c->str->chars(), c->str->len);
                break;
            case Cell::String:
            case Cell::MaybeStrNum: put_text(c->str->chars(), c->str->len); break;
            default: break;
        }
    }
};

// `count` times `value` added (or subtracted) in turn.
struct AddendRun {
    double value;
    bool subtract;
    uint64_t count;
};

// The targets noted in a piece and the index of each one's runs: open addressing on the
// target's address, as every accumulation of a worker looks its target up here.
class NotedTargets {
   public:
    // The index of `target`, or `fresh` after entering it with that index.
    std::size_t find_or_add(const Cell* target, std::size_t fresh) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = slot_of(target);
        while (slots_[i].target) {
            if (slots_[i].target == target) return slots_[i].index;
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = {target, fresh};
        ++count_;
        return fresh;
    }
    // The index of `target`, or -1.
    long find(const Cell* target) const {
        if (slots_.empty()) return -1;
        for (std::size_t i = slot_of(target); slots_[i].target; i = (i + 1) & (slots_.size() - 1))
            if (slots_[i].target == target) return static_cast<long>(slots_[i].index);
        return -1;
    }
    void clear() {
        slots_.assign(slots_.size(), Slot{});
        count_ = 0;
    }

   private:
    struct Slot {
        const Cell* target = nullptr;
        std::size_t index = 0;
    };
    std::vector<Slot> slots_;
    std::size_t count_ = 0;

    std::size_t slot_of(const Cell* target) const {
        auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target));
        h *= 0x9e3779b97f4a7c15u;
        return static_cast<std::size_t>(h >> 20) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        count_ = 0;
        for (const Slot& s : old)
            if (s.target) find_or_add(s.target, s.index);
    }
};

struct Run {
    ParallelPlan plan;
    int jobs = 0;
    std::size_t chunk = 0;
    std::vector<Source> sources;
    std::vector<Piece> pieces;
    std::vector<pid_t> workers;
    std::vector<int> channels;  // the coordinator's read end of each worker's pipe
    pid_t coordinator = 0;

    // A worker's own: its pipe's write end, its output and error files, the
    // piece it is on, the buffer that piece is read into, and the untouched mark.
    int channel = -1;
    int out_file = -1;
    int err_file = -1;
    std::size_t current = 0;
    InputFile input = {};
    char* piece_end = nullptr;  // the end of the piece in `buffer` (input.end: of the slice)
    std::size_t slice = 0;      // the bytes of a slice
    char* buffer = nullptr;
    std::size_t buffer_room = 0;
    SharedString* untouched = nullptr;
    // The addends noted in the piece, for each accumulated target (a scalar's cell or an
    // element's), as runs of one addend repeated; `noted` finds a target's runs.
    // An accumulated array is not emptied between pieces: the targets noted, in the order the
    // piece first touched them (which for a new element is the order it was made in), say
    // what the piece did to it. `touched` holds each target's global, by `addends` index.
    std::vector<std::vector<AddendRun>> addends;
    std::size_t addends_used = 0;
    Writer merge;  // the merge data of a frame (kept: its storage serves the next)
    std::vector<std::pair<std::size_t, const Cell*>> touched;
    std::unordered_map<const Instruction*, std::size_t> global_of;
    NotedTargets noted;
    // The targets noted last, by the low bits of their address: the few scalars of a summing
    // program then never go to the table.
    struct Recent {
        const Cell* target;
        std::size_t index;
    };
    Recent recent[16] = {};
    // For each global, the elements of an array that merges as MERGE_MADE before the piece.
    std::vector<std::size_t> sizes_before;
    double magnitude = 0;  // of the frame being written (FrameHeader::magnitude)
    uint64_t resume = 0;   // of the FRAME_PART being written
    // The coordinator's: a bound of the magnitude of every accumulated value, and whether it
    // runs the rest of the input itself (from piece `first_here`), as the serial run would.
    double bound = 0;
    bool here = false;
    std::size_t first_here = 0;
};

Run run;

// ---- byte transport ----

void write_all(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t k = ::write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            std::_Exit(2);  // the coordinator is gone: nothing to tell
        }
        p += k;
        n -= static_cast<std::size_t>(k);
    }
}

// Reads exactly n bytes; false at an early end of the pipe.
bool read_all(int fd, void* data, std::size_t n) {
    char* p = static_cast<char*>(data);
    while (n > 0) {
        ssize_t k = ::read(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

// ---- the merge data ----

struct Reader {
    const char* p;
    const char* end;
    bool ok = true;
    void get(void* out, std::size_t n) {
        if (static_cast<std::size_t>(end - p) < n) {
            ok = false;
            std::memset(out, 0, n);
            return;
        }
        std::memcpy(out, p, n);
        p += n;
    }
    uint8_t get_u8() {
        uint8_t v = 0;
        get(&v, 1);
        return v;
    }
    uint64_t get_u64() {
        uint64_t v = 0;
        get(&v, sizeof v);
        return v;
    }
    double get_double() {
        double v = 0;
        get(&v, sizeof v);
        return v;
    }
    // A text: its bytes stay in the frame.
    std::size_t get_text(const char** text) {
        const uint64_t n = get_u64();
        if (static_cast<uint64_t>(end - p) < n) {
            ok = false;
            *text = p;
            return 0;
        }
        *text = p;
        p += n;
        return static_cast<std::size_t>(n);
    }
    // Into `c`, which holds nothing.
    void get_cell(Cell* c) {
        const uint8_t kind = get_u8();
        const char* text;
        std::size_t n;
        switch (kind) {
            case Cell::Number:
                c->kind = Cell::Number;
                c->number = get_double();
                return;
            case Cell::StrNum:
                c->number = get_double();
                n = get_text(&text);
                c->kind = Cell::StrNum;
                c->str = new_string_from(text, n);
                return;
            case Cell::String:
            case Cell::MaybeStrNum:
                n = get_text(&text);
                c->kind = static_cast<Cell::Kind>(kind);
                c->str = new_string_from(text, n);
                return;
            default: c->kind = Cell::Uninit; return;
        }
    }
};

// ---- the worker ----

// Before each piece: the merged globals as the plan says, so that what the piece does to them
// is all they hold after it.
void reset_merged_globals() {
    // The runs' storage is kept for the next piece (only `addends_used` of them are its).
    for (std::size_t i = 0; i < run.addends_used; ++i) run.addends[i].clear();
    run.addends_used = 0;
    run.touched.clear();
    run.noted.clear();
    for (Run::Recent& r : run.recent) r = {};
    run.sizes_before.resize(run.plan.globals.size());
    for (std::size_t i = 0; i < run.plan.globals.size(); ++i) {
        const PlannedGlobal& g = run.plan.globals[i];
        if (g.array && g.kind == MERGE_ACCUMULATED) continue;
        // Kept whole, as the rules read it: the elements past this many are the piece's.
        if (g.kind == MERGE_MADE) {
            run.sizes_before[i] = array_size(g.array);
            continue;
        }
        if (g.array) {
            array_renew(g.array);
            continue;
        }
        cell_release(g.cell);
        if (g.kind != MERGE_ASSIGNED) {
            g.cell->kind = Cell::Uninit;
        } else {
            g.cell->kind = Cell::String;
            g.cell->str = string_ref(run.untouched);
        }
    }
}

// note_addend in a worker.
void note_addend(Cell* target, double addend, bool subtract, const Instruction* at) {
    std::size_t index;
    Run::Recent& recent = run.recent[(reinterpret_cast<uintptr_t>(target) >> 4) & 15];
    if (target == recent.target) {
        index = recent.index;
    } else {
        index = run.noted.find_or_add(target, run.addends_used);
        if (index == run.addends_used) {
            if (run.addends_used == run.addends.size()) run.addends.emplace_back();
            ++run.addends_used;
            run.touched.push_back({run.global_of.at(at), target});
        }
        recent = {target, index};
    }
    std::vector<AddendRun>& runs = run.addends[index];
    if (!runs.empty()) {
        AddendRun& last = runs.back();
        if (last.subtract == subtract && std::memcmp(&last.value, &addend, sizeof addend) == 0) {
            ++last.count;
            return;
        }
    }
    runs.push_back({addend, subtract, 1});
}

void write_runs(Writer* w, const Cell* target) {
    const long index = run.noted.find(target);
    if (index < 0 || run.addends[static_cast<std::size_t>(index)].empty()) {
        w->put_u64(0);
        return;
    }
    const std::vector<AddendRun>& runs = run.addends[static_cast<std::size_t>(index)];
    for (const AddendRun& r : runs)
        run.magnitude += std::fabs(r.value) * static_cast<double>(r.count);
    w->put_u64(runs.size());
    // Addends each added once (a column summed): the bare numbers, which the coordinator
    // adds in one tight loop.
    bool plain = true;
    for (const AddendRun& r : runs) plain = plain && !r.subtract && r.count == 1;
    w->put_u8(plain ? 1 : 0);
    if (plain) {
        const std::size_t at = w->bytes.size();
        w->bytes.resize(at + runs.size() * sizeof(double));
        char* out = &w->bytes[at];
        for (const AddendRun& r : runs) {
            std::memcpy(out, &r.value, sizeof(double));
            out += sizeof(double);
        }
        return;
    }
    // Otherwise a tag (bit 0: subtracted, bit 1: a count follows), the addend, and a count
    // above 1.
    for (const AddendRun& r : runs) {
        w->put_u8(static_cast<uint8_t>((r.subtract ? 1 : 0) | (r.count > 1 ? 2 : 0)));
        w->put_double(r.value);
        if (r.count > 1) w->put_u64(r.count);
    }
}

struct ElementWriter {
    Writer* w;
    MergeKind kind;
    std::size_t skip;  // the elements not to write, the first in creation order
};

void write_element(void* context, const SharedString* key, Cell* value) {
    auto* e = static_cast<ElementWriter*>(context);
    if (e->skip > 0) {
        --e->skip;
        return;
    }
    e->w->put_text(key->chars(), key->len);
    if (e->kind == MERGE_MADE) return;
    if (e->kind == MERGE_ACCUMULATED) {
        write_runs(e->w, value);
    } else if (e->kind == MERGE_COUNTED) {
        cell_to_number(value);
        run.magnitude += std::fabs(value->number);
        e->w->put_double(value->number);
    } else {
        e->w->put_cell(value);
    }
}

void write_merge_data(Writer* w) {
    for (std::size_t i = 0; i < run.plan.globals.size(); ++i) {
        const PlannedGlobal& g = run.plan.globals[i];
        if (g.array && g.kind == MERGE_ACCUMULATED) {
            uint64_t count = 0;
            for (const auto& t : run.touched) count += t.first == i;
            w->put_u64(count);
            for (const auto& t : run.touched) {
                if (t.first != i) continue;
                const SharedString* key = array_element_key(t.second);
                w->put_text(key->chars(), key->len);
                write_runs(w, t.second);
            }
            continue;
        }
        if (g.kind == MERGE_MADE) {
            // The rules delete nothing: the elements made last are the piece's.
            const std::size_t before = run.sizes_before[i];
            w->put_u64(array_size(g.array) - before);
            if (array_size(g.array) == before) continue;
            ElementWriter e{w, g.kind, before};
            array_visit_by_creation(g.array, write_element, &e);
            continue;
        }
        if (g.array) {
            w->put_u64(array_size(g.array));
            ElementWriter e{w, g.kind, 0};
            array_visit_by_creation(g.array, write_element, &e);
            continue;
        }
        Cell* c = g.cell;
        if (g.kind == MERGE_COUNTED) {
            w->put_u8(c->kind != Cell::Uninit);
            if (c->kind != Cell::Uninit) {
                cell_to_number(c);
                run.magnitude += std::fabs(c->number);
                w->put_double(c->number);
            }
        } else if (g.kind == MERGE_ACCUMULATED) {
            if (run.noted.find(c) < 0) {
                w->put_u8(0);
            } else {
                w->put_u8(1);
                write_runs(w, c);
            }
        } else if (c->kind == Cell::String && c->str == run.untouched) {
            w->put_u8(0);
        } else {
            w->put_u8(1);
            w->put_cell(c);
        }
    }
    // The last record, for END.
    record_ready();
    if (cell_has_string(record_cell))
        w->put_text(record_cell->str->chars(), record_cell->str->len);
    else
        w->put_text("", 0);
}

// The bytes of an in-memory file into the pipe, and the file emptied for the next piece.
void send_file(int file, uint64_t bytes) {
    off_t at = 0;
    // splice moves the file's pages into the pipe without copying them through here.
    while (static_cast<uint64_t>(at) < bytes) {
        ssize_t k = ::splice(file, &at, run.channel, nullptr,
                             static_cast<std::size_t>(bytes - static_cast<uint64_t>(at)), 0);
        if (k > 0) continue;
        if (k < 0 && errno == EINTR) continue;
        break;  // then by reads and writes
    }
    char block[65536];
    while (static_cast<uint64_t>(at) < bytes) {
        std::size_t want = sizeof block;
        if (bytes - static_cast<uint64_t>(at) < want)
            want = static_cast<std::size_t>(bytes - static_cast<uint64_t>(at));
        ssize_t k = ::pread(file, block, want, at);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) std::_Exit(2);
        write_all(run.channel, block, static_cast<std::size_t>(k));
        at += k;
    }
    if (::ftruncate(file, 0) != 0 || ::lseek(file, 0, SEEK_SET) != 0) std::_Exit(2);
}

// Ends the current piece with a frame of `kind`.
void send_frame(FrameKind kind, int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    Writer& merge = run.merge;
    merge.bytes.clear();
    run.magnitude = 0;
    if (kind != FRAME_FAILED) {
        write_merge_data(&merge);
    } else {
        // No merge follows an error, but a sum the serial run made before it may have left
        // the finite numbers first: the coordinator weighs the addends all the same. (A
        // count moves a sum by at most the increments a worker can make, far from that.)
        for (std::size_t i = 0; i < run.addends_used; ++i)
            for (const AddendRun& r : run.addends[i])
                run.magnitude += std::fabs(r.value) * static_cast<double>(r.count);
    }
    FrameHeader h{};
    h.kind = kind;
    h.status = status;
    const off_t out = ::lseek(run.out_file, 0, SEEK_CUR);
    const off_t err = ::lseek(run.err_file, 0, SEEK_CUR);
    h.out_bytes = out > 0 ? static_cast<uint64_t>(out) : 0;
    h.err_bytes = err > 0 ? static_cast<uint64_t>(err) : 0;
    h.merge_bytes = merge.bytes.size();
    h.magnitude = run.magnitude;
    h.resume = run.resume;
    Cell nr[2];
    cell_copy(&nr[0], &values_state.builtin_cells[BV_NR]);
    cell_copy(&nr[1], &values_state.builtin_cells[BV_FNR]);
    cell_pair_to_number(nr);
    h.nr = nr[0].number;
    h.fnr = nr[1].number;
    cell_release(&nr[0]);
    cell_release(&nr[1]);
    write_all(run.channel, &h, sizeof h);
    send_file(run.out_file, h.out_bytes);
    send_file(run.err_file, h.err_bytes);
    write_all(run.channel, merge.bytes.data(), merge.bytes.size());
}

void set_counter(int which, double value) {
    Cell* c = &values_state.builtin_cells[which];
    cell_release(c);
    c->kind = Cell::Number;
    c->number = value;
}

// Ends the input's text at the end of the slice that starts at its position: just after the
// first RS byte past slice_bytes, or at the end of the piece.
void end_slice(InputFile* f) {
    const auto left = static_cast<std::size_t>(run.piece_end - f->position);
    if (left <= run.slice) {
        f->end = run.piece_end;
        return;
    }
    char* from = f->position + run.slice - 1;
    auto* rs = static_cast<char*>(std::memchr(from, records_state.rs_shadow.character,
                                              static_cast<std::size_t>(run.piece_end - from)));
    f->end = rs ? rs + 1 : run.piece_end;
}

// The main input of the worker: piece `k`.
InputFile* begin_piece(std::size_t k) {
    const Piece& piece = run.pieces[k];
    const bool new_file = k < static_cast<std::size_t>(run.jobs) ||
                          (run.here && k == run.first_here) ||
                          run.pieces[k - static_cast<std::size_t>(run.jobs)].source != piece.source;
    if (new_file) {
        Cell* fn = &values_state.builtin_cells[BV_FILENAME];
        cell_release(fn);
        fn->kind = Cell::String;
        fn->str = new_string(run.sources[static_cast<std::size_t>(piece.source)].name.c_str());
    }
    if (run.plan.reads_position) {
        set_counter(BV_NR, piece.nr_before);
        set_counter(BV_FNR, piece.fnr_before);
    }
    if (!run.here) reset_merged_globals();
    if (piece.length + 1 > run.buffer_room) {
        std::free(run.buffer);
        run.buffer_room = piece.length + 1;
        run.buffer = static_cast<char*>(std::malloc(run.buffer_room));
        if (!run.buffer) report_runtime_error("out of memory");
    }
    const int fd = run.sources[static_cast<std::size_t>(piece.source)].descriptor;
    std::size_t got = 0;
    while (got < piece.length) {
        ssize_t n = ::pread(fd, run.buffer + got, piece.length - got,
                            piece.offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) report_fatal_at_once(errno, "read error");
        if (n == 0) break;  // the file shrank: its records end here
        got += static_cast<std::size_t>(n);
    }
    run.buffer[got] = 0;
    InputFile& f = run.input;
    f.descriptor = -1;
    f.line_stream = nullptr;
    f.buffer = run.buffer;
    f.position = run.buffer;
    f.end = run.buffer + got;
    f.capacity = run.buffer_room - 1;
    f.flags = InputMain | InputAtEnd | InputWholeBlocks;
    run.piece_end = f.end;
    run.current = k;
    if (run.plan.prints && !run.here) end_slice(&f);
    return &f;
}

// The end of a slice's records: the next slice, after the frame of a part when the output
// has grown; at the end of the piece its frame, then the next piece, or the worker's end.
InputFile* worker_next_piece() {
    InputFile& f = run.input;
    if (f.end < run.piece_end) {
        std::fflush(stdout);
        const off_t out = ::lseek(run.out_file, 0, SEEK_CUR);
        const off_t err = ::lseek(run.err_file, 0, SEEK_CUR);
        if (static_cast<uint64_t>(out > 0 ? out : 0) + static_cast<uint64_t>(err > 0 ? err : 0) >
            part_output) {
            run.resume = static_cast<uint64_t>(f.end - run.buffer);
            send_frame(FRAME_PART, 0);
            reset_merged_globals();
        }
        f.position = f.end;
        end_slice(&f);
        return &f;
    }
    send_frame(FRAME_PIECE, 0);
    const std::size_t next = run.current + static_cast<std::size_t>(run.jobs);
    if (next >= run.pieces.size()) std::_Exit(0);
    return begin_piece(next);
}

[[noreturn]] void worker_rule_exit() {
    send_frame(FRAME_EXIT, execute_state.exit_code);
    std::_Exit(0);
}

// A run-time error (or any other end of the run) in a worker: what the piece wrote, then its
// status. The close-down is the worker's own: the files and commands of BEGIN are the
// coordinator's to finish.
void worker_close_down() {
    std::fflush(stdout);
    std::fflush(stderr);
}

[[noreturn]] void worker_run_end(int status) {
    send_frame(FRAME_FAILED, status);
    std::_Exit(0);
}

// ---- the coordinator ----

void close_run_descriptors();
void end_workers();

// The end of a piece the coordinator ran itself: the next, or the main input's end as the
// serial run leaves it.
InputFile* next_piece_here() {
    const std::size_t next = run.current + 1;
    if (next < run.pieces.size()) return begin_piece(next);
    records_state.next_piece = nullptr;
    for (const Source& s : run.sources)
        if (s.name == "-") ::lseek(0, 0, SEEK_END);
    close_run_descriptors();
    Cell argc;
    cell_copy(&argc, &values_state.builtin_cells[BV_ARGC]);
    cell_to_number(&argc);
    if (records_state.argv_index < argc.number) records_state.argv_index = argc.number;
    return next_main_input(false);
}

// The rest of the input from piece k, run here as the serial run would, the workers ended:
// a merge that might leave the finite numbers (where the serial run ends with its error, at
// its record) is not the pieces' to make.
// After parts of the piece were merged, it goes on from byte `resume` of it with the record
// counts `nr` and `fnr` that their frames ended with.
int run_rest_here(std::size_t k, uint64_t resume, double nr, double fnr) {
    end_workers();
    run.jobs = 1;
    run.here = true;
    run.first_here = k;
    records_state.next_piece = next_piece_here;
    InputFile* f = begin_piece(k);
    if (resume > 0) {
        f->position = run.buffer + resume;
        if (run.plan.reads_position) {
            set_counter(BV_NR, nr);
            set_counter(BV_FNR, fnr);
        }
    }
    records_state.main_input = f;
    return MAIN_RULES_HERE;
}

// Where the accumulated values stand before the first piece.
double magnitude_of(Cell* c) {
    Cell v;
    cell_copy(&v, c);
    cell_to_number(&v);
    return std::fabs(v.number);
}

void add_magnitude(void* context, const SharedString*, Cell* value) {
    *static_cast<double*>(context) += magnitude_of(value);
}

double starting_bound() {
    double bound = 0;
    for (const PlannedGlobal& g : run.plan.globals) {
        if (g.kind != MERGE_ACCUMULATED && g.kind != MERGE_COUNTED) continue;
        if (g.array)
            array_visit_by_creation(g.array, add_magnitude, &bound);
        else
            bound += magnitude_of(g.cell);
    }
    return bound;
}

// The input as the main rules would read it, if it allows a parallel run: every operand a
// regular file, no assignment operand, nothing read yet.
bool gather_sources() {
    if (records_state.main_input) return false;  // a getline in BEGIN has read from it
    if (records_state.rs_shadow.type != RsChar) return false;
    Symbol* argv = find_symbol("ARGV");
    if (argv->kind != SK_ARRAY) return false;
    Cell argc;
    cell_copy(&argc, &values_state.builtin_cells[BV_ARGC]);
    cell_to_number(&argc);
    std::vector<std::string> names;
    for (double i = records_state.argv_index; i < argc.number; i += 1) {
        Cell key;
        key.kind = Cell::Number;
        key.number = i;
        Cell* element = array_find(argv->value.array, &key, ARRAY_LOOK);
        if (!element) continue;
        Cell name;
        cell_copy(&name, element);
        cell_to_string(&name);
        std::string text(name.str->chars(), name.str->len);
        string_release(name.str);
        if (text.empty()) continue;
        // An assignment operand (a name, "=", ...) takes effect between files.
        std::size_t e = 0;
        while (e < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '_'))
            ++e;
        if (e > 0 && e < text.size() && text[e] == '=' &&
            !std::isdigit(static_cast<unsigned char>(text[0])))
            return false;
        if (text.find('\0') != std::string::npos) return false;
        names.push_back(text);
    }
    if (names.empty() && argc.number == 1) names.push_back("-");
    for (const std::string& name : names) {
        int fd;
        if (name == "-") {
            fd = ::dup(0);
        } else {
            do fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            while (fd < 0 && errno == EINTR);
        }
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd >= 0) ::close(fd);
            return false;  // the serial run reports what is wrong, in its place
        }
        run.sources.push_back({name, fd});
    }
    return !run.sources.empty();
}

// Cuts every source into pieces and, when the program uses NR or FNR, counts the records
// before each.
void cut_pieces() {
    const int rs = records_state.rs_shadow.character;
    const bool count = run.plan.reads_position;
    Cell nr;
    cell_copy(&nr, &values_state.builtin_cells[BV_NR]);
    cell_to_number(&nr);
    double records = nr.number;
    // The table of pieces is made before the first one runs: a chunk too small for the input
    // is raised so that it holds at most max_pieces.
    off_t total = 0;
    for (const Source& source : run.sources) {
        struct stat st;
        if (::fstat(source.descriptor, &st) == 0 && st.st_size > 0) total += st.st_size;
    }
    const auto least = static_cast<std::size_t>(total / static_cast<off_t>(max_pieces)) + 1;
    const std::size_t chunk = run.chunk < least ? least : run.chunk;
    std::vector<char> window(65536);
    bool stdin_read = false;
    for (std::size_t s = 0; s < run.sources.size(); ++s) {
        const int fd = run.sources[s].descriptor;
        struct stat st;
        if (::fstat(fd, &st) != 0) continue;
        const off_t size = st.st_size;
        off_t at = 0;
        if (run.sources[s].name == "-") {
            // Standard input named again is at the end where the first one left it.
            at = stdin_read ? size : ::lseek(fd, 0, SEEK_CUR);
            if (at < 0) at = 0;
            stdin_read = true;
        }
        double in_file = 0;
        while (at < size) {
            off_t cut = at + static_cast<off_t>(chunk);
            if (cut >= size) {
                cut = size;
            } else {
                // Just after the first RS byte at or past the cut.
                off_t look = cut - 1;
                for (;;) {
                    ssize_t n = ::pread(fd, window.data(), window.size(), look);
                    if (n <= 0) {
                        cut = size;
                        break;
                    }
                    auto* hit = static_cast<char*>(
                        std::memchr(window.data(), rs, static_cast<std::size_t>(n)));
                    if (hit) {
                        cut = look + (hit - window.data()) + 1;
                        break;
                    }
                    look += n;
                }
            }
            Piece piece{static_cast<int>(s), at, static_cast<std::size_t>(cut - at), records,
                        in_file};
            if (count) {
                double n = 0;
                bool last_ends = false;
                for (off_t p = at; p < cut;) {
                    std::size_t want = window.size();
                    if (cut - p < static_cast<off_t>(want))
                        want = static_cast<std::size_t>(cut - p);
                    ssize_t got = ::pread(fd, window.data(), want, p);
                    if (got <= 0) break;
                    const char* q = window.data();
                    const char* e = q + got;
                    while ((q = static_cast<const char*>(
                                std::memchr(q, rs, static_cast<std::size_t>(e - q))))) {
                        n += 1;
                        ++q;
                    }
                    last_ends =
                        static_cast<unsigned char>(window[static_cast<std::size_t>(got - 1)]) == rs;
                    p += got;
                }
                if (!last_ends) n += 1;  // the file's last record has no RS after it
                records += n;
                in_file += n;
            }
            run.pieces.push_back(piece);
            at = cut;
        }
    }
}

// Gives back the descriptors of the run: the workers' pipes and the input files.
void close_run_descriptors() {
    for (int& fd : run.channels)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    for (Source& s : run.sources)
        if (s.descriptor >= 0) {
            ::close(s.descriptor);
            s.descriptor = -1;
        }
}

// Ends the workers still running (none is left to outlive the run) and closes their pipes.
void end_workers() {
    for (pid_t w : run.workers)
        if (w > 0) ::kill(w, SIGKILL);
    for (pid_t& w : run.workers)
        if (w > 0) {
            while (::waitpid(w, nullptr, 0) < 0 && errno == EINTR) {
            }
            w = 0;
        }
    for (int& fd : run.channels)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

// end_workers, and the input files closed.
void stop_workers() {
    end_workers();
    close_run_descriptors();
}

[[noreturn]] void worker_failed() {
    stop_workers();
    report_message(0, "a worker of the parallel run ended unexpectedly");
    exit_program(2);
}

// Standard output or error (`to`) could not be written: the run ends as the serial run's
// output layer ends it, by SIGPIPE's status for a broken pipe, else with the message and 1.
[[noreturn]] void write_failed(int to, int err) {
    stop_workers();
    std::FILE* stream = to == 1 ? stdout : stderr;
    std::clearerr(stream);
    output_write_failed(stream, err);
}

// Copies n bytes from a worker's pipe to descriptor `to` (1 or 2).
void copy_out(int from, int to, uint64_t n) {
    bool can_splice = true;
    char block[65536];
    while (n > 0) {
        const std::size_t want = n < sizeof block ? static_cast<std::size_t>(n) : sizeof block;
        if (can_splice) {
            ssize_t k = ::splice(from, nullptr, to, nullptr, want, SPLICE_F_MOVE);
            if (k > 0) {
                n -= static_cast<uint64_t>(k);
                continue;
            }
            if (k < 0 && errno == EINTR) continue;
            if (k == 0) worker_failed();
            if (errno != EINVAL && errno != ENOSYS) write_failed(to, errno);
            can_splice = false;
        }
        if (!read_all(from, block, want)) worker_failed();
        const char* p = block;
        std::size_t left = want;
        while (left > 0) {
            ssize_t k = ::write(to, p, left);
            if (k < 0 && errno == EINTR) continue;
            if (k < 0) write_failed(to, errno);
            p += k;
            left -= static_cast<std::size_t>(k);
        }
        n -= want;
    }
}

// The addends of a piece into `c`, one by one as the serial run adds them: the sum of numbers
// that are not all integers depends on the order. A run of one integer added to an integer
// is added at once while every partial sum is an exact integer.
void add_runs(Reader* r, Cell* c) {
    const uint64_t n = r->get_u64();
    if (n == 0) return;
    cell_to_number(c);
    if (r->get_u8()) {
        if (static_cast<uint64_t>(r->end - r->p) / sizeof(double) < n) {
            r->ok = false;
            return;
        }
        double x = c->number;
        for (uint64_t i = 0; i < n; ++i) {
            double v;
            std::memcpy(&v, r->p + i * sizeof(double), sizeof v);
            x += v;
        }
        c->number = x;
        r->p += n * sizeof(double);
        return;
    }
    constexpr double exact = 9007199254740992.0;  // 2^53
    for (uint64_t i = 0; i < n && r->ok; ++i) {
        const uint8_t tag = r->get_u8();
        const double v = r->get_double();
        const bool subtract = tag & 1;
        const uint64_t count = tag & 2 ? r->get_u64() : 1;
        double& x = c->number;
        const double whole = static_cast<double>(count) * std::fabs(v);
        if (std::floor(x) == x && std::floor(v) == v && count < (uint64_t{1} << 53) &&
            std::fabs(x) + whole <= exact) {
            x = subtract ? x - v * static_cast<double>(count) : x + v * static_cast<double>(count);
            continue;
        }
        for (uint64_t k = 0; k < count; ++k) x = subtract ? x - v : x + v;
    }
}

// A piece's count of increments (or, negative, of decrements) into `c`: at once while every
// partial sum is an exact integer, else one by one as the serial run adds them.
void add_count(Cell* c, double count) {
    cell_to_number(c);
    double& x = c->number;
    constexpr double exact = 9007199254740992.0;  // 2^53
    if (std::floor(x) == x && std::fabs(x) + std::fabs(count) <= exact) {
        x += count;
        return;
    }
    const double step = count < 0 ? -1.0 : 1.0;
    for (double k = std::fabs(count); k > 0; k -= 1) x += step;
}

void merge_piece(Reader* r, std::string* last_record) {
    for (const PlannedGlobal& g : run.plan.globals) {
        if (g.array) {
            const uint64_t count = r->get_u64();
            for (uint64_t i = 0; i < count && r->ok; ++i) {
                const char* key;
                const std::size_t len = r->get_text(&key);
                Cell* c = array_find_text(g.array, key, len, ARRAY_CREATE);
                if (g.kind == MERGE_MADE) {
                    continue;
                } else if (g.kind == MERGE_ACCUMULATED) {
                    add_runs(r, c);
                } else if (g.kind == MERGE_COUNTED) {
                    add_count(c, r->get_double());
                } else {
                    cell_release(c);
                    r->get_cell(c);
                }
            }
            continue;
        }
        if (!r->get_u8()) continue;
        if (g.kind == MERGE_ACCUMULATED) {
            add_runs(r, g.cell);
        } else if (g.kind == MERGE_COUNTED) {
            add_count(g.cell, r->get_double());
        } else {
            cell_release(g.cell);
            r->get_cell(g.cell);
        }
    }
    const char* text;
    const std::size_t len = r->get_text(&text);
    last_record->assign(text, len);
}

// END's view after the last piece merged: the record, and the main input at its end.
void finish_input(const std::string& last_record, bool any, double nr, bool exited,
                  int last_source) {
    if (any) set_record(last_record.data(), last_record.size());
    if (exited) {
        Cell* fn = &values_state.builtin_cells[BV_FILENAME];
        cell_release(fn);
        fn->kind = Cell::String;
        fn->str = new_string(run.sources[static_cast<std::size_t>(last_source)].name.c_str());
        records_state.main_input = &records_state.exhausted_input;
        return;
    }
    if (run.plan.reads_position) set_counter(BV_NR, nr);
    // A serial run reads standard input to its end, where a command that END runs finds it.
    for (const Source& s : run.sources)
        if (s.name == "-") ::lseek(0, 0, SEEK_END);
    // As the serial run leaves them at the end of the input: past the last operand.
    Cell argc;
    cell_copy(&argc, &values_state.builtin_cells[BV_ARGC]);
    cell_to_number(&argc);
    if (records_state.argv_index < argc.number) records_state.argv_index = argc.number;
    next_main_input(false);
}

int coordinate() {
    run.coordinator = ::getpid();
    run.channels.assign(static_cast<std::size_t>(run.jobs), -1);
    run.workers.assign(static_cast<std::size_t>(run.jobs), 0);
    std::vector<int> write_ends(static_cast<std::size_t>(run.jobs), -1);
    for (int k = 0; k < run.jobs; ++k) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            report_message(errno, "cannot start the parallel run");
            stop_workers();
            exit_program(2);
        }
        ::fcntl(ends[0], F_SETPIPE_SZ, 1 << 20);
        run.channels[static_cast<std::size_t>(k)] = ends[0];
        write_ends[static_cast<std::size_t>(k)] = ends[1];
        pid_t pid = ::fork();
        if (pid < 0) {
            report_message(errno, "cannot start the parallel run");
            stop_workers();
            exit_program(2);
        }
        if (pid == 0) {
            run.channel = ends[1];
            for (int j = 0; j < k; ++j) ::close(write_ends[static_cast<std::size_t>(j)]);
            run.channels.resize(static_cast<std::size_t>(k) + 1);
            return -1 - k;
        }
        run.workers[static_cast<std::size_t>(k)] = pid;
    }
    for (int fd : write_ends) ::close(fd);
    // The output is all copied here: a larger pipe to the reader (when it is one) takes it in
    // fewer, longer writes. Nothing changes for anything else.
    ::fcntl(1, F_SETPIPE_SZ, 1 << 20);

    run.bound = starting_bound();
    uint64_t resume = 0;  // where the current piece goes on after its parts merged so far
    double nr = 0, fnr = 0;
    std::string last_record;
    bool any = false;
    std::vector<char> merge;
    FrameHeader h{};
    for (std::size_t k = 0; k < run.pieces.size(); ++k) {
        const int from = run.channels[k % static_cast<std::size_t>(run.jobs)];
        if (!read_all(from, &h, sizeof h)) worker_failed();
        // 2^1000: far enough from the largest double that rounding cannot reach it.
        if (!(run.bound + h.magnitude < 0x1p1000)) return run_rest_here(k, resume, nr, fnr);
        run.bound += h.magnitude;
        copy_out(from, 1, h.out_bytes);
        copy_out(from, 2, h.err_bytes);
        merge.resize(static_cast<std::size_t>(h.merge_bytes));
        if (!read_all(from, merge.data(), merge.size())) worker_failed();
        if (h.kind == FRAME_FAILED) {
            stop_workers();
            exit_program(h.status);
        }
        Reader r{merge.data(), merge.data() + merge.size()};
        merge_piece(&r, &last_record);
        if (!r.ok) worker_failed();
        any = true;
        if (h.kind == FRAME_PART) {
            // The rest of the same piece comes next, from the same worker.
            resume = h.resume;
            nr = h.nr;
            fnr = h.fnr;
            --k;
            continue;
        }
        resume = 0;
        if (h.kind == FRAME_EXIT) {
            stop_workers();
            if (run.plan.reads_position) {
                set_counter(BV_NR, h.nr);
                set_counter(BV_FNR, h.fnr);
            }
            finish_input(last_record, any, h.nr, true, run.pieces[k].source);
            execute_state.exit_code = static_cast<int16_t>(h.status);
            return MAIN_RULES_EXITED;
        }
    }
    for (pid_t& w : run.workers) {
        int status = 0;
        while (::waitpid(w, &status, 0) < 0 && errno == EINTR) {
        }
        w = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) worker_failed();
    }
    close_run_descriptors();
    finish_input(last_record, any, h.nr, false, 0);
    return MAIN_RULES_DONE;
}

// Standard output and error are one open file (a file, a pipe or a terminal both are): the
// serial run's buffering decides how their bytes interleave there, which pieces would not keep.
// (/dev/null keeps nothing of either.)
bool one_output_file() {
    struct stat out, err, null;
    if (::fstat(1, &out) != 0 || ::fstat(2, &err) != 0 || out.st_dev != err.st_dev ||
        out.st_ino != err.st_ino)
        return false;
    return !(S_ISCHR(out.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
             out.st_rdev == null.st_rdev);
}

int start_main_rules() {
    execute_state.main_rules_start = nullptr;
    if (one_output_file()) return MAIN_RULES_HERE;
    if (run.jobs < 0) {
        const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
        run.jobs = online > 1024 ? 1024 : online > 1 ? static_cast<int>(online) : 1;
        if (run.jobs < 2) return MAIN_RULES_HERE;
    }
    // The elements a piece's reads make are found as the last in creation order, which
    // holes that BEGIN's deletes left would change.
    for (const PlannedGlobal& g : run.plan.globals)
        if (g.kind == MERGE_MADE && array_has_holes(g.array)) return MAIN_RULES_HERE;
    if (!gather_sources()) {
        close_run_descriptors();
        run.sources.clear();
        return MAIN_RULES_HERE;
    }
    cut_pieces();
    if (run.pieces.size() < 2) {
        // One piece is a serial run's work: no worker would pay for itself.
        close_run_descriptors();
        run.sources.clear();
        run.pieces.clear();
        return MAIN_RULES_HERE;
    }
    if (static_cast<std::size_t>(run.jobs) > run.pieces.size())
        run.jobs = static_cast<int>(run.pieces.size());
    // Nothing buffered may be written twice, once by a worker.
    file_flush_all();
    const int how = coordinate();
    if (how < 0) {
        // A worker, with its first piece as the main input.
        const int k = -1 - how;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != run.coordinator) std::_Exit(2);
        for (int fd : run.channels)
            if (fd >= 0) ::close(fd);
        run.out_file = ::memfd_create("vole-out", MFD_CLOEXEC);
        run.err_file = ::memfd_create("vole-err", MFD_CLOEXEC);
        if (run.out_file < 0 || run.err_file < 0 || ::dup2(run.out_file, 1) < 0 ||
            ::dup2(run.err_file, 2) < 0)
            std::_Exit(2);
        // A block of its own: no value a program makes is this string (the shared empty
        // string, which "" and a missing field give, would be taken for "not assigned").
        run.untouched = new_string("untouched");
        records_state.next_piece = worker_next_piece;
        execute_state.rule_exit = worker_rule_exit;
        execute_state.note_addend = note_addend;
        // The worker's own copy of the code: its accumulations into merged globals note
        // their addends.
        for (const ParallelPlan::Accumulation& a : run.plan.accumulations) {
            Instruction* p = a.at;
            run.global_of[p] = a.global;
            const intptr_t op = p->op;
            p->op = op == OP_add_asg                        ? OP_note_add
                    : op == OP_sub_asg                      ? OP_note_sub
                    : op == OP_post_inc || op == OP_pre_inc ? OP_note_inc
                                                            : OP_note_dec;
        }
        set_close_down(worker_close_down);
        set_run_end(worker_run_end);
        records_state.main_input = begin_piece(static_cast<std::size_t>(k));
        return MAIN_RULES_HERE;
    }
    return how;
}

}  // namespace

void prepare_parallel_run() {
    // A harness runs program after program in one process: nothing of the last run stays.
    run = Run{};
    if (startup_state.jobs == 0 || startup_state.jobs == 1) return;
    run.plan = plan_parallel_run();
    if (execute_state.dump_requested) {
        std::fflush(stdout);
        print_parallel_plan(run.plan, stderr);
    }
    if (!run.plan.parallel) return;
    run.jobs = startup_state.jobs;
    run.chunk = startup_state.chunk ? startup_state.chunk : default_chunk_bytes;
    run.slice = run.chunk / 4 < largest_slice ? run.chunk / 4 + 1 : largest_slice;
    execute_state.main_rules_start = start_main_rules;
}
