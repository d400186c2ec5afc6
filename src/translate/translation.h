// The translator's state: everything translating a program changes, in one object.
//
// The scanner, the code emission and the checking of user-function calls each keep their
// working state here, in a part of their own that only their file writes (scanner.cpp, code.cpp,
// functions.cpp; the parser steers the scanner's contexts and reads the emission point). The
// member initializers are the start-up state, which translation_reset (parse.h) restores after
// giving back what the state holds, so that another program can be translated in the same
// process. What translation makes (the code blocks and functions of execute/program.h, the
// names of values/symbol_table.h) is not held here and outlives the reset.
// Covered by tests/unit/translation_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "execute/instruction.h"
#include "execute/program.h"

struct ArgRecord;
struct SharedString;
struct Symbol;

// The block being written: the main rules, a BEGIN or END section, or a function body.
enum TranslationScope : uint8_t { SCOPE_MAIN, SCOPE_BEGIN, SCOPE_END, SCOPE_FUNCTION };

enum LoopExitKind : uint8_t { EXIT_BREAK, EXIT_CONTINUE };

// An entry of the loop-exit stack: per loop a marker (null operand) followed by its break and
// continue jumps.
struct LoopExit {
    Instruction* operand;  // null for the marker
    LoopExitKind kind;
};

// A call that could not be fully checked when it was translated.
struct PendingCall {
    FunctionInfo* callee;
    TranslationScope scope;
    FunctionInfo* caller;  // SCOPE_FUNCTION only
    ArgRecord* arguments;  // still unsettled
    bool count_checked;
    unsigned line;
};

struct Translation {
    // ---- The scanner (scanner.cpp); see scanner.h for the parts the parser uses.

    // The token returned last (-1 at start). After an implicit ";" before a "}" it holds
    // T_IMPLICIT_SEMI although T_SEMICOLON was returned.
    int last_token = -1;
    // Set while the token being read is the ";" supplied before a "}".
    bool implicit_semicolon = false;
    // The line being read; values_state.diagnostics.token_line (values/state.h) is its value
    // when the current token began.
    unsigned line_number = 1;
    // The text of the last name, number, string or regular expression, or of the operators
    // "++", "--", "~", "!~" and the redirections ">", ">>", "|". NUL-terminated; grows as
    // needed. Null until the first token with a text.
    char* token_text = nullptr;
    std::size_t text_capacity = 0;  // bytes allocated for token_text
    std::size_t text_length = 0;
    // The character of the last T_UNEXPECTED token (0 to 255).
    int unexpected_char = 0;
    // Set when a syntax error was reported at a T_UNEXPECTED token, until error recovery
    // throws that token away (discard_unexpected_character).
    bool unexpected_reported = false;
    // Open "{" and "(" (never negative). Cleared after a missing ")" or "}" has been reported.
    int brace_depth = 0;
    int paren_depth = 0;
    // Set by the parser after print/printf and getline; cleared by the scanner when it uses
    // them and by the parser at the end of each statement.
    bool print_context = false;
    bool getline_context = false;

    // Program files named by -f, in order (empty for a command-line program), and the index of
    // the one to open next.
    const char** program_files = nullptr;
    std::size_t program_file_count = 0;
    std::size_t next_file = 0;
    // The text being read: a command-line program (with its added line feed), or the block
    // buffer of the program file open on program_fd.
    SharedString* program_string = nullptr;
    char* file_buffer = nullptr;
    int program_fd = -1;
    bool file_at_end = false;
    bool file_had_bytes = false;
    char file_last_byte = 0;
    const unsigned char* read_pos = nullptr;
    const unsigned char* read_end = nullptr;
    int pushed_back = -1;  // a character given back, or -1
    // The string and number constants handed to the parser that it has neither put into code
    // nor thrown away (a few at a time: the token being looked at and those on its stack). A
    // translation that ends at an error leaves them there; the reset gives them back.
    std::vector<SharedString*> parser_strings;
    std::vector<double*> parser_numbers;

    // ---- Code emission (code.cpp); see code.h.

    // Where translation writes, and the end of the active block's capacity: emit_point never
    // passes it. Only the emit routines advance emit_point directly; the code-shape routines
    // may set it back to overwrite code they have just moved away.
    Instruction* emit_point = nullptr;
    Instruction* emit_end = nullptr;
    // The main block's emission point while a section or a function body is written.
    Instruction* saved_main_point = nullptr;
    TranslationScope scope = SCOPE_MAIN;
    // The function whose body is being translated, or null.
    FunctionInfo* function_being_defined = nullptr;
    // The unresolved forward jumps: addresses of their operand words, the most recent on top.
    // One last-in-first-out stack serves every construct because constructs nest: a construct
    // resolves its forward jumps before it ends, the last written first (close_else: the jmp over
    // the else-branch, then the jz before the then-branch), and a construct nested inside it has
    // resolved all of its own by then, so resolve_jump always finds the construct's own jump on
    // top. Backward jumps (a loop's jump to its body) are never pushed. After a compile error
    // nothing is pushed or popped, and the stack need not balance.
    std::vector<Instruction*> jump_stack;
    std::vector<LoopExit> loop_exit_stack;
    // Pieces of code waiting to be put back at a later place. After a compile error the pieces
    // saved before it are never put back, and hold the only references of the constants in
    // them until the reset gives those back.
    std::vector<std::vector<Instruction>> moved_code_stack;
    // The line marks of each piece on moved_code_stack, offsets counted from the piece's start
    // (empty unless program.record_lines).
    std::vector<std::vector<LineMark>> moved_line_marks;
    // The cats that join the operands of concatenations, in the order written; a concatenation's
    // descriptor (codegen.h) says where its own begin and how many they are. The first
    // open_cats entries belong to the concatenations not yet ended, outermost first; the
    // entries after them to the concatenation ended last, readable by the assignment that may
    // take it whole, until the next cat is written (gen_cat). Never longer than the cats written.
    std::vector<Instruction*> concatenation_cats;
    std::size_t open_cats = 0;

    // ---- Checking user-function calls (functions.cpp); see functions.h.

    // In the order of the calls; the fix-up pass takes the most recent first.
    std::vector<PendingCall> pending_calls;
    // Definitions that no name holds (a redefinition, or a name already used otherwise): their
    // bodies are translated into records of their own, given back by translation_reset.
    std::vector<FunctionInfo*> unnamed_definitions;
    // The parameter symbols of the function being defined, by position: a kind learned from a
    // call keeps the symbol in step, so that a later use of the other kind is reported.
    std::vector<Symbol*> current_params;
    // Set by the fix-up pass when a round settled an argument.
    bool settle_progress = false;
};

// The one translation.
extern Translation& translation;
