// The field table, lazy splitting and the record-separator shadows; see field.h.
#include "records/field.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "records/split.h"
#include "records/state.h"
#include "regex/cache.h"
#include "regex/regex.h"
#include "values/char_class.h"
#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/escapes.h"
#include "values/exit.h"
#include "values/limits.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

// A copy of a value being made into a separator. A separator owns no text, so the copy gives
// back nothing once converted; but a bad expression's report can end the run in the middle,
// and an embedding that runs again must get the copy's text back.
struct SeparatorCopy {
    Cell c{};
    SeparatorCopy() = default;
    SeparatorCopy(const SeparatorCopy&) = delete;
    SeparatorCopy& operator=(const SeparatorCopy&) = delete;
    ~SeparatorCopy() { cell_release(&c); }
};

// FS's separator in its ready form; a machine it uses is held while it is in use, and the one
// it replaces is let go.
void set_fs_shadow(Cell t) {
    Cell& shadow = records_state.fs_shadow;
    if (t.kind == Cell::Regex) regex_hold(static_cast<const ReMachine*>(t.ptr));
    if (shadow.kind == Cell::Regex) regex_unhold(static_cast<const ReMachine*>(shadow.ptr));
    shadow = t;
}

void set_rs_shadow_to_cell();

constexpr int bank_size = limits::field_bank_size;

inline void set_string(Cell* c, Cell::Kind kind, SharedString* s) {
    c->kind = kind;
    c->str = s;
}

// The fields of the last split are of no more use once $0 changed.
inline void drop_split_text() {
    if (records_state.split_text) {
        string_release(records_state.split_text);
        records_state.split_text = nullptr;
    }
}

// The n bytes at p become field c's text in the string it holds, when only the field holds it
// and its block has the size for them: similar records then make their fields without
// allocating. c holds a string.
inline bool store_in_place(Cell* c, const char* p, std::size_t n) {
    SharedString* s = c->str;
    if (s->ref_count != 1 || string_units(s->len) != string_units(n)) return false;
    copy_short(s->chars(), p, n);
    s->chars()[n] = 0;
    s->len = static_cast<uint32_t>(n);
    c->kind = Cell::MaybeStrNum;
    return true;
}

// Field c becomes a MaybeStrNum holding the n bytes at p; returns c.
inline Cell* store_field_text_inline(Cell* c, const char* p, std::size_t n) {
    if (cell_has_string(c)) {
        if (store_in_place(c, p, n)) return c;
        string_release(c->str);
    }
    c->kind = Cell::MaybeStrNum;
    if (n == 0) {
        c->str = empty_string();
        return c;
    }
    SharedString* t = new_string_of_length(n);
    copy_short(t->chars(), p, n);
    c->str = t;
    return c;
}

[[gnu::noinline]] Cell* store_field_text(Cell* c, const char* p, std::size_t n) {
    return store_field_text_inline(c, p, n);
}

// store_field_text with the commonest case in line: a short field into a string of the same
// size that only the field holds. Calls nothing on that way, so that a caller can stay a leaf.
inline Cell* store_short_field_text(Cell* c, const char* p, std::size_t n) {
    if (n <= 16 && cell_has_string(c) && store_in_place(c, p, n)) return c;
    return store_field_text(c, p, n);
}

// Field i (whose cell, c, the caller has in hand) takes its text from its slice of this split.
inline void make_from_slice(Cell* c, int i) {
    FieldSlice& sl = records_state.field_slices[i];
    store_field_text_inline(c, records_state.split_text->chars() + sl.start, sl.len);
    sl.made = records_state.split_serial;
    if (i > records_state.max_dirty) records_state.max_dirty = i;
}

// Copies `value` into `target`, then drops what the target held (in that order, so that a
// value sharing the target's string survives).
inline void replace_value(Cell* target, const Cell* value) {
    Cell v;
    cell_copy(&v, value);
    cell_release(target);
    target->kind = v.kind;
    target->piece_count = v.piece_count;
    target->ptr = v.ptr;
    target->number = v.number;
}

// Sets fields from+1 .. to to the empty string.
void clear_fields(int from, int to) {
    for (int i = from + 1; i <= to; ++i) {
        Cell* c = field_cell(i);
        cell_release(c);
        set_string(c, Cell::String, empty_string());
    }
}

inline void set_nf(int n) {
    cell_release(nf_cell);
    nf_cell->kind = Cell::Number;
    nf_cell->number = n;
}

// Addresses of cells in different blocks, ordered as numbers.
inline uintptr_t address_of(const Cell* c) {
    return reinterpret_cast<uintptr_t>(c);
}

// The number of the allocated bank (1 or more) that holds cell c, or 0 when none does.
int bank_of(const Cell* c) {
    const RecordsState& r = records_state;
    int lo = 0, hi = r.bank_count - 1;  // entries lo .. hi - 1 of banks_by_address are candidates
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (address_of(r.banks[r.banks_by_address[mid]]) <= address_of(c))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) return 0;
    int k = r.banks_by_address[lo - 1];
    return address_of(c) < address_of(r.banks[k] + bank_size) ? k : 0;
}

bool in_allocated_bank(const Cell* c) {
    return bank_of(c) != 0;
}

// The format cells always own a string: the format in effect. A value without one leaves
// "%.6g" in effect while the variable still reads as what was assigned.
void assign_format(Cell* target, const Cell* value) {
    SharedString* old = target->str;
    cell_copy(target, value);
    if (!cell_has_string(target)) target->str = new_string("%.6g");
    string_release(old);
    if (target == convfmt_field_cell && cell_has_string(value)) {
        // A new CONVFMT is tried on one number: a format whose text for it is longer than
        // limits::convfmt_probe_bytes is refused, which keeps the texts of conversions short.
        SharedString* probe = format_number(target->str->chars(), 3.1459);
        bool unusable = probe->len > limits::convfmt_probe_bytes;
        string_release(probe);
        if (unusable) report_runtime_error("CONVFMT assigned unusable value");
    }
}

// Room in join_parts for the texts of fields 1 .. n.
void grow_join_parts(int n) {
    std::size_t cap = records_state.join_capacity * 2;
    if (cap < static_cast<std::size_t>(n) + 1) cap = static_cast<std::size_t>(n) + 1;
    auto* grown = static_cast<SharedString**>(
        std::realloc(records_state.join_parts, sizeof(SharedString*) * cap));
    if (!grown) report_runtime_error("out of memory");
    records_state.join_parts = grown;
    records_state.join_capacity = cap;
}

inline SharedString* text_of_field(const Cell* c, const char* convfmt) {
    switch (c->kind) {
        case Cell::String:
        case Cell::StrNum:
        case Cell::MaybeStrNum: return c->str;
        case Cell::Number: return number_to_string(c->number, convfmt);
        default: return empty_string();
    }
}

// $0 from fields 1 .. field_count, joined by `ofs`, numbers formatted with `convfmt`.
void join_fields(SharedString* ofs, const char* convfmt) {
    int n = records_state.field_count;
    if (n <= 1) {
        if (n == 1)
            replace_value(record_cell, &records_state.field_table[1]);
        else {
            cell_release(record_cell);
            set_string(record_cell, Cell::String, empty_string());
        }
        return;
    }
    const std::size_t sep_len = ofs->len;
    if (records_state.join_capacity < static_cast<std::size_t>(n) + 1) grow_join_parts(n);
    std::size_t total = sep_len * static_cast<std::size_t>(n - 1);
    for (int i = 1; i <= n; ++i) {
        SharedString* t = text_of_field(field_cell(i), convfmt);
        records_state.join_parts[static_cast<std::size_t>(i)] = t;
        total += t->len;
    }
    SharedString* r = new_string_of_length(total);
    char* w = r->chars();
    const char* sep = ofs->chars();
    for (int i = 1; i <= n; ++i) {
        Cell* c = field_cell(i);
        SharedString* t = records_state.join_parts[static_cast<std::size_t>(i)];
        if (i > 1) {
            if (sep_len == 1)
                *w++ = *sep;
            else {
                std::memcpy(w, sep, sep_len);
                w += sep_len;
            }
        }
        std::memcpy(w, t->chars(), t->len);
        w += t->len;
        if (!cell_has_string(c)) string_release(t);
    }
    cell_release(record_cell);
    set_string(record_cell, Cell::String, r);
}

// OFS as a text (a reference for the caller).
SharedString* ofs_text() {
    Cell ofs;
    cell_copy(&ofs, &values_state.builtin_cells[BV_OFS]);
    cell_to_string(&ofs);
    return ofs.str;
}

// A field or NF changed: $0 is to be joined when it is read, with the OFS and CONVFMT in force
// now. Their texts are kept (when they are not kept already); a number OFS is made a text now,
// by the CONVFMT of this moment, as the join would have made it.
void defer_rebuild() {
    RecordsState& r = records_state;
    const Cell* ofs = &values_state.builtin_cells[BV_OFS];
    if (!cell_has_string(ofs) || ofs->str != r.rebuild_ofs) {
        SharedString* t = ofs_text();
        if (r.rebuild_ofs) string_release(r.rebuild_ofs);
        r.rebuild_ofs = t;
    }
    SharedString* fmt = values_state.convfmt_cell->str;
    if (fmt != r.rebuild_convfmt) {
        string_ref(fmt);
        if (r.rebuild_convfmt) string_release(r.rebuild_convfmt);
        r.rebuild_convfmt = fmt;
    }
    r.field_phase = FieldPhase::JoinPending;
}

// $0 was given a value of its own: no field of it is known any more, and no join is pending.
inline void record_changed() {
    records_state.field_phase = FieldPhase::Unsplit;
    records_state.field_count = 0;
    records_state.fields_ready = 0;
    drop_split_text();
}

}  // namespace

void init_fields() {
    set_string(record_cell, Cell::String, empty_string());
    nf_cell->kind = Cell::Number;
    nf_cell->number = 0;
    set_string(rs_cell, Cell::String, new_string("\n"));
    set_string(fs_cell, Cell::String, new_string(" "));
    set_string(ofmt_cell, Cell::String, new_string("%.6g"));
    set_string(convfmt_field_cell, Cell::String, string_ref(ofmt_cell->str));
    values_state.convfmt_cell = convfmt_field_cell;
    // An empty record, split: no fields. (Tests call this without a reset first.)
    records_state.field_phase = FieldPhase::Split;
    records_state.field_count = records_state.fields_ready = 0;
    drop_split_text();
    records_state.fs_shadow.kind = Cell::SpaceSplit;
    records_state.rs_shadow.type = RsChar;
    records_state.rs_shadow.character = '\n';
    records_state.rs_shadow.str = nullptr;
    records_check_invariant();
}

Cell* field_cell_slow(int i) {
    if (i < 0) report_internal_error("negative field index");
    if (i > limits::largest_field)
        report_runtime_limit_exceeded("maximum number of fields", limits::largest_field);
    while (records_state.bank_count * bank_size <= i) {
        auto* bank = static_cast<Cell*>(block_alloc(bytes_to_units(sizeof(Cell) * bank_size)));
        std::memset(static_cast<void*>(bank), 0, sizeof(Cell) * bank_size);
        RecordsState& r = records_state;
        int k = r.bank_count++;
        r.banks[k] = bank;
        int at = k - 1;  // entries of banks_by_address in use: 0 .. k - 2
        while (at > 0 && address_of(r.banks[r.banks_by_address[at - 1]]) > address_of(bank)) {
            r.banks_by_address[at] = r.banks_by_address[at - 1];
            --at;
        }
        r.banks_by_address[at] = static_cast<uint8_t>(k);
    }
    return &records_state.banks[i / bank_size][i % bank_size];
}

int field_index_of(const Cell* c) {
    if (c >= records_state.field_table && c < records_state.field_table + fixed_field_cells)
        return static_cast<int>(c - records_state.field_table);
    if (int k = bank_of(c)) return k * bank_size + static_cast<int>(c - records_state.banks[k]);
    report_internal_error("cell is not a field");
}

void set_record(const char* text, std::size_t len) {
    records_check_invariant();
    record_changed();
    if (len > 0) {
        if (cell_has_string(record_cell)) {
            // Records of similar length reuse $0's block when nothing else holds it.
            SharedString* s = record_cell->str;
            if (s->ref_count == 1 && string_units(s->len) == string_units(len)) {
                std::memmove(s->chars(), text, len);
                s->chars()[len] = 0;
                s->len = static_cast<uint32_t>(len);
                record_cell->kind = Cell::MaybeStrNum;
                return;
            }
            string_release(s);
        }
        set_string(record_cell, Cell::MaybeStrNum, new_string_from(text, len));
    } else {
        cell_release(record_cell);
        set_string(record_cell, Cell::String, empty_string());
    }
}

void forget_stale_fields() {
    records_check_invariant();
    int n = records_state.field_count;
    for (int i = n + 1; i <= records_state.max_dirty; ++i) {
        Cell* c = field_cell(i);
        cell_release(c);
        set_string(c, Cell::String, empty_string());
    }
    records_state.max_dirty = n;
}

void make_fields_from_slices() {
    records_check_invariant();
    for (int i = records_state.fields_ready + 1; i <= records_state.field_count; ++i)
        if (records_state.field_slices[i].made != records_state.split_serial)
            make_from_slice(field_cell(i), i);
    records_state.fields_ready = records_state.field_count;
    drop_split_text();
}

namespace {

// The split has reached the end of the record: the count and NF are known.
void finish_split(int count) {
    records_state.field_phase = FieldPhase::Split;
    records_state.field_count = count;
    set_nf(count);
    // Every field of the record counts as used from here on (making one only adds to that),
    // so that reading the fields in order need not keep max_dirty.
    if (records_state.max_dirty < count) records_state.max_dirty = count;
    if (records_state.fields_ready >= count) drop_split_text();
}

// Scans on until `want` fields are known or the record ends.
void scan_more(int want) {
    const char* text = records_state.split_text->chars();
    if (records_state.scan_sep < 0)
        scan_blank_slices(text, records_state.split_text->len, &records_state.scan, want);
    else
        scan_byte_slices(text, records_state.split_text->len,
                         static_cast<unsigned char>(records_state.scan_sep), &records_state.scan,
                         want);
    if (records_state.scan.done) finish_split(records_state.scan.count);
}

// Scans on to the end of the record.
void scan_to_end() {
    const char* text = records_state.split_text->chars();
    if (records_state.scan_sep < 0)
        scan_blank_slices_to_end(text, records_state.split_text->len, &records_state.scan);
    else
        scan_byte_slices_to_end(text, records_state.split_text->len,
                                static_cast<unsigned char>(records_state.scan_sep),
                                &records_state.scan);
    finish_split(records_state.scan.count);
}

// A new split of $0 by fs_shadow. Blanks and one-byte separators are scanned only as far as
// needed, when the record is too short to have more fields than the largest field (so the
// limit is reported as a whole split would); other separators split the whole record.
void start_split(bool whole) {
    drop_split_text();
    SharedString* s;
    if (cell_has_string(record_cell)) {
        s = string_ref(record_cell->str);
    } else {
        Cell copy;
        cell_copy(&copy, record_cell);
        cell_to_string(&copy);
        s = copy.str;
    }
    records_state.fields_ready = 0;
    ++records_state.split_serial;
    if (s->len == 0) {
        string_release(s);
        finish_split(0);
        return;
    }
    int sep = -2;
    switch (records_state.fs_shadow.kind) {
        case Cell::SpaceSplit: sep = -1; break;
        case Cell::Regex: {
            int single =
                single_byte_separator(static_cast<ReMachine*>(records_state.fs_shadow.ptr));
            if (single >= 0) sep = single;
            break;
        }
        case Cell::NullSplit: {
            // The whole record is field 1, sharing $0's text.
            Cell* f1 = &records_state.field_table[1];
            cell_release(f1);
            set_string(f1, Cell::MaybeStrNum, s);
            records_state.fields_ready = 1;
            finish_split(1);
            return;
        }
        default: report_internal_error("bad field separator cell");
    }
    records_state.split_text = s;  // the fields are cut from it when they are read
    if (sep == -2) {
        finish_split(regex_split_slices(s->chars(), s->len,
                                        static_cast<ReMachine*>(records_state.fs_shadow.ptr)));
        return;
    }
    records_state.scan_sep = sep;
    records_state.scan = {0, 0, false};
    records_state.field_phase = FieldPhase::Scanning;
    records_state.field_count = 0;
    if (whole || s->len >= static_cast<std::size_t>(limits::largest_field)) scan_to_end();
}

// The record, not split to its end yet, split at least as far as field n.
void split_as_far_as(int n) {
    if (records_state.field_phase == FieldPhase::Unsplit) start_split(false);
    if (records_state.field_phase == FieldPhase::Scanning && n > records_state.scan.count)
        scan_more(n);
}

// The number of fields known so far: all of them once the record is split.
inline int known_field_count() {
    return records_state.field_phase == FieldPhase::Scanning ? records_state.scan.count
                                                             : records_state.field_count;
}

}  // namespace

void split_record() {
    records_check_invariant();
    if (records_state.field_phase == FieldPhase::Scanning)
        scan_to_end();
    else
        start_split(true);
}

namespace {

// field_to_read_slow for everything but the next field of a finished split.
[[gnu::noinline]] Cell* read_field_out_of_order(int n) {
    if (n == 0) {
        record_ready();
        return record_cell;
    }
    if (records_state.field_phase < FieldPhase::Split) split_as_far_as(n);
    int known = known_field_count();
    if (n > known) return nullptr;
    Cell* c = field_cell(n);
    if (n <= records_state.fields_ready) return c;
    if (records_state.field_slices[n].made != records_state.split_serial) make_from_slice(c, n);
    if (n == records_state.fields_ready + 1) {
        // The ready prefix grows, also over fields made out of order before.
        int r = n;
        while (r < known && records_state.field_slices[r + 1].made == records_state.split_serial)
            ++r;
        records_state.fields_ready = r;
        if (r == records_state.field_count) drop_split_text();
    }
    return c;
}

}  // namespace

namespace {

// The last field of a loop over the fields: with it every field is ready and the split's text
// is of no more use.
[[gnu::noinline]] Cell* read_last_field(Cell* c, const char* p, std::size_t n) {
    store_short_field_text(c, p, n);
    drop_split_text();
    return c;
}

}  // namespace

bool unmade_field_bytes_slow(int n, const char** text, std::size_t* len) {
    records_check_invariant();
    split_as_far_as(n);
    // A separator that makes the fields at once (the empty one) may have made this one. A
    // field above the ready ones has its slice in the split text, which is held meanwhile.
    if (field_ready(n) || n > known_field_count()) return false;
    field_slice_bytes(n, text, len);
    return true;
}

Cell* field_to_read_slow(int n) {
    records_check_invariant();
    RecordsState& r = records_state;
    if (n <= r.field_count && n == r.fields_ready + 1 && n < fixed_field_cells) {
        // The next field of a split that is finished: each field of a loop over the fields.
        // Only fields after the ready prefix look at their slice's `made`, so this one need not
        // look or set it: one read out of order before is made again from the same slice, to
        // the same value (a field that changed would have made every field ready). Nothing is
        // called on the way but at the end, so the common case costs no saved registers. A
        // finished split set max_dirty.
        r.fields_ready = n;
        const FieldSlice& sl = r.field_slices[n];
        Cell* c = &r.field_table[n];
        const char* p = r.split_text->chars() + sl.start;
        if (n == r.field_count) return read_last_field(c, p, sl.len);
        return store_short_field_text(c, p, sl.len);
    }
    return read_field_out_of_order(n);
}

void assign_field(Cell* target, const Cell* value) {
    records_check_invariant();
    if (target == record_cell) {
        replace_value(record_cell, value);
        record_changed();
        return;
    }
    if (records_state.field_phase < FieldPhase::Split) split_record();
    if (is_field_variable(target)) {
        switch (target - nf_cell) {
            case FV_NF: {
                make_all_fields_ready();
                replace_value(nf_cell, value);
                Cell t;
                cell_copy(&t, value);
                cell_to_number(&t);
                if (t.number <= -1) report_runtime_error("negative value assigned to NF");
                // Beyond the largest field, field_cell reports the limit (no silent wrap).
                int count = static_cast<int>(d_to_clamped(t.number, 0, limits::largest_field + 1L));
                if (count > records_state.field_count)
                    clear_fields(records_state.field_count, count);
                records_state.field_count = records_state.fields_ready = count;
                if (count > records_state.max_dirty) records_state.max_dirty = count;
                defer_rebuild();
                return;
            }
            case FV_RS:
                replace_value(rs_cell, value);
                set_rs_shadow();
                return;
            case FV_FS: {
                replace_value(fs_cell, value);
                SeparatorCopy t;
                cell_copy(&t.c, value);
                cell_to_separator(&t.c);
                set_fs_shadow(t.c);
                return;
            }
            default: assign_format(target, value); return;
        }
    }
    // The other fields get their values first: the target's must not be overwritten later.
    make_all_fields_ready();
    replace_value(target, value);
    int i = target < records_state.field_table + fixed_field_cells
                ? static_cast<int>(target - records_state.field_table)
                : field_index_of(target);
    if (i > records_state.field_count) {
        clear_fields(records_state.field_count, i - 1);
        records_state.field_count = records_state.fields_ready = i;
        set_nf(i);
    }
    if (i > records_state.max_dirty) records_state.max_dirty = i;
    defer_rebuild();
}

void assign_maybe_field(Cell* target, const Cell* value) {
    if (in_field_table(target) || in_allocated_bank(target))
        assign_field(target, value);
    else
        replace_value(target, value);
}

void rebuild_pending_record() {
    records_check_invariant();
    records_state.field_phase = FieldPhase::Split;
    join_fields(records_state.rebuild_ofs, records_state.rebuild_convfmt->chars());
}

void set_rs_shadow() {
    records_check_invariant();
    if (records_state.strict_blanks && values_state.run.execution_started) set_newline_blank(false);
    // The old shadow stays whole until the new one is in place: making the new one can end the
    // run (RS a bad expression), and a reset after that gives back what the shadow then holds.
    // Its machine stays held meanwhile too, since compiling may release those nothing holds.
    const RsShadow old = records_state.rs_shadow;
    set_rs_shadow_to_cell();
    if (records_state.rs_shadow.type == RsRegex || records_state.rs_shadow.type == RsParagraph)
        regex_hold(records_state.rs_shadow.re);
    if (old.type == RsString)
        string_release(old.str);
    else if (old.type == RsRegex || old.type == RsParagraph)
        regex_unhold(old.re);
}

namespace {

// RS's separator in its ready form, from RS's value.
void set_rs_shadow_to_cell() {
    SeparatorCopy copy;
    cell_copy(&copy.c, rs_cell);
    cell_to_separator(&copy.c);
    const Cell& t = copy.c;
    switch (t.kind) {
        case Cell::Regex: {
            auto* re = static_cast<ReMachine*>(t.ptr);
            const char* text;
            std::size_t len;
            if (!re) {
                // Before the program runs (-v RS=...) a bad expression is a compile error, which
                // has been reported and ends the run after translation; nothing is read.
                records_state.rs_shadow.type = RsChar;
                records_state.rs_shadow.character = '\n';
            } else if (plain_string_of(re, &text, &len)) {
                if (len == 1) {
                    records_state.rs_shadow.type = RsChar;
                    records_state.rs_shadow.character = static_cast<uint8_t>(text[0]);
                } else {
                    // Made before the shadow changes (running out of memory ends the run).
                    SharedString* str = new_string_from(text, len);
                    records_state.rs_shadow.type = RsString;
                    records_state.rs_shadow.str = str;
                }
            } else {
                records_state.rs_shadow.type = RsRegex;
                records_state.rs_shadow.re = re;
            }
            break;
        }
        case Cell::SpaceSplit:
            records_state.rs_shadow.type = RsChar;
            records_state.rs_shadow.character = ' ';
            break;
        case Cell::NullSplit: {
            if (values_state.run.execution_started) set_newline_blank(true);
            SharedString* text = new_string("\n\n+");
            ReMachine* re = compile_regex(text);
            string_release(text);
            records_state.rs_shadow.type = RsParagraph;
            records_state.rs_shadow.re = re;
            break;
        }
        default: report_internal_error("bad cell in set_rs_shadow");
    }
}

}  // namespace

void set_run_blanks() {
    bool paragraph_mode = cell_has_string(rs_cell) && rs_cell->str->len == 0;
    blanks_for_run(!records_state.strict_blanks || paragraph_mode);
}

int binmode_value() {
    Cell t;
    cell_copy(&t, &values_state.builtin_cells[BV_BINMODE]);
    cell_to_number(&t);
    // Only the low bits are ever tested; every value keeps them, none is narrowed first.
    int64_t v;
    return d_to_i64(t.number, &v) ? static_cast<int>(v & 0xFF) : 0;
}

void set_field_separator_option(char* value) {
    // An argument of the command line ends at its zero byte; "\0" in it makes a NUL byte.
    std::size_t len = process_escapes(value, std::strlen(value));
    cell_release(fs_cell);
    set_string(fs_cell, Cell::String, new_string_from(value, len));
    SeparatorCopy t;
    cell_copy(&t.c, fs_cell);
    cell_to_separator(&t.c);
    set_fs_shadow(t.c);
}
