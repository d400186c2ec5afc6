// The field table: lazy splitting, field and NF assignment, rebuilding $0, the separators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "records/field.h"
#include "records/state.h"
#include "test_support.h"
#include "values/char_class.h"
#include "values/check.h"
#include "values/exit.h"
#include "values/limits.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

void assign(Cell* target, Cell value) {
    assign_field(target, &value);
    cell_release(&value);
}

// What the interpreter reads for $i.
std::string field(int i) {
    split_if_needed();
    if (i > records_state.field_count) return "";
    return text_of(field_to_read(i));
}

// What a reader of $0 sees: a join left pending by a field or NF assignment is made first.
std::string record() {
    record_ready();
    return text_of(record_cell);
}

class Fields : public ::testing::Test {
   protected:
    BlankTable saved;
    static void SetUpTestSuite() { init_builtin_cells(); }
    // Every test starts from the records layer's start-up state, and the last leaves it so.
    static void TearDownTestSuite() {
        records_reset();
        init_fields();
    }
    void SetUp() override {
        records_reset();
        init_fields();
        saved = values_state.text_blanks;
        blanks_for_run(true);
        Cell* ofs = &values_state.builtin_cells[BV_OFS];
        cell_release(ofs);
        *ofs = text(" ");
    }
    void TearDown() override { values_state.text_blanks = saved; }
};

TEST_F(Fields, SplitOnlyWhenRead) {
    set_record("  a b   c ", 10);
    EXPECT_EQ(records_state.field_phase, FieldPhase::Unsplit);
    EXPECT_EQ(record_cell->kind, Cell::MaybeStrNum);
    EXPECT_EQ(field(2), "b");
    EXPECT_EQ(records_state.field_count, 3);
    EXPECT_EQ(nf_cell->kind, Cell::Number);
    EXPECT_EQ(nf_cell->number, 3);
    EXPECT_EQ(records_state.field_table[2].kind, Cell::MaybeStrNum);
    EXPECT_EQ(field(4), "");

    set_record("", 0);
    EXPECT_EQ(record_cell->kind, Cell::String);
    EXPECT_EQ(field(1), "");
    EXPECT_EQ(records_state.field_count, 0);
    EXPECT_EQ(nf_cell->number, 0);
}

TEST_F(Fields, FieldsGetTheirValuesWhenFirstRead) {
    set_record("a b c d", 7);
    split_if_needed();
    EXPECT_EQ(records_state.field_count, 4);
    EXPECT_EQ(records_state.fields_ready, 0);
    EXPECT_EQ(field(3), "c");
    EXPECT_EQ(field(1), "a");
    EXPECT_EQ(records_state.fields_ready, 1);  // 3 is ready too, 2 is not
    EXPECT_EQ(field(2), "b");
    EXPECT_EQ(field(3), "c");  // read before: in order it is made again from its slice
    EXPECT_EQ(records_state.fields_ready, 3);
    // A new record before the rest was read: the old positions are not used again.
    set_record("w x", 3);
    EXPECT_EQ(field(2), "x");
    EXPECT_EQ(field(4), "");

    // Changing one field keeps the others, also those not read yet.
    set_record("p q r", 5);
    assign(field_cell(2), text("Q"));
    EXPECT_EQ(record(), "p Q r");
    set_record("p q r", 5);
    split_if_needed();
    assign(nf_cell, num(4));
    EXPECT_EQ(record(), "p q r ");
    set_record("s t", 3);
    split_if_needed();
    split_for_change();
    EXPECT_EQ(records_state.fields_ready, 2);
    EXPECT_EQ(records_state.field_table[2].kind, Cell::MaybeStrNum);

    // $0 assigned from one of its own fields while the others wait.
    set_record("u v w", 5);
    EXPECT_EQ(field(2), "v");
    assign_field(record_cell, &records_state.field_table[2]);
    EXPECT_EQ(field(1), "v");
    EXPECT_EQ(records_state.field_count, 1);
}

TEST_F(Fields, ReadingAFieldSplitsOnlyAsFarAsIt) {
    set_record("a b c d", 7);
    const Cell* c = field_to_read_slow(2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(text_of(c), "b");
    EXPECT_EQ(records_state.field_phase, FieldPhase::Scanning);  // the count is not known yet
    EXPECT_EQ(field_to_read_slow(9), nullptr);
    EXPECT_EQ(records_state.field_count, 4);
    EXPECT_EQ(nf_cell->number, 4);
    EXPECT_EQ(text_of(field_to_read(4)), "d");
    // The rest of a partly split record is split by the separator it was started with.
    set_record("p:q r:s", 7);
    EXPECT_EQ(text_of(field_to_read_slow(1)), "p:q");
    assign(fs_cell, text(":"));
    EXPECT_EQ(records_state.field_count, 2);
    EXPECT_EQ(text_of(field_to_read(2)), "r:s");
    set_record("p:q r:s", 7);
    EXPECT_EQ(text_of(field_to_read_slow(2)), "q r");
    split_if_needed();
    EXPECT_EQ(records_state.field_count, 3);
}

// A field above NF has no value left over from a longer record, also through its address.
TEST_F(Fields, FieldsAboveTheCountAreEmpty) {
    set_record("a b c d 7", 9);
    EXPECT_EQ(field(5), "7");
    set_record("x y", 3);
    split_for_change();
    EXPECT_EQ(text_of(field_cell(5)), "");
    EXPECT_EQ(text_of(field_cell(3)), "");

    set_record("a b c d 7", 9);
    split_for_change();
    assign(nf_cell, num(2));
    split_for_change();  // what taking $5's address does
    EXPECT_EQ(text_of(field_cell(5)), "");

    set_record("u v w", 5);
    split_for_change();
    assign(fs_cell, text(""));
    set_record("p q r", 5);
    split_for_change();
    EXPECT_EQ(text_of(field_cell(1)), "p q r");
    EXPECT_EQ(text_of(field_cell(2)), "");
}

TEST_F(Fields, AssigningFieldsRebuildsTheRecord) {
    set_record("a b c", 5);
    assign(field_cell(5), text("x"));
    EXPECT_EQ(record(), "a b c  x");
    EXPECT_EQ(nf_cell->number, 5);
    EXPECT_EQ(records_state.field_table[4].kind, Cell::String);
    EXPECT_EQ(field(4), "");

    // The pending split happens before the assignment, with OFS at the time of the rebuild.
    set_record("a b c", 5);
    Cell* ofs = &values_state.builtin_cells[BV_OFS];
    cell_release(ofs);
    *ofs = text("--");
    assign(field_cell(2), num(7));
    EXPECT_EQ(record(), "a--7--c");
    EXPECT_EQ(records_state.field_table[2].kind, Cell::Number);
    EXPECT_EQ(record_cell->kind, Cell::String);
}

TEST_F(Fields, NumbersJoinByTheIntegerRuleAndConvfmt) {
    set_record("a", 1);
    assign(field_cell(2), num(3.0));
    assign(field_cell(3), num(100000));
    assign(field_cell(4), num(1e6));
    assign(field_cell(5), num(0.1));
    assign(field_cell(6), num(1234568.5));
    EXPECT_EQ(record(), "a 3 100000 1000000 0.1 1.23457e+06");
    assign(convfmt_field_cell, text("%.2f"));
    assign(field_cell(1), num(2.5));
    EXPECT_EQ(record(), "2.50 3 100000 1000000 0.10 1234568.50");
    EXPECT_EQ(records_state.field_table[2].kind, Cell::Number);  // the fields keep their kinds
}

TEST_F(Fields, AssigningNF) {
    set_record("a b c", 5);
    assign(nf_cell, num(2));
    EXPECT_EQ(record(), "a b");
    EXPECT_EQ(field(3), "");
    assign(nf_cell, num(4));
    EXPECT_EQ(record(), "a b  ");
    EXPECT_EQ(field(3), "");
    EXPECT_EQ(records_state.field_count, 4);

    // The assigned value stays as it was given.
    assign(nf_cell, text("3"));
    EXPECT_EQ(nf_cell->kind, Cell::String);
    EXPECT_EQ(record(), "a b ");

    assign(nf_cell, num(0));
    EXPECT_EQ(record(), "");
    EXPECT_EQ(record_cell->kind, Cell::String);

    // One field: $0 becomes a copy of it, kind included.
    set_record("x", 1);
    assign(field_cell(1), num(12.5));
    assign(nf_cell, num(1));
    record_ready();
    EXPECT_EQ(record_cell->kind, Cell::Number);
    EXPECT_EQ(record_cell->number, 12.5);
}

TEST_F(Fields, AssigningTheRecord) {
    set_record("a b", 3);
    EXPECT_EQ(field(2), "b");
    assign(record_cell, num(42));
    EXPECT_EQ(records_state.field_phase, FieldPhase::Unsplit);
    EXPECT_EQ(record_cell->kind, Cell::Number);
    EXPECT_EQ(field(1), "42");
    EXPECT_EQ(nf_cell->number, 1);

    // The pending split is done with the separator in force before FS changes.
    assign(record_cell, text("a:b"));
    assign(fs_cell, text(":"));
    EXPECT_EQ(field(1), "a:b");
    EXPECT_EQ(records_state.field_count, 1);
    set_record("a:b", 3);
    EXPECT_EQ(field(2), "b");
}

TEST_F(Fields, FieldSeparators) {
    // Empty FS: the record is field 1, sharing its text.
    assign(fs_cell, text(""));
    EXPECT_EQ(records_state.fs_shadow.kind, Cell::NullSplit);
    set_record("a b c", 5);
    EXPECT_EQ(field(1), "a b c");
    EXPECT_EQ(records_state.field_count, 1);
    EXPECT_EQ(records_state.field_table[1].str, record_cell->str);

    struct {
        const char* fs;
        const char* rec;
        int count;
        const char* second;
    } cases[] = {
        {"|", "a|b|c", 3, "b"},    {"\t", "a\t\tb", 3, ""}, {",", "a,b", 2, "b"},
        {"[:;]", "a;b:c", 3, "b"}, {".", "1.2", 2, "2"},    {" ", " x  y ", 2, "y"},
    };
    for (const auto& c : cases) {
        assign(fs_cell, text(c.fs));
        set_record(c.rec, std::strlen(c.rec));
        EXPECT_EQ(field(2), c.second) << c.fs;
        EXPECT_EQ(records_state.field_count, c.count) << c.fs;
    }
    // A number is a separator by its text.
    assign(fs_cell, num(0));
    set_record("10203", 5);
    EXPECT_EQ(field(3), "3");
}

TEST_F(Fields, ManyFieldsUseBanks) {
    std::string line;
    for (int i = 1; i <= 700; ++i) line += " f" + std::to_string(i);
    set_record(line.data(), line.size());
    EXPECT_EQ(field(700), "f700");
    EXPECT_EQ(field(limits::split_pieces + 1), "f" + std::to_string(limits::split_pieces + 1));
    EXPECT_EQ(records_state.field_count, 700);
    EXPECT_EQ(field_index_of(field_cell(700)), 700);
    EXPECT_EQ(field_index_of(field_cell(3)), 3);

    assign(field_cell(limits::largest_field), text("z"));
    EXPECT_EQ(records_state.field_count, limits::largest_field);
    // The leading blank is gone; fields 701 to largest - 1 join as empty texts, then "z".
    EXPECT_EQ(record().size(), line.size() - 1 + (limits::largest_field - 700) + 1);
    EXPECT_EQ(field_index_of(field_cell(limits::largest_field)), limits::largest_field);
    // Every cell of every bank, wherever the allocator put the banks, maps back to its field.
    int wrong = 0;
    for (int i = 0; i <= limits::largest_field; ++i)
        if (field_index_of(field_cell(i)) != i) ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST_F(Fields, FormatVariables) {
    // A value without a string leaves "%.6g" in effect; reading gives the value.
    assign(convfmt_field_cell, num(5));
    EXPECT_EQ(convfmt_field_cell->kind, Cell::Number);
    EXPECT_STREQ(values_state.convfmt_cell->str->chars(), "%.6g");
    set_record("a", 1);
    assign(field_cell(2), num(0.5));
    EXPECT_EQ(record(), "a 0.5");
    assign(ofmt_cell, text("%.1f"));
    EXPECT_STREQ(ofmt_cell->str->chars(), "%.1f");
}

TEST_F(Fields, RecordSeparatorShadow) {
    struct {
        const char* rs;
        uint8_t type;
        char character;
    } cases[] = {
        {"\n", RsChar, '\n'},  {";", RsChar, ';'},   {" ", RsChar, ' '}, {"\\.", RsChar, '.'},
        {"ab", RsString, 0},   {"a|b", RsRegex, 0},  {"x+", RsRegex, 0}, {"", RsParagraph, 0},
        {"\r\n", RsString, 0}, {"\n", RsChar, '\n'},
    };
    for (const auto& c : cases) {
        assign(rs_cell, text(c.rs));
        EXPECT_EQ(records_state.rs_shadow.type, c.type) << c.rs;
        if (c.type == RsChar) {
            EXPECT_EQ(records_state.rs_shadow.character, static_cast<uint8_t>(c.character)) << c.rs;
        }
        if (c.type == RsString) {
            EXPECT_STREQ(records_state.rs_shadow.str->chars(), c.rs);
        }
    }
}

TEST_F(Fields, StrictBlanksFollowParagraphMode) {
    records_state.strict_blanks = values_state.run.execution_started = true;
    assign(rs_cell, text("\n"));
    EXPECT_FALSE(is_blank('\n'));
    set_record("a\nb", 3);
    EXPECT_EQ(field(1), "a\nb");
    assign(rs_cell, text(""));
    EXPECT_TRUE(is_blank('\n'));
    set_record("a\nb", 3);
    EXPECT_EQ(field(2), "b");
    assign(rs_cell, text(";"));
    EXPECT_FALSE(is_blank('\n'));
    exit_reset();
}

TEST_F(Fields, MaybeFieldTargets) {
    Cell plain = text("old");
    Cell v = text("new");
    assign_maybe_field(&plain, &v);
    EXPECT_EQ(text_of(&plain), "new");
    EXPECT_EQ(v.str->ref_count, 2u);
    cell_release(&plain);

    set_record("a b", 3);
    assign_maybe_field(field_cell(2), &v);
    EXPECT_EQ(record(), "a new");
    std::string line(300 * 2, ' ');
    for (std::size_t i = 0; i < 300; ++i) line[2 * i + 1] = 'x';
    set_record(line.data(), line.size());
    assign_maybe_field(field_cell(300), &v);
    EXPECT_EQ(field(300), "new");
    EXPECT_EQ(record().substr(0, 4), "x x ");
    cell_release(&v);
}

// The lazy split against a naive model that splits every record at once: long random runs of
// reads in any order, reads of a field's bytes only, NF, assignments to fields, NF and $0, and
// changes of FS, each checked against the model. In builds that make the checks, every step
// also checks the split's invariant on the way in.
std::vector<std::string> naive_fields(const std::string& rec, const std::string& fs) {
    std::vector<std::string> out;
    if (rec.empty()) return out;
    if (fs.empty()) return {rec};
    std::string piece;
    bool blanks = fs == " ";
    for (char ch : rec) {
        bool ends = blanks ? (ch == ' ' || ch == '\t' || ch == '\n')
                           : fs.find(ch) != std::string::npos;  // ":" or the class "[:;]"
        if (!ends) {
            piece += ch;
        } else if (!blanks || !piece.empty()) {
            out.push_back(piece);
            piece.clear();
        }
    }
    if (!blanks || !piece.empty()) out.push_back(piece);
    return out;
}

std::string naive_join(const std::vector<std::string>& fields) {
    std::string rec;
    for (std::size_t i = 0; i < fields.size(); ++i) rec += (i ? " " : "") + fields[i];
    return rec;
}

TEST_F(Fields, LazySplitAgreesWithANaiveSplit) {
    const char* const separators[] = {" ", ":", "[:;]", ""};
    const char alphabet[] = "ab :;\t";
    std::mt19937 random(22);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string fs = " ", rec;
    std::vector<std::string> model;
    auto model_field = [&](int i) -> std::string& {
        return model[static_cast<std::size_t>(i - 1)];
    };
    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + ", FS \"" + fs + "\", $0 \"" + rec + "\"");
        int n = static_cast<int>(model.size());
        int k = below(n + 3);
        switch (below(9)) {
            case 0:
            case 1: {  // a new record
                rec.clear();
                for (int len = below(24); len > 0; --len) rec += alphabet[below(6)];
                set_record(rec.data(), rec.size());
                model = naive_fields(rec, fs);
                break;
            }
            case 2: {  // a field read, in any order
                const Cell* c = field_to_read(k);
                std::string want = k == 0 ? rec : k <= n ? model_field(k) : "";
                EXPECT_EQ(c ? text_of(c) : "", want) << "$" << k;
                EXPECT_EQ(c != nullptr, k <= n) << "$" << k;
                break;
            }
            case 3: {  // a field's bytes without its cell, as a subscript takes them
                const char* p;
                std::size_t len;
                if (unmade_field_bytes(k, &p, &len)) {
                    ASSERT_TRUE(k >= 1 && k <= n) << "$" << k;
                    EXPECT_EQ(std::string(p, len), model_field(k)) << "$" << k;
                }
                break;
            }
            case 4:  // NF, or a field's address taken
                split_if_needed();
                EXPECT_EQ(nf_cell->number, n);
                if (below(2)) split_for_change();
                break;
            case 5:
                if (k == 0) break;
                model.resize(static_cast<std::size_t>(std::max(n, k)));
                model_field(k) = "x" + std::to_string(step % 7);
                assign(field_cell(k), text(model_field(k)));
                rec = naive_join(model);
                break;
            case 6:
                model.resize(static_cast<std::size_t>(k));
                assign(nf_cell, num(k));
                rec = naive_join(model);
                break;
            case 7:
                if (k >= 1 && k <= n) {
                    // $0 from one of its fields, read as the interpreter reads it.
                    Cell v;
                    cell_copy(&v, field_to_read(k));
                    rec = model_field(k);
                    assign(record_cell, v);
                } else {
                    rec = "a:b c;d";
                    assign(record_cell, text(rec));
                }
                model = naive_fields(rec, fs);
                break;
            default:  // FS changes; the current record keeps the fields of the old one
                fs = separators[below(4)];
                assign(fs_cell, text(fs));
                break;
        }
        // Now and then $0 is read, so that some changes of the fields are joined one by one
        // and others together.
        if (below(4) == 0) {
            ASSERT_EQ(record(), rec);
        }
    }
    EXPECT_EQ(record(), rec);
}

using FieldsDeath = Fields;

TEST_F(FieldsDeath, Errors) {
    set_record("a b", 3);
    EXPECT_EXIT(assign(nf_cell, num(-1)), ::testing::ExitedWithCode(1),
                "negative value assigned to NF");
    // The output for 3.1459 may fill the 256 bytes before the marker, not reach it.
    EXPECT_EXIT(assign(convfmt_field_cell, text("%257.1f")), ::testing::ExitedWithCode(1),
                "CONVFMT assigned unusable value");
    assign(convfmt_field_cell, text("%256.1f"));
    EXPECT_STREQ(values_state.convfmt_cell->str->chars(), "%256.1f");
    EXPECT_EXIT(field_cell(limits::largest_field + 1), ::testing::ExitedWithCode(1),
                "maximum number of fields");
    EXPECT_EXIT(assign(nf_cell, num(limits::largest_field + 1.0)), ::testing::ExitedWithCode(1),
                "maximum number of fields");
    // Between -1 and 0 truncates to 0.
    assign(nf_cell, num(-0.5));
    EXPECT_EQ(record(), "");
}

// The invariant of the lazy split is checked where a field routine is entered: a state that a
// faulty update could leave is caught at the next field read, in builds that make the checks.
TEST_F(FieldsDeath, BrokenSplitStatesAreCaught) {
    if (!VOLE_CHECKS) GTEST_SKIP() << "release builds make no internal checks";
    struct {
        const char* what;
        void (*corrupt)();
    } cases[] = {
        {"a new record with a field ready", [] { records_state.fields_ready = 1; }},
        {"more fields ready than the record has",
         [] {
             split_if_needed();
             records_state.fields_ready = records_state.field_count + 1;
         }},
        {"fields still to make without their text",
         [] {
             split_if_needed();
             string_release(records_state.split_text);
             records_state.split_text = nullptr;
         }},
        {"a scan that reached the end of the record but goes on",
         [] {
             field_to_read(1);
             records_state.scan.done = true;
         }},
        {"a join pending without its separator",
         [] {
             assign(field_cell(1), text("x"));
             string_release(records_state.rebuild_ofs);
             records_state.rebuild_ofs = nullptr;
         }},
    };
    for (const auto& c : cases) {
        set_record("a b c", 5);
        EXPECT_DEATH(
            {
                c.corrupt();
                field_to_read(2);
            },
            "check failed at .*state.cpp")
            << c.what;
    }
}

}  // namespace
