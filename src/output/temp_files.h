// The temporary files of the command pipes, from their creation to their removal.
//
// Each file is created exclusively under the next free name (temp_name), readable and writable
// by its owner only, and is used through the descriptor of its creation alone: its name only
// serves to remove it. A name someone else holds (a file, a link) is skipped and left alone.
// Once a file or a command has been used, the signals that end the process by default (SIGINT,
// SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF)
// first end the command being waited for, if any, and remove every file of the run, then end
// the process as they would have otherwise; a signal that vole was started ignoring, or that
// another handler already catches, is left as it was. An end of the process that skips the
// close-down (a failure reported at once) removes them too.
// Covered by tests/unit/command_test.cpp and tests/commands/commands_test.py.
#pragma once

#include <signal.h>

#include <cstdint>

// Catches the signals that end the run (see above), on the first call.
void catch_ending_signals();

// The signals that end the run held back for its lifetime, so that their handler never sees a
// file created but not yet listed, removed from disk but still listed, or a command started
// but not yet known.
class EndingSignalsBlocked {
   public:
    EndingSignalsBlocked();
    ~EndingSignalsBlocked();
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;
    // The mask in force before.
    const sigset_t& former() const { return former_; }

   private:
    sigset_t former_;
};

// Creates the next temporary file, open for reading and writing and closed on exec. Returns
// its descriptor, or -1 with errno set; `*number` receives the last number tried. Every
// number tried is used up.
int temp_file_create(uint16_t* number);

// The descriptor kept for the file of `number` until temp_file_remove (an output pipe's copy
// that its command reads), or -1.
void temp_file_keep(uint16_t number, int fd);
int temp_file_kept(uint16_t number);

// The exit status kept with the file of `number` (an input pipe's command); 0 when none.
void temp_file_set_status(uint16_t number, int status);
int temp_file_status(uint16_t number);

// Removes the file of `number` from disk if it is still there, closes its kept descriptor and
// forgets it. A number not in use is ignored.
void temp_file_remove(uint16_t number);

// Removes every temporary file from disk at once (the run is ending), keeping their
// descriptors and their numbers until temp_file_remove.
void temp_files_remove_all();

// Every file removed and forgotten, and the signals' former actions restored.
void temp_files_reset();
