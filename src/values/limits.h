// Every compiled limit of vole, in one place.
//
// The two programs are built from the same sources; `vole-small` is compiled with VOLE_SMALL
// defined and gets the reduced values below. Code and the version report both read these
// constants, so a limit is never written twice. Tests that reach a limit read it from here too.
// It sits at the bottom of the layers: every folder may include it, and it includes nothing of
// vole's own.
#pragma once

#include <cstddef>

namespace limits {

#ifdef VOLE_SMALL
inline constexpr bool small_build = true;
inline constexpr const char* build_tag = "SMDOS";
inline constexpr bool has_code_listing = false;
inline constexpr int largest_field = 1023;
inline constexpr int field_bank_size = 64;  // cells per field bank, also fields in bank 0 - 1
inline constexpr int field_bank_count = 16;
inline constexpr std::size_t sprintf_buffer = 400;  // default sprintf buffer and token text area
inline constexpr int eval_stack_cells = 64;
inline constexpr int eval_stack_danger = 48;
inline constexpr int split_pieces = 63;  // split-piece table and replacement pieces
#else
inline constexpr bool small_build = false;
inline constexpr const char* build_tag = "LMDOS";
inline constexpr bool has_code_listing = true;
inline constexpr int largest_field = 32767;
inline constexpr int field_bank_size = 256;
inline constexpr int field_bank_count = 128;
inline constexpr std::size_t sprintf_buffer = 1020;
inline constexpr int eval_stack_cells = 256;
inline constexpr int eval_stack_danger = 240;
inline constexpr int split_pieces = 255;
#endif

// Limits shared by both builds.
inline constexpr int re_stack_growth = 16;  // matcher stack grows by this many entries at least
// The matcher stack grows on demand up to this many entries (32 MB); a run that needs more, or
// finds no memory to grow, goes on following all paths at once, which needs no stack.
inline constexpr std::size_t re_stack_most = std::size_t(1) << 20;
inline constexpr int code_block_words = 4096;    // "MAIN code", "function code size"
inline constexpr int compile_error_limit = 5;    // the fifth compile error ends translation
inline constexpr int function_parameters = 255;  // parameters of one user function
inline constexpr int symbol_chains = 53;
inline constexpr int array_buckets = 37;
inline constexpr int program_read_block = 4096;   // program files are read in blocks this size
inline constexpr std::size_t alloc_unit = 8;      // block allocator unit, in bytes
inline constexpr int alloc_small_sizes = 16;      // free lists for 1..16 units
inline constexpr std::size_t alloc_chunk = 2048;  // chunk taken from the system, in bytes
inline constexpr int parser_stack_depth = 200;    // a program nested deeper is a syntax error
inline constexpr unsigned call_depth = 50000;     // nesting of user-function calls
// The native stack is raised to this size when the hard limit allows; calls stop short of it.
inline constexpr std::size_t native_stack_bytes = std::size_t(64) << 20;
inline constexpr int regex_parse_stack = 64;  // operators (and operands) pending in a regex
// Largest count of an interval "r{n,m}", and the most instructions the copies it makes of r may
// take: every interval on a single character or class compiles, (a{255}){255} does not.
inline constexpr unsigned regex_repeat_count = 255;
inline constexpr std::size_t regex_repeat_size = 4096;
// Machines compiled while the program runs that the regex cache keeps before it releases those
// nothing holds.
inline constexpr std::size_t regex_dynamic_kept = 1000;
inline constexpr std::size_t input_page = 4096;  // input buffer unit: the first block read
// Integer subscripts 0 .. array_direct_keys - 1 may use an array's direct table when the array
// is dense enough in them; the others go through its integer index.
inline constexpr int array_direct_keys = 1 << 26;
// The longest text a string holds: its length is a 32-bit count.
inline constexpr std::size_t largest_string = 0xFFFFFFFFu;
// A new CONVFMT must format the number 3.1459 in at most this many bytes.
inline constexpr std::size_t convfmt_probe_bytes = 256;

static_assert(largest_field == field_bank_size * field_bank_count - 1);

}  // namespace limits
