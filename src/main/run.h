// The seams between start-up and the subsystems it drives, in the order start-up calls them.
#pragma once

#include <cstddef>

// Start-up steps before the options: built-in variables, built-in names and keywords, fields.
void startup_before_options();

// -v: performs a command-line assignment; false when the text is not one.
bool command_line_assign(char* text);

// -F: escape processing, then FS and its split form.
void set_field_separator_option(char* value);

// -W sprintf=N: a larger sprintf work buffer.
void set_sprintf_buffer_size(std::size_t bytes);

// ARGV[0] = "vole", ARGV[1..n] = the operands, ARGC = n + 1.
void build_argv(int count, char** operands);

// The steps after the command line: translation, code finishing and execution.
[[noreturn]] void translate_and_run();

// Closes the file table down: output pipes run, temporary files removed, files flushed.
void close_down();
