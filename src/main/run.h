// The seams between start-up and the subsystems it drives, in the order start-up calls them.
// The steps that are one call of a lower layer (command_line_assign, set_field_separator_option,
// set_sprintf_buffer_size, close_down) are declared there.
#pragma once

// The first step: descriptors 0, 1 and 2 that are not open are filled, so that nothing vole
// opens later takes their place (see run.cpp).
void fill_standard_descriptors();

// Start-up steps before the options: built-in variables, built-in names and keywords, fields,
// the empty ARGV array.
void startup_before_options();

// ARGV[0] = "vole", ARGV[1..n] = the operands, ARGC = n + 1, in the ARGV array that
// startup_before_options made.
void build_argv(int count, char** operands);

// The steps after the command line: translation, code finishing and execution.
[[noreturn]] void translate_and_run();
