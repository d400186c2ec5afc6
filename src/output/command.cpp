// Running commands and the command pipes; see command.h.
#include "output/command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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

// A child's status is only there to be had when SIGCHLD is not ignored: vole started with it
// ignored would see every command give -1. Its default action is put back while commands run.
void restore_child_status() {
    CommandState& cs = output_state.commands;
    struct sigaction former {};
    if (::sigaction(SIGCHLD, nullptr, &former) != 0) return;
    bool ignored = !(former.sa_flags & SA_SIGINFO) && former.sa_handler == SIG_IGN;
    if (!ignored && !(former.sa_flags & SA_NOCLDWAIT)) return;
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

// Runs `command` through the shell; when `fd` is not -1 the shell gets it as its descriptor
// `target` (0 or 1). The command text is handed over unchanged, so a list of commands ("a; b")
// or a pipeline reads or writes the temporary file as a whole. A shell that cannot be started
// ends the run (shell_failed).
int run_shell(const char* command, int fd, int target) {
    ensure_shell();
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
    CommandState& cs = output_state.commands;
    std::vector<char*>& argv = cs.shell_argv;
    argv[argv.size() - 2] = const_cast<char*>(command);
    pid_t pid;
    int rc = posix_spawn(&pid, cs.shell_path.c_str(), actions_used, nullptr, argv.data(), environ);
    argv[argv.size() - 2] = nullptr;
    if (actions_used) posix_spawn_file_actions_destroy(actions_used);
    if (rc != 0) shell_failed(rc);
    int status;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 256 + WTERMSIG(status);
    return -1;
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
    run_shell(command, fd, 1);  // what the command wrote is the input, whatever its status
    rewind_temp_file(fd);
    return input_open_descriptor(fd, false);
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
