// The field table, lazy splitting and the record-separator shadows; see field.h.
#include "records/field.h"

#include <climits>
#include <cstring>
#include <vector>

#include "records/split.h"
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

Cell field_table[fixed_field_cells + FV_COUNT];
int field_count = 0;
int fields_ready = 0;
bool strict_blanks = false;
Cell fs_shadow = {Cell::SpaceSplit, 0, {nullptr}, 0.0};
RsShadow rs_shadow = {RsChar, '\n', {nullptr}};

namespace {

constexpr int bank_size = limits::field_bank_size;

// Bank k holds fields k * bank_size .. k * bank_size + bank_size - 1; bank 0 is the fixed array.
Cell* banks[limits::field_bank_count] = {field_table};
int bank_count = 1;

inline void set_string(Cell* c, Cell::Kind kind, SharedString* s) {
    c->kind = kind;
    c->str = s;
}

// The text the fields that are not ready yet are cut from (one reference held), or null.
SharedString* split_text = nullptr;

// The fields of the last split are of no more use once $0 changed.
inline void drop_split_text() {
    if (split_text) {
        string_release(split_text);
        split_text = nullptr;
    }
}

// A split runs only as far as the fields read so far need: while `scan_open`, the record's end
// has not been reached, `scan` says where to go on, and field_count stays -1 (the count, and
// NF, are not known yet). `scan_sep` is the separator byte, or -1 for blanks.
bool scan_open = false;
SliceScan scan = {0, 0, false};
int scan_sep = -1;

// Field c becomes a MaybeStrNum holding the n bytes at p. A string only this field holds, in a
// block of the right size, takes the new text in place: similar records then make their fields
// without allocating.
inline void store_field_text(Cell* c, const char* p, std::size_t n) {
    if (cell_has_string(c)) {
        SharedString* s = c->str;
        if (s->ref_count == 1 && string_units(s->len) == string_units(n)) {
            copy_short(s->chars(), p, n);
            s->chars()[n] = 0;
            s->len = static_cast<uint32_t>(n);
            c->kind = Cell::MaybeStrNum;
            return;
        }
        string_release(s);
    }
    c->kind = Cell::MaybeStrNum;
    if (n == 0) {
        c->str = empty_string();
        return;
    }
    SharedString* t = new_string_of_length(n);
    copy_short(t->chars(), p, n);
    c->str = t;
}

// Counts the splits; a slice whose `made` equals it has its field made for this split. Never
// wraps in practice (64 bits).
uint64_t split_serial = 0;

// Cells above this field hold nothing but the empty string (or were never used). A field above
// the count reads as "" through the interpreter, but a field's address (for $5++, sub() on $5,
// getline $5) reaches the cell itself, so a cell left over from a longer record must not keep
// its old text.
int max_dirty = 0;

void forget_fields_above(int n) {
    for (int i = n + 1; i <= max_dirty; ++i) {
        Cell* c = field_cell(i);
        cell_release(c);
        set_string(c, Cell::String, empty_string());
    }
    if (max_dirty > n) max_dirty = n;
}

// Field i (whose cell, c, the caller has in hand) takes its text from its slice of this split.
inline void make_from_slice(Cell* c, int i) {
    FieldSlice& sl = field_slices[i];
    store_field_text(c, split_text->chars() + sl.start, sl.len);
    sl.made = split_serial;
    if (i > max_dirty) max_dirty = i;
}

// Before a field or NF changes: every field of the record holds its value.
inline void all_fields_ready() {
    if (fields_ready < field_count) make_all_fields_ready();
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

bool in_allocated_bank(const Cell* c) {
    for (int k = 1; k < bank_count; ++k)
        if (c >= banks[k] && c < banks[k] + bank_size) return true;
    return false;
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

// The fields' texts while $0 is rebuilt; kept between calls so that rebuilding allocates
// nothing but the new record.
std::vector<SharedString*> join_parts;

inline SharedString* text_of_field(const Cell* c) {
    switch (c->kind) {
        case Cell::String:
        case Cell::StrNum:
        case Cell::MaybeStrNum: return c->str;
        case Cell::Number:
            return number_to_string(c->number, values_state.convfmt_cell->str->chars());
        default: return empty_string();
    }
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
    field_count = 0;
    fs_shadow.kind = Cell::SpaceSplit;
    rs_shadow.type = RsChar;
    rs_shadow.character = '\n';
    rs_shadow.str = nullptr;
}

void fields_reset() {
    for (Cell& c : field_table) {
        cell_release(&c);
        c = Cell{};
    }
    for (int k = 1; k < bank_count; ++k) {
        for (int i = 0; i < bank_size; ++i) cell_release(&banks[k][i]);
        block_free(banks[k], bytes_to_units(sizeof(Cell) * bank_size));
        banks[k] = nullptr;
    }
    bank_count = 1;
    drop_split_text();
    if (rs_shadow.type == RsString) string_release(rs_shadow.str);
    rs_shadow = {RsChar, '\n', {nullptr}};
    fs_shadow = {Cell::SpaceSplit, 0, {nullptr}, 0.0};
    field_count = 0;
    fields_ready = 0;
    strict_blanks = false;
    scan_open = false;
    scan = {0, 0, false};
    scan_sep = -1;
    split_serial = 0;
    max_dirty = 0;
    std::vector<SharedString*>().swap(join_parts);
}

Cell* field_cell_slow(int i) {
    if (i < 0) report_internal_error("negative field index");
    if (i > limits::largest_field)
        report_runtime_limit_exceeded("maximum number of fields", limits::largest_field);
    while (bank_count * bank_size <= i) {
        auto* bank = static_cast<Cell*>(block_alloc(bytes_to_units(sizeof(Cell) * bank_size)));
        std::memset(static_cast<void*>(bank), 0, sizeof(Cell) * bank_size);
        banks[bank_count++] = bank;
    }
    return &banks[i / bank_size][i % bank_size];
}

int field_index_of(const Cell* c) {
    if (c >= field_table && c < field_table + fixed_field_cells)
        return static_cast<int>(c - field_table);
    for (int k = 1; k < bank_count; ++k)
        if (c >= banks[k] && c < banks[k] + bank_size)
            return k * bank_size + static_cast<int>(c - banks[k]);
    report_internal_error("cell is not a field");
}

void set_record(const char* text, std::size_t len) {
    field_count = -1;
    fields_ready = 0;
    scan_open = false;
    drop_split_text();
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

void make_all_fields_ready() {
    if (fields_ready >= field_count) return;
    if (!split_text) report_internal_error("fields without their text");
    for (int i = fields_ready + 1; i <= field_count; ++i)
        if (field_slices[i].made != split_serial) make_from_slice(field_cell(i), i);
    fields_ready = field_count;
    drop_split_text();
}

namespace {

// The split has reached the end of the record: the count and NF are known.
void finish_split(int count) {
    scan_open = false;
    field_count = count;
    set_nf(count);
    forget_fields_above(count);
    if (fields_ready >= count) drop_split_text();
}

// Scans on until `want` fields are known or the record ends.
void scan_more(int want) {
    const char* text = split_text->chars();
    if (scan_sep < 0)
        scan_blank_slices(text, split_text->len, &scan, want);
    else
        scan_byte_slices(text, split_text->len, static_cast<unsigned char>(scan_sep), &scan, want);
    if (scan.done) finish_split(scan.count);
}

// A new split of $0 by fs_shadow. Blanks and one-byte separators are scanned only as far as
// needed, when the record is too short to have more fields than the largest field (so the
// limit is reported as a whole split would); other separators split the whole record.
void start_split(bool whole) {
    drop_split_text();
    scan_open = false;
    SharedString* s;
    if (cell_has_string(record_cell)) {
        s = string_ref(record_cell->str);
    } else {
        Cell copy;
        cell_copy(&copy, record_cell);
        cell_to_string(&copy);
        s = copy.str;
    }
    fields_ready = 0;
    ++split_serial;
    if (s->len == 0) {
        string_release(s);
        finish_split(0);
        return;
    }
    int sep = -2;
    switch (fs_shadow.kind) {
        case Cell::SpaceSplit: sep = -1; break;
        case Cell::Regex: {
            int single = single_byte_separator(static_cast<ReMachine*>(fs_shadow.ptr));
            if (single >= 0) sep = single;
            break;
        }
        case Cell::NullSplit: {
            // The whole record is field 1, sharing $0's text.
            Cell* f1 = &field_table[1];
            cell_release(f1);
            set_string(f1, Cell::MaybeStrNum, s);
            field_count = fields_ready = 1;
            set_nf(1);
            forget_fields_above(1);
            if (max_dirty < 1) max_dirty = 1;
            return;
        }
        default: report_internal_error("bad field separator cell");
    }
    split_text = s;  // the fields are cut from it when they are read
    if (sep == -2) {
        finish_split(
            regex_split_slices(s->chars(), s->len, static_cast<ReMachine*>(fs_shadow.ptr)));
        return;
    }
    scan_sep = sep;
    scan = {0, 0, false};
    scan_open = true;
    if (whole || s->len >= static_cast<std::size_t>(limits::largest_field)) scan_more(INT_MAX);
}

}  // namespace

void split_record() {
    if (scan_open && field_count < 0)
        scan_more(INT_MAX);
    else
        start_split(true);
}

Cell* field_read_slow(int n) {
    if (field_count < 0) {
        if (!scan_open) start_split(false);
        if (scan_open && n > scan.count) scan_more(n);
    }
    int known = field_count >= 0 ? field_count : scan.count;
    if (n > known) return nullptr;
    Cell* c = field_cell(n);
    if (n <= fields_ready) return c;
    if (field_slices[n].made != split_serial) make_from_slice(c, n);
    if (n == fields_ready + 1) {
        // The ready prefix grows, also over fields made out of order before.
        int r = n;
        while (r < known && field_slices[r + 1].made == split_serial) ++r;
        fields_ready = r;
        if (r == field_count) drop_split_text();
    }
    return c;
}

void assign_field(Cell* target, const Cell* value) {
    if (target == record_cell) {
        replace_value(record_cell, value);
        field_count = -1;
        fields_ready = 0;
        scan_open = false;
        drop_split_text();
        return;
    }
    if (field_count < 0) split_record();
    if (target >= nf_cell && target <= ofmt_cell) {
        switch (target - nf_cell) {
            case FV_NF: {
                all_fields_ready();
                replace_value(nf_cell, value);
                Cell t;
                cell_copy(&t, value);
                cell_to_number(&t);
                if (t.number <= -1) report_runtime_error("negative value assigned to NF");
                // Beyond the largest field, field_cell reports the limit (no silent wrap).
                int count = static_cast<int>(d_to_clamped(t.number, 0, limits::largest_field + 1L));
                if (count > field_count) clear_fields(field_count, count);
                field_count = fields_ready = count;
                forget_fields_above(count);
                if (count > max_dirty) max_dirty = count;
                rebuild_record();
                return;
            }
            case FV_RS:
                replace_value(rs_cell, value);
                set_rs_shadow();
                return;
            case FV_FS: {
                replace_value(fs_cell, value);
                Cell t;
                cell_copy(&t, value);
                cell_to_separator(&t);
                fs_shadow = t;
                return;
            }
            default: assign_format(target, value); return;
        }
    }
    // The other fields get their values first: the target's must not be overwritten later.
    all_fields_ready();
    replace_value(target, value);
    int i = target < field_table + fixed_field_cells ? static_cast<int>(target - field_table)
                                                     : field_index_of(target);
    if (i > field_count) {
        clear_fields(field_count, i - 1);
        field_count = fields_ready = i;
        set_nf(i);
    }
    if (i > max_dirty) max_dirty = i;
    rebuild_record();
}

void assign_maybe_field(Cell* target, const Cell* value) {
    if (in_field_table(target) || in_allocated_bank(target))
        assign_field(target, value);
    else
        replace_value(target, value);
}

void rebuild_record() {
    all_fields_ready();
    int n = field_count;
    if (n <= 1) {
        if (n == 1)
            replace_value(record_cell, &field_table[1]);
        else {
            cell_release(record_cell);
            set_string(record_cell, Cell::String, empty_string());
        }
        return;
    }
    Cell ofs;
    cell_copy(&ofs, &values_state.builtin_cells[BV_OFS]);
    cell_to_string(&ofs);
    const std::size_t sep_len = ofs.str->len;
    if (join_parts.size() < static_cast<std::size_t>(n) + 1)
        join_parts.resize(static_cast<std::size_t>(n) + 1);
    std::size_t total = sep_len * static_cast<std::size_t>(n - 1);
    for (int i = 1; i <= n; ++i) {
        SharedString* t = text_of_field(field_cell(i));
        join_parts[static_cast<std::size_t>(i)] = t;
        total += t->len;
    }
    SharedString* r = new_string_of_length(total);
    char* w = r->chars();
    const char* sep = ofs.str->chars();
    for (int i = 1; i <= n; ++i) {
        Cell* c = field_cell(i);
        SharedString* t = join_parts[static_cast<std::size_t>(i)];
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
    string_release(ofs.str);
    cell_release(record_cell);
    set_string(record_cell, Cell::String, r);
}

void set_rs_shadow() {
    if (strict_blanks && values_state.run.execution_started) set_newline_blank(false);
    if (rs_shadow.type == RsString) string_release(rs_shadow.str);
    Cell t;
    cell_copy(&t, rs_cell);
    cell_to_separator(&t);
    switch (t.kind) {
        case Cell::Regex: {
            auto* re = static_cast<ReMachine*>(t.ptr);
            const char* text;
            std::size_t len;
            if (!re) {
                // Before the program runs (-v RS=...) a bad expression is a compile error, which
                // has been reported and ends the run after translation; nothing is read.
                rs_shadow.type = RsChar;
                rs_shadow.character = '\n';
            } else if (plain_string_of(re, &text, &len)) {
                if (len == 1) {
                    rs_shadow.type = RsChar;
                    rs_shadow.character = static_cast<uint8_t>(text[0]);
                } else {
                    rs_shadow.type = RsString;
                    rs_shadow.str = new_string_from(text, len);
                }
            } else {
                rs_shadow.type = RsRegex;
                rs_shadow.re = re;
            }
            break;
        }
        case Cell::SpaceSplit:
            rs_shadow.type = RsChar;
            rs_shadow.character = ' ';
            break;
        case Cell::NullSplit: {
            if (values_state.run.execution_started) set_newline_blank(true);
            SharedString* text = new_string("\n\n+");
            rs_shadow.type = RsParagraph;
            rs_shadow.re = compile_regex(text);
            string_release(text);
            break;
        }
        default: report_internal_error("bad cell in set_rs_shadow");
    }
}

void set_run_blanks() {
    bool paragraph_mode = cell_has_string(rs_cell) && rs_cell->str->len == 0;
    blanks_for_run(!strict_blanks || paragraph_mode);
}

int binmode_value() {
    Cell t;
    cell_copy(&t, &values_state.builtin_cells[BV_BINMODE]);
    cell_to_number(&t);
    return d_to_i16(t.number);
}

void set_field_separator_option(char* value) {
    process_escapes(value);
    cell_release(fs_cell);
    set_string(fs_cell, Cell::String, new_string(value));
    Cell t;
    cell_copy(&t, fs_cell);
    cell_to_separator(&t);
    fs_shadow = t;
}
