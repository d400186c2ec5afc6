// Reading records by every kind of record separator across buffer boundaries, line mode on a
// terminal, the main input's walk over ARGV and command-line assignments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "records/field.h"
#include "records/input.h"
#include "records/state.h"
#include "test_support.h"
#include "translate/symbols.h"
#include "values/array.h"
#include "values/char_class.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

using Records = std::vector<std::string>;

void set_rs(const char* rs) {
    // RS is set through assign_field, as a program's assignment would be, so that its side effects
    // on the reader take place. The test still owns its string afterwards and releases it.
    Cell c = text(rs);
    assign_field(rs_cell, &c);
    string_release(c.str);
}

// Variables and the ARGV array are made once for the suite and shared by its tests, while the
// directory is new for each test. What a test changes in the shared variables can therefore reach
// the next one unless it is put back.
class Input : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        create_builtin_variables();
        init_fields();
        Symbol* argv = find_symbol("ARGV");
        // ARGV is turned into an array by hand; set_argv and the walk over the arguments both rely
        // on it.
        argv->kind = SK_ARRAY;
        argv->value.array = array_new();
    }
    std::string dir;
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the template must be a writable array.
        char tmpl[] = "/tmp/vole-input-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // The reader's buffer size and RS back to their start-up values, the main input closed.
        records_reset();
        init_fields();
        std::string cmd = "rm -rf " + dir;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string file(const std::string& name, const std::string& content) {
        std::string path = dir + "/" + name;
        // Binary mode and an explicit size keep zero bytes and line ends just as the test gives
        // them.
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        return path;
    }
    Records read_all(const std::string& content, std::size_t capacity) {
        // Set before the open, so that the new reader starts with this capacity.
        records_state.input_initial_capacity = capacity;
        InputFile* f = input_open(file("in", content).c_str(), false);
        EXPECT_NE(f, nullptr);
        Records out;
        std::size_t len;
        // Each record is copied out, with its length, before the next call, which may reuse the
        // buffer it lies in.
        while (char* r = input_next_record(f, &len)) {
            EXPECT_EQ(r[len], 0) << "records are zero-terminated";
            out.emplace_back(r, len);
        }
        EXPECT_EQ(input_next_record(f, &len), nullptr) << "the end stays the end";
        input_close(f);
        return out;
    }
};

// A separator at the very end makes no extra record: "1xx" with "x+" gives just "1". Two
// single-character separators in a row do give an empty one, as in "1;22;;333". In "1ab22ab333aab"
// the last match begins at the second a, so the record is "333a". An empty RS separates at blank
// lines, drops leading newlines and keeps a single newline within the record.
TEST_F(Input, EveryRecordSeparatorAtEveryBufferSize) {
    // The length is given because the constructor would otherwise stop at the zero byte and leave
    // just "a".
    const std::string nul("a\0b", 3);
    struct {
        const char* rs;
        std::string in;
        Records want;
    } cases[] = {
        {"\n", "a\nb\n", {"a", "b"}},
        {"\n", "a\nb", {"a", "b"}},
        {"\n", "", {}},
        {"\n", "\n\nx\n", {"", "", "x"}},
        {"\n", nul + "\nc\n", {nul, "c"}},
        {";", "1;22;;333", {"1", "22", "", "333"}},
        {" ", "a b  c", {"a", "b", "", "c"}},
        {"ab", "1ab22ab333aab", {"1", "22", "333a"}},
        {"ab", "xaaby", {"xa", "y"}},
        {"\r\n", "l1\r\nl2\rx\r\n", {"l1", "l2\rx"}},
        {"x+", "1xx22xxxxx333x", {"1", "22", "333"}},
        {"x+", "1xx", {"1"}},
        {"x+", nul + "xxc", {nul, "c"}},
        {"[0-9]+|;", "a12b;c3", {"a", "b", "c"}},
        {"", "\n\n\na\nb\n\n\nc\n", {"a\nb", "c"}},
        {"", "p1\n\np2", {"p1", "p2"}},
        {"", "\n\n\n\n\n\n\n\n\n\nonly\n\n", {"only"}},
        {"", "\n\n\n", {}},
        {"", "a\n\n\n\n", {"a"}},
    };
    for (const auto& c : cases) {
        set_rs(c.rs);
        // At capacity 1 not even the separator "ab" fits the starting buffer, so matches must
        // survive refills and growth; 4096 holds each input whole. The records must be the same
        // for all sizes.
        for (std::size_t cap : {1u, 2u, 3u, 5u, 8u, 4096u})
            EXPECT_EQ(read_all(c.in, cap), c.want)
                << "RS \"" << c.rs << "\" capacity " << cap << " input " << c.in;
    }
}

TEST_F(Input, LongRecordsGrowTheBuffer) {
    // More than three pages long, so the buffer must grow for a single record. The y at every 97th
    // byte makes a lost, repeated or shifted piece visible, which a run of equal letters would
    // hide.
    std::string big(3 * limits::input_page + 123, 'x');
    for (std::size_t i = 0; i < big.size(); i += 97) big[i] = 'y';
    set_rs("\n");
    EXPECT_EQ(read_all("s\n" + big + "\nt\n" + big, limits::input_page),
              (Records{"s", big, "t", big}));
    // A regex separator whose match straddles a page boundary is not cut early.
    std::string before(limits::input_page - 2, 'a');
    // The record ends two bytes before the page does, so two of the five dashes lie in the first
    // page and three after it. Matching too early would take two and turn the other three into a
    // separator after an empty record.
    set_rs("-+");
    EXPECT_EQ(read_all(before + "-----b-c", limits::input_page), (Records{before, "b", "c"}));
    set_rs("");
    // The same position for an empty RS: the run of five newlines crosses the boundary and must
    // count as one separator.
    EXPECT_EQ(read_all(before + "\n\n\n\n\nnext\n", limits::input_page), (Records{before, "next"}));
}

TEST_F(Input, ReleaseAtEndOfAFileReader) {
    InputFile* f = input_open(file("r", "one\n").c_str(), false);
    // The number is noted while the file is open, because it is checked after the reader has let
    // go of it.
    int fd = f->descriptor;
    std::size_t len;
    ASSERT_NE(input_next_record(f, &len), nullptr);
    // F_GETFD fails on a descriptor that is not open, so it tells open from closed without
    // touching the data.
    EXPECT_NE(fcntl(fd, F_GETFD), -1);
    EXPECT_EQ(input_next_record(f, &len), nullptr);
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "descriptor closed at the end";
    // Asking again after the descriptor is closed must still report the end, and input_close must
    // still work.
    EXPECT_EQ(input_next_record(f, &len), nullptr);
    input_close(f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(input_open((dir + "/none").c_str(), false), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open " + dir + "/none"),
              std::string::npos);
}

// A terminal is read line by line, whatever RS says.
TEST_F(Input, TerminalLineMode) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios t;
    tcgetattr(slave, &t);
    // With echo on, the terminal would send the written lines back to the master side.
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(slave, TCSANOW, &t);

    set_rs("\n");
    InputFile* f = input_open_descriptor(slave, false);
    ASSERT_NE(f->line_stream, nullptr);
    // Changed after the open: the line stream was chosen when the descriptor was opened, and "a;b"
    // must still arrive as one record.
    set_rs(";");
    ASSERT_EQ(write(master, "a;b\n\nc\n", 7), 7);
    std::size_t len;
    Records got;
    for (int i = 0; i < 3; ++i) {
        char* r = input_next_record(f, &len);
        ASSERT_NE(r, nullptr);
        got.emplace_back(r, len);
    }
    EXPECT_EQ(got, (Records{"a;b", "", "c"}));
    // At the start of a line the terminal's end-of-file character makes a read return zero bytes,
    // which the reader must take as the end.
    char eof = static_cast<char>(t.c_cc[VEOF]);
    ASSERT_EQ(write(master, &eof, 1), 1);
    EXPECT_EQ(input_next_record(f, &len), nullptr);
    input_close(f);

    // Raw mode: a line longer than a page arrives in pieces and is still one record.
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    // Raw mode turns off the terminal's own line editing, which limits how long a line may be.
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    set_rs("\n");
    f = input_open_descriptor(slave, false);
    ASSERT_NE(f->line_stream, nullptr);
    std::string line(limits::input_page + 100, 'z');
    line += '\n';
    ASSERT_EQ(write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ASSERT_EQ(write(master, "next\n", 5), 5);
    char* r = input_next_record(f, &len);
    ASSERT_NE(r, nullptr);
    // The newline ends the record and is not part of it.
    EXPECT_EQ(std::string(r, len), line.substr(0, line.size() - 1));
    r = input_next_record(f, &len);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r, len), "next");
    input_close(f);
    close(master);
}

TEST_F(Input, CommandLineAssignments) {
    char not1[] = "2x=1", not2[] = "x", not3[] = "x-y=1";
    // These are not assignments: a name cannot start with a digit, there is no equals sign, and a
    // minus cannot be in a name. Each returns false, and the first argument is checked to be
    // unchanged.
    EXPECT_FALSE(command_line_assign(not1));
    EXPECT_FALSE(command_line_assign(not2));
    EXPECT_FALSE(command_line_assign(not3));
    EXPECT_STREQ(not1, "2x=1");

    char a[] = "cla_x=3.0", b[] = "cla_y=a\\tb", c[] = "cla_x=", d[] = "FS=:", e[] = "NR=7";
    ASSERT_TRUE(command_line_assign(a));
    // The argument must read the same after the call, since it is passed as writable text.
    EXPECT_STREQ(a, "cla_x=3.0");
    Symbol* x = find_symbol("cla_x");
    ASSERT_EQ(x->kind, SK_VARIABLE);
    // A value that looks like a number keeps its text but also compares as a number.
    EXPECT_EQ(x->value.cell->kind, Cell::StrNum);
    EXPECT_EQ(x->value.cell->number, 3.0);
    // The argument holds a backslash and a t as two characters; the assignment turns them into one
    // tab.
    ASSERT_TRUE(command_line_assign(b));
    EXPECT_EQ(text_of(find_symbol("cla_y")->value.cell), "a\tb");
    ASSERT_TRUE(command_line_assign(c));
    // Empty text does not look like a number, so the same variable now holds a plain string.
    EXPECT_EQ(x->value.cell->kind, Cell::String);
    EXPECT_EQ(text_of(x->value.cell), "");

    // Field variables are assigned with their side effects.
    ASSERT_TRUE(command_line_assign(d));
    EXPECT_EQ(text_of(fs_cell), ":");
    // "p:q" gives two fields only if the new FS has reached the splitter; with blanks as
    // separators it would be one.
    set_record("p:q", 3);
    split_if_needed();
    EXPECT_EQ(records_state.field_count, 2);
    // FS goes back to a single blank, so that later splits do not break at colons.
    Cell blank = text(" ");
    assign_field(fs_cell, &blank);
    string_release(blank.str);
    ASSERT_TRUE(command_line_assign(e));
    EXPECT_EQ(values_state.builtin_cells[BV_NR].kind, Cell::StrNum);
    EXPECT_EQ(values_state.builtin_cells[BV_NR].number, 7);

    char arr[] = "ARGV=1";
    EXPECT_EXIT(command_line_assign(arr), ::testing::ExitedWithCode(1),
                "cannot command line assign to ARGV\n\ttype clash or keyword");
}

void set_argv(double i, const std::string& value) {
    Cell key;
    key.kind = Cell::Number;
    key.number = i;
    // The element is created if it is absent. Whatever it held is released before the new string
    // goes in, so an index can be set repeatedly.
    Cell* v = array_find(find_symbol("ARGV")->value.array, &key, ARRAY_CREATE);
    cell_release(v);
    v->kind = Cell::MaybeStrNum;
    v->str = new_string(value.c_str());
}

void set_argc(double n) {
    Cell* c = &values_state.builtin_cells[BV_ARGC];
    // The old value is released first, because overwriting the kind would lose track of a string
    // it held.
    cell_release(c);
    c->kind = Cell::Number;
    c->number = n;
}

// The walk over ARGV: assignments between files, empty and missing elements skipped, FILENAME
// and FNR in step, the exhausted input at the end; then a file that cannot be opened.
TEST_F(Input, MainInputWalksArgv) {
    std::string f1 = file("f1", "a\nb\n"), f2 = file("f2", "c");
    set_argv(0, "vole");
    set_argv(1, "walk_v=1");
    set_argv(2, f1);
    set_argv(3, "");
    // 4 is missing
    set_argv(5, "walk_v=2");
    set_argv(6, f2);
    set_argv(7, "never-read");
    // ARGC is one past the last index looked at: 7 lets the walk reach element 6 and stop short of
    // "never-read".
    set_argc(7);
    Cell* fnr = &values_state.builtin_cells[BV_FNR];
    Cell* filename = &values_state.builtin_cells[BV_FILENAME];
    fnr->kind = Cell::Number;
    // Not zero, so that the reset at the first file can be seen.
    fnr->number = 5;

    ASSERT_EQ(records_state.main_input, nullptr);
    // Opening already walks to the first file, so the assignment in element 1 is done before any
    // record is read.
    InputFile* f = open_main_input();
    ASSERT_EQ(f, records_state.main_input);
    EXPECT_EQ(text_of(filename), f1);
    EXPECT_EQ(fnr->number, 0);
    struct Seen {
        std::string record, v, filename;
        double fnr;
        bool operator==(const Seen& o) const {
            return record == o.record && v == o.v && filename == o.filename && fnr == o.fnr;
        }
    };
    std::vector<Seen> seen;
    std::size_t len;
    // The main input is looked up afresh for each read, since moving to the next file may replace
    // it.
    while (char* r = input_next_record(records_state.main_input, &len)) {
        seen.push_back({std::string(r, len), text_of(find_symbol("walk_v")->value.cell),
                        text_of(filename), fnr->number});
        fnr->number = 9;  // the reader resets it at each new file
    }
    // The 9 set after "a" is still there at "b", as both come from the first file. At "c" it is 0
    // again, and walk_v is 2 because element 5 was assigned between the files.
    std::vector<Seen> want = {{"a", "1", f1, 0}, {"b", "1", f1, 9}, {"c", "2", f2, 0}};
    EXPECT_TRUE(seen == want);
    EXPECT_EQ(filename->kind, Cell::String);
    EXPECT_EQ(text_of(filename), "");
    EXPECT_EQ(fnr->number, 0);
    EXPECT_EQ(input_next_record(records_state.main_input, &len), nullptr);

    // Raising ARGC brings element 7 into range, and the walk goes on from where it stopped. The
    // failed open ends the run, so it is tried in a child process.
    set_argc(8);
    set_argv(7, dir + "/missing");
    EXPECT_EXIT(next_main_input(false), ::testing::ExitedWithCode(1),
                "cannot open " + dir + "/missing");
}

}  // namespace
