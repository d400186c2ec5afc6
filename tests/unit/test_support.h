// Helpers the unit tests share: the predefined names, cells made from a number, a text or an
// argument count, a cell read back as text, the references the shared empty string has,
// captured standard error, and a scratch directory the test runs in.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "execute/interp.h"
#include "records/field.h"
#include "translate/symbols.h"
#include "values/cell.h"
#include "values/memory.h"

// The names a program can use before it defines any: special variables, built-ins, keywords
// and the field variables. Entered once for all the tests of the binary.
inline void predefine_names() {
    static bool done = false;
    if (done) return;
    done = true;
    create_builtin_variables();
    enter_builtins();
    enter_keywords();
    init_fields();
}

inline Cell num(double d) {
    Cell c{};
    c.kind = Cell::Number;
    c.number = d;
    return c;
}

inline Cell text(const std::string& s, uint16_t kind = Cell::String) {
    Cell c{};
    c.kind = kind;
    c.str = new_string_from(s.data(), s.size());
    return c;
}

inline Cell uninit() {
    return Cell{};
}

// The argument count the interpreter pushes above a built-in's arguments.
inline Cell count(int n) {
    Cell c{};
    set_entry_int(&c, n);
    return c;
}

// The references to the shared empty string held now, besides its own.
inline uint32_t empty_references() {
    SharedString* e = empty_string();
    uint32_t n = e->ref_count - 2;  // this one and its own
    string_release(e);
    return n;
}

// The cell as a string, converted on a copy (the cell itself is left as it is).
inline std::string text_of(const Cell* c) {
    Cell t;
    cell_copy(&t, c);
    cell_to_string(&t);
    std::string s(t.str->chars(), t.str->len);
    string_release(t.str);
    return s;
}

inline std::string stderr_of(void (*f)()) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

// A fresh directory made from `tmpl` (ending in XXXXXX) that becomes the working directory until
// leave() goes back and removes it. Call both through ASSERT_NO_FATAL_FAILURE.
struct ScratchDir {
    std::string dir;
    char old_cwd[4096];
    void enter(const char* tmpl) {
        std::string name = tmpl;
        ASSERT_NE(::mkdtemp(&name[0]), nullptr);
        dir = name;
        ASSERT_EQ(::getcwd(old_cwd, sizeof old_cwd), old_cwd);
        ASSERT_EQ(::chdir(dir.c_str()), 0);
    }
    void leave() {
        ASSERT_EQ(::chdir(old_cwd), 0);
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
};
