// The temporary files of the command pipes; see temp_files.h.
#include "output/temp_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "output/command.h"
#include "output/state.h"

namespace {

constexpr int ending_signals[CommandState::ending_signal_count] = {
    SIGINT,  SIGQUIT, SIGTERM, SIGHUP,    SIGUSR1, SIGUSR2,
    SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

// Runs at a signal that ends the run, once temporary files or commands have been used. Only
// what is safe in a signal handler: atomic loads of what was prepared beforehand, kill and
// unlink. The command being waited for is ended first, so that it cannot go on writing into a
// file that is gone: a hangup, an interrupt or a quit is passed on as it is, any other signal
// as a termination (an alarm or a profiling tick was meant for vole, not for the command). The
// action is back to the default already (SA_RESETHAND), so the signal raised again ends the
// process as it would have without this handler, once the handler returns and unblocks it.
extern "C" void end_run_on_signal(int sig) {
    int saved = errno;
    CommandState& cs = output_state.commands;
    pid_t command = cs.running.load();
    if (command != 0)
        ::kill(command, sig == SIGHUP || sig == SIGINT || sig == SIGQUIT ? sig : SIGTERM);
    for (TempFile* t = cs.temp_files.load(); t; t = t->next.load())
        if (const char* name = t->on_disk.load()) ::unlink(name);
    ::raise(sig);
    errno = saved;
}

// Whether the process's exit removes what is left of the temporary files. Registered with the C
// library once for the whole process, so it is outside the state that a reset starts again.
bool removed_at_exit = false;

void remove_left_at_exit() {
    temp_files_remove_all();
}

}  // namespace

EndingSignalsBlocked::EndingSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ending_signals) sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, &former_);
}

EndingSignalsBlocked::~EndingSignalsBlocked() {
    pthread_sigmask(SIG_SETMASK, &former_, nullptr);
}

// A signal vole was started ignoring stays ignored (a run under nohup is not ended by a
// hangup), and a handler that the program embedding vole installed is not replaced.
void catch_ending_signals() {
    CommandState& cs = output_state.commands;
    if (cs.signals_checked) return;
    cs.signals_checked = true;
    // The ends of the run that skip the close-down (a read error, a failure reported at once)
    // leave no file behind either.
    if (!removed_at_exit) removed_at_exit = std::atexit(remove_left_at_exit) == 0;
    struct sigaction action {};
    action.sa_handler = end_run_on_signal;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (int sig : ending_signals) sigaddset(&action.sa_mask, sig);
    for (int i = 0; i < CommandState::ending_signal_count; ++i) {
        struct sigaction& former = cs.former_action[i];
        if (::sigaction(ending_signals[i], nullptr, &former) != 0) continue;
        if ((former.sa_flags & SA_SIGINFO) || former.sa_handler != SIG_DFL) continue;
        cs.signal_caught[i] = ::sigaction(ending_signals[i], &action, nullptr) == 0;
    }
}

namespace {

TempFile* find_in_use(uint16_t number) {
    for (TempFile* t = output_state.commands.temp_files.load(); t; t = t->next.load())
        if (t->in_use && t->number == number) return t;
    return nullptr;
}

// A free place in the list, made and put at its head if there is none.
TempFile* free_place() {
    CommandState& cs = output_state.commands;
    for (TempFile* t = cs.temp_files.load(); t; t = t->next.load())
        if (!t->in_use) return t;
    auto* t = new TempFile;
    t->next.store(cs.temp_files.load());
    cs.temp_files.store(t);
    return t;
}

void remove_from_disk(TempFile* t) {
    EndingSignalsBlocked blocked;
    if (t->on_disk.load()) {
        ::unlink(t->name.c_str());
        t->on_disk.store(nullptr);
    }
}

}  // namespace

int temp_file_create(uint16_t* number) {
    catch_ending_signals();
    CommandState& cs = output_state.commands;
    for (unsigned tries = 0; tries <= 0xFFFFu; ++tries) {
        uint16_t n = cs.temp_counter++;
        *number = n;
        // A number this run still holds is skipped even when its file was removed by someone
        // else: the number names one pipe's file.
        if (find_in_use(n)) continue;
        TempFile* t = free_place();
        t->name = temp_name(n);
        EndingSignalsBlocked blocked;
        // O_EXCL: an existing file, or a link under the name even to nowhere, is never opened.
        int fd = ::open(t->name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            t->number = n;
            t->in_use = true;
            t->kept = -1;
            t->status = 0;
            t->on_disk.store(t->name.c_str());
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

void temp_file_keep(uint16_t number, int fd) {
    if (TempFile* t = find_in_use(number)) t->kept = fd;
}

int temp_file_kept(uint16_t number) {
    TempFile* t = find_in_use(number);
    return t ? t->kept : -1;
}

void temp_file_remove(uint16_t number) {
    TempFile* t = find_in_use(number);
    if (!t) return;
    remove_from_disk(t);
    if (t->kept >= 0) ::close(t->kept);
    t->kept = -1;
    t->in_use = false;
}

void temp_file_set_status(uint16_t number, int status) {
    if (TempFile* t = find_in_use(number)) t->status = status;
}

int temp_file_status(uint16_t number) {
    TempFile* t = find_in_use(number);
    return t ? t->status : 0;
}

void temp_files_remove_all() {
    for (TempFile* t = output_state.commands.temp_files.load(); t; t = t->next.load())
        remove_from_disk(t);
}

void temp_files_reset() {
    CommandState& cs = output_state.commands;
    EndingSignalsBlocked blocked;
    TempFile* t = cs.temp_files.load();
    cs.temp_files.store(nullptr);
    while (t) {
        TempFile* next = t->next.load();
        if (t->on_disk.load()) ::unlink(t->name.c_str());
        if (t->in_use && t->kept >= 0) ::close(t->kept);
        delete t;
        t = next;
    }
    for (int i = 0; i < CommandState::ending_signal_count; ++i)
        if (cs.signal_caught[i]) ::sigaction(ending_signals[i], &cs.former_action[i], nullptr);
}
