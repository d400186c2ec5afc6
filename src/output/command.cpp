// Running commands and the command pipes; see command.h.
#include "output/command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "output/state.h"
#include "output/temp_files.h"
#include "records/input.h"
#include "values/diagnostics.h"
#include "values/exit.h"

extern char** environ;

namespace {

constexpr int out_pipe_kind = -3;
constexpr int in_pipe_kind = -4;

bool is_blank_char(char c) {
    return c == ' ' || c == '\t';
}

// The shell cannot be started: said once, with the reason, and the run ends with status 1.
// Nothing that was meant for a command stays behind on disk, and the close-down that follows
// runs no command (finish_output_pipe sees shell_failed).
[[noreturn]] void shell_failed(int err) {
    CommandState& cs = output_state.commands;
    cs.shell_failed = true;
    temp_files_remove_all();
    report_message(err, "cannot run command interpreter \"%s\"", cs.shell_words[0].c_str());
    exit_program(1);
}

// 0 when `path` is an executable regular file, else the reason it cannot be run.
int runnable(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EACCES;
    if (::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

// Finds the shell's program as a shell finds a command: a name with a "/" is the path itself;
// any other name is tried in each directory of PATH in turn, an empty entry meaning the
// current directory, and the system's default path when PATH is not set. Only an executable
// regular file counts. Returns 0 with the path in *found, or the reason: ENOENT, or EACCES
// when a file of that name was there but cannot be run.
int find_program(const std::string& name, std::string* found) {
    if (name.empty()) return ENOENT;
    if (name.find('/') != std::string::npos) {
        *found = name;
        return runnable(name);
    }
    std::string path;
    if (const char* value = std::getenv("PATH")) {
        path = value;
    } else {
        std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
        if (size > 0) {
            path.resize(size);  // with the terminating zero, which is then dropped
            ::confstr(_CS_PATH, &path[0], size);
            path.resize(size - 1);
        }
    }
    int reason = ENOENT;
    std::size_t from = 0;
    for (;;) {
        std::size_t colon = path.find(':', from);
        std::size_t end = colon == std::string::npos ? path.size() : colon;
        std::string candidate = end == from ? std::string(".") : path.substr(from, end - from);
        candidate += '/';
        candidate += name;
        int r = runnable(candidate);
        if (r == 0) {
            *found = candidate;
            return 0;
        }
        if (r == EACCES) reason = EACCES;
        if (colon == std::string::npos) return reason;
        from = colon + 1;
    }
}

// Whether the action `a` ignores its signal.
bool ignores(const struct sigaction& a) {
    return !(a.sa_flags & SA_SIGINFO) && a.sa_handler == SIG_IGN;
}

// A child's status is only there to be had when SIGCHLD is not ignored: vole started with it
// ignored would see every command give -1. Its default action is put back while commands run.
void restore_child_status() {
    CommandState& cs = output_state.commands;
    struct sigaction former {};
    if (::sigaction(SIGCHLD, nullptr, &former) != 0) return;
    if (!ignores(former) && !(former.sa_flags & SA_NOCLDWAIT)) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGCHLD, &action, nullptr) == 0) {
        cs.former_child_action = former;
        cs.child_status_restored = true;
    }
}

// Reads VOLESHELL and finds its program, before any temporary file is made, so that a shell
// that is missing or cannot be found ends the run with nothing left behind.
void set_up_shell() {
    // Without VOLESHELL, commands go to the POSIX shell, as system() and popen() would.
    const char* value = std::getenv("VOLESHELL");
    if (!value) value = "/bin/sh -c";
    // The program is the text up to the first blank, even when that text is empty; the rest is
    // split at runs of blanks into separate options.
    CommandState& cs = output_state.commands;
    const char* p = value;
    while (*p && !is_blank_char(*p)) ++p;
    cs.shell_words.assign(1, std::string(value, p));
    while (*p) {
        while (is_blank_char(*p)) ++p;
        const char* word = p;
        while (*p && !is_blank_char(*p)) ++p;
        if (p > word) cs.shell_words.emplace_back(word, p);
    }
    cs.shell_argv.clear();
    for (std::string& w : cs.shell_words) cs.shell_argv.push_back(&w[0]);
    cs.shell_argv.push_back(nullptr);  // the command
    cs.shell_argv.push_back(nullptr);
    cs.shell_ready = true;
    int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    cs.own_group = tty < 0;
    if (tty >= 0) ::close(tty);
    if (int reason = find_program(cs.shell_words[0], &cs.shell_path)) shell_failed(reason);
    restore_child_status();
}

void ensure_shell() {
    if (!output_state.commands.shell_ready) set_up_shell();
}

void set_up_prefix() {
    // VOLETMPDIR is a plain prefix, used as it is. Without it the files go to the temporary
    // directory (TMPDIR, else /tmp), never the working directory, where a command reading it
    // would see them and a directory without write access would break every pipe.
    std::string& prefix = output_state.commands.temp_prefix;
    if (const char* value = std::getenv("VOLETMPDIR")) {
        prefix = value;
    } else {
        const char* dir = std::getenv("TMPDIR");
        prefix = dir && *dir ? dir : "/tmp";
        if (prefix.back() != '/') prefix += '/';
    }
    output_state.commands.prefix_ready = true;
}

// SIGINT and SIGQUIT ignored while a command runs, as the C library's system() does: an
// interrupt or a quit typed at the terminal reaches the command, which decides what to do with
// it, and not vole. Their actions are put back when the command has ended.
class KeyboardSignalsIgnored {
   public:
    KeyboardSignalsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigemptyset(&for_command_);
        for (int i = 0; i < 2; ++i) {
            changed_[i] = ::sigaction(signals_[i], &ignore, &former_[i]) == 0;
            // A signal vole was started ignoring stays ignored in the command too (exec keeps
            // an ignored signal ignored); any other goes back to its default there.
            if (!(changed_[i] && ignores(former_[i]))) sigaddset(&for_command_, signals_[i]);
        }
    }
    ~KeyboardSignalsIgnored() {
        for (int i = 0; i < 2; ++i)
            if (changed_[i]) ::sigaction(signals_[i], &former_[i], nullptr);
    }
    KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
    KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;
    // The signals the command gets at their default action.
    const sigset_t& for_command() const { return for_command_; }

   private:
    static constexpr int signals_[2] = {SIGINT, SIGQUIT};
    struct sigaction former_[2]{};
    bool changed_[2] = {};
    sigset_t for_command_;
};

// Starts the shell for `command` and returns its process id, or the reason it could not be
// started as a negative number. The ending signals are held back until the process id is
// known to their handler, which then ends this command before vole (the command itself starts
// with vole's own mask). Without a controlling terminal the shell leads a process group of its
// own, so that the handler ends every process of the command, not only the shell (which does
// not pass a signal on to the commands it waits for). With one, the command stays in vole's
// group, where job control and the keys of the terminal reach it as they reach vole.
pid_t start_shell(const char* command, posix_spawn_file_actions_t* actions,
                  const KeyboardSignalsIgnored& keyboard) {
    EndingSignalsBlocked blocked;
    posix_spawnattr_t attr;
    int rc = posix_spawnattr_init(&attr);
    if (rc != 0) return -rc;
    posix_spawnattr_setsigmask(&attr, &blocked.former());
    posix_spawnattr_setsigdefault(&attr, &keyboard.for_command());
    CommandState& cs = output_state.commands;
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (cs.own_group) {
        posix_spawnattr_setpgroup(&attr, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr, flags);
    std::vector<char*>& argv = cs.shell_argv;
    argv[argv.size() - 2] = const_cast<char*>(command);
    pid_t pid;
    rc = posix_spawn(&pid, cs.shell_path.c_str(), actions, &attr, argv.data(), environ);
    argv[argv.size() - 2] = nullptr;
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return -rc;
    cs.running.store(cs.own_group ? -pid : pid);
    return pid;
}

// Waits for the command `pid` to end and returns its status as run_command does. The process
// is only reaped once the handler of the ending signals can no longer see its id, so that the
// handler never signals a process that has taken the id over.
int wait_for_command(pid_t pid) {
    siginfo_t info;
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0)
        if (errno != EINTR) break;
    EndingSignalsBlocked blocked;
    output_state.commands.running.store(0);
    int status;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 256 + WTERMSIG(status);
    return -1;
}

// Runs `command` through the shell; when `fd` is not -1 the shell gets it as its descriptor
// `target` (0 or 1). The command text is handed over unchanged, so a list of commands ("a; b")
// or a pipeline reads or writes the temporary file as a whole. A shell that cannot be started
// ends the run (shell_failed).
int run_shell(const char* command, int fd, int target) {
    ensure_shell();
    catch_ending_signals();
    std::fflush(stderr);
    std::fflush(stdout);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_t* actions_used = nullptr;
    if (fd >= 0) {
        int rc = posix_spawn_file_actions_init(&actions);
        if (rc != 0) shell_failed(rc);
        actions_used = &actions;
        // A descriptor already in its place is not moved by dup2, so it must not be closed by
        // the exec either (this happens when vole runs with standard input or output closed).
        if (fd == target)
            ::fcntl(fd, F_SETFD, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, fd, target);
    }
    pid_t pid;
    int status = -1;
    {
        KeyboardSignalsIgnored keyboard;
        pid = start_shell(command, actions_used, keyboard);
        if (pid > 0) status = wait_for_command(pid);
    }
    if (actions_used) posix_spawn_file_actions_destroy(actions_used);
    if (pid <= 0) shell_failed(static_cast<int>(-pid));
    return status;
}

// Whether a command that failed (`status`, not 0) may have lost output that its temporary file
// `fd` could not take: it was ended by exceeding the file size limit (or a command the shell
// ran was: the shell then exits with 128 plus the signal number), or the file cannot grow
// by one more block of its file system now (the file system is full, a quota is used up, or
// vole's own file size limit, which the command shares, is reached). Returns the reason, or 0
// when nothing tells that output was lost: a command may fail for reasons of its own (grep
// finding nothing), and its status is then what close gives.
int lost_output(int fd, int status) {
    if (status == 256 + SIGXFSZ || status == 128 + SIGXFSZ) return EFBIG;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < 0) return 0;
    // A whole block past the end needs a block of its own, wherever the end falls in the last.
    std::size_t block = 4096;
    if (st.st_blksize >= 512 && st.st_blksize <= (1 << 20))
        block = static_cast<std::size_t>(st.st_blksize);
    auto end = static_cast<uint64_t>(st.st_size);
    struct rlimit limit;
    // Checked before writing: a write past the limit would raise SIGXFSZ in vole.
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        (limit.rlim_cur < block || end > limit.rlim_cur - block))
        return EFBIG;
    std::vector<char> zeros(block, 0);
    int reason = 0;
    std::size_t written = 0;
    while (written < block) {
        ssize_t n = ::pwrite(fd, zeros.data() + written, block - written,
                             static_cast<off_t>(end + written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reason = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::ftruncate(fd, st.st_size) != 0)
        report_internal_error("temporary file cannot be cut back");
    return reason;
}

// The temporary file back at its start, for its command or for getline.
void rewind_temp_file(int fd) {
    if (::lseek(fd, 0, SEEK_SET) != 0) report_internal_error("temporary file cannot be rewound");
}

}  // namespace

int run_command(const char* command) {
    return run_shell(command, -1, 0);
}

std::string temp_name(uint16_t number) {
    if (!output_state.commands.prefix_ready) set_up_prefix();
    char tail[16];
    std::snprintf(tail, sizeof tail, "VOLE%04X.TMP", static_cast<unsigned>(number));
    return output_state.commands.temp_prefix + tail;
}

std::FILE* open_output_pipe(uint16_t* number) {
    ensure_shell();
    int fd = temp_file_create(number);
    if (fd < 0) return nullptr;
    // The stream writes through a copy of the descriptor, so that closing it leaves the file
    // open for the command: it is never looked up by its name again.
    temp_file_keep(*number, fd);
    int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // Text and binary mode are the same here, so BINMODE changes nothing for this stream.
    std::FILE* f = copy >= 0 ? ::fdopen(copy, "w") : nullptr;
    if (!f) {
        int saved = errno;
        if (copy >= 0) ::close(copy);
        temp_file_remove(*number);
        errno = saved;
    }
    return f;
}

int finish_output_pipe(const char* command, uint16_t number) {
    int status = -1;
    // After the shell failed, what is left of the pipes is only removed.
    if (!output_state.commands.shell_failed) {
        int fd = temp_file_kept(number);
        if (fd < 0) report_internal_error("no temporary file in finish_output_pipe");
        rewind_temp_file(fd);
        status = run_shell(command, fd, 0);
    }
    temp_file_remove(number);
    return status;
}

InputFile* open_input_pipe(const char* command, uint16_t* number) {
    ensure_shell();
    int fd = temp_file_create(number);
    if (fd < 0) {
        report_message(errno, "cannot open %s", temp_name(*number).c_str());
        return nullptr;
    }
    int status = run_shell(command, fd, 1);
    temp_file_set_status(*number, status);
    // What the command wrote is its input, whatever its status, unless the file could not take
    // it all: then none of it passes for the command's output.
    if (int reason = status != 0 ? lost_output(fd, status) : 0) {
        temp_file_remove(*number);
        report_message(reason, "read error on command \"%s\"", command);
        exit_program(1);
    }
    rewind_temp_file(fd);
    return input_open_descriptor(fd, false);
}

int finish_input_pipe(uint16_t number) {
    int status = temp_file_status(number);
    temp_file_remove(number);
    return status;
}

void remove_temp_file(uint16_t number) {
    temp_file_remove(number);
}

void* open_pipe(const char* command, int kind, uint16_t* number) {
    if (kind == out_pipe_kind) return open_output_pipe(number);
    if (kind == in_pipe_kind) return open_input_pipe(command, number);
    report_internal_error("kind in open_pipe");
}

void reset_command_state() {
    CommandState& cs = output_state.commands;
    temp_files_reset();
    if (cs.child_status_restored) ::sigaction(SIGCHLD, &cs.former_child_action, nullptr);
    OutputState::restart(cs);
}
