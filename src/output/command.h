// Running commands, and the two command pipes carried out with temporary files.
//
// Commands run synchronously through the shell named by VOLESHELL, "/bin/sh -c" when it is not
// set: its first word is the program (a path, or a name looked up on PATH), the following
// blank-separated words are its options, and the command text is passed whole as one more
// argument, so "/bin/sh -c" runs sh -c "command". Output sent to a command is collected in a
// temporary file and handed to the command as its standard input when the pipe is closed (or at
// the end of the run); a command read by getline is run at once with its output sent to a
// temporary file, which is then read. The temporary file is the shell's own standard input or
// output, so the whole command text (a list, a pipeline) reads or writes it, and the text is
// passed unchanged. Temporary files are named from a prefix and a 16-bit counter: VOLE0000.TMP,
// VOLE0001.TMP... The prefix is VOLETMPDIR as it is; without it, the directory TMPDIR names, else
// /tmp/. They are kept by temp_files.h, which also removes them when a signal ends the run, after
// ending the command being waited for. While vole waits for a command, SIGINT and SIGQUIT are
// ignored, as system() does, and the command gets them at their default action (unless vole was
// started ignoring them); without a controlling terminal each command leads a process group of
// its own, so that ending it ends every process of its text. Covered by
// tests/unit/command_test.cpp, tests/commands/commands_test.py and the e2e cases command-*.t.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct InputFile;

// Runs `command` through the shell and waits for it, after flushing standard error, then
// standard output. Returns the command's exit status, 256 plus the signal number when a signal
// ended it, or -1 when no status could be had. VOLESHELL is read on the first command of any
// kind, before any temporary file is made, and its program is looked up on PATH when its name
// has no "/": when the shell cannot be found or started, for this command or any later one,
// "cannot run command interpreter" is reported once with the reason, every temporary file is
// removed, and the run ends with status 1 (the close-down then runs no command).
int run_command(const char* command);

// The temporary file name for `number`: the prefix, then "VOLE%04X.TMP".
std::string temp_name(uint16_t number);

// Opens the stream of a command pipe; `kind` is the file table's OutPipe (-3) or InPipe (-4).
// OutPipe: returns a std::FILE* writing a new temporary file; the command runs later, through
// finish_output_pipe, on a descriptor of the file kept from its creation. InPipe: runs `command`
// now with its output in a new temporary file and returns an InputFile* reading that same
// descriptor from the start; its status is kept for finish_input_pipe. When the command failed
// and its output may not all be in the file (it was ended by the file size limit, or the file
// cannot grow now: a full file system), "read error on command \"%s\"" is reported with the
// reason, the file is removed and the run ends with status 1. The temporary number is stored in
// `*number`. Returns null when the file cannot be created (for OutPipe errno tells why; for
// InPipe "cannot open %s" has been written). Every call uses up at least one counter value,
// successful or not.
void* open_pipe(const char* command, int kind, uint16_t* number);
std::FILE* open_output_pipe(uint16_t* number);
InputFile* open_input_pipe(const char* command, uint16_t* number);

// Called once the output pipe's stream is closed: runs `command` with the temporary file as its
// standard input, read from its start, removes the file, and returns the command's status as
// run_command does. After the shell failed the command is not run: -1.
int finish_output_pipe(const char* command, uint16_t number);

// Closes down an input pipe's temporary file and returns its command's status, as run_command
// gave it.
int finish_input_pipe(uint16_t number);

// Removes the temporary file of `number` (an input pipe being closed, or an output pipe whose
// command is not to run).
void remove_temp_file(uint16_t number);

// Forgets the shell, the prefix and the counter, as at start-up.
void reset_command_state();
