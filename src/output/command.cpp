// Running commands and the command pipes; see command.h.
#include "output/command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "output/state.h"
#include "records/input.h"
#include "values/diagnostics.h"

extern char** environ;

namespace {

constexpr int out_pipe_kind = -3;
constexpr int in_pipe_kind = -4;

bool is_blank_char(char c) {
    return c == ' ' || c == '\t';
}

void set_up_shell() {
    const char* value = std::getenv("VOLESHELL");
    if (!value) report_fatal_at_once(0, "VOLESHELL not set in environment");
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
}

void set_up_prefix() {
    const char* value = std::getenv("VOLETMPDIR");
    output_state.commands.temp_prefix = value ? value : "";
    output_state.commands.prefix_ready = true;
}

// Creates the next free temporary file, exclusively and readable only by its owner, so that
// an existing file or a link planted under the name is neither overwritten nor followed. A
// taken name is skipped; every value tried is used up. Returns the descriptor, or -1 with
// errno set; `*number` receives the last number tried.
int create_temp_file(uint16_t* number) {
    for (unsigned tries = 0; tries <= 0xFFFFu; ++tries) {
        uint16_t n = output_state.commands.temp_counter++;
        *number = n;
        int fd = ::open(temp_name(n).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

namespace {

// Runs `command` through the shell; when `fd` is not -1 the shell gets it as its descriptor
// `target` (0 or 1). The command text is handed over unchanged, so a list of commands ("a; b")
// or a pipeline reads or writes the temporary file as a whole.
int run_shell(const char* command, int fd, int target) {
    if (!output_state.commands.shell_ready) set_up_shell();
    std::fflush(stderr);
    std::fflush(stdout);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_t* actions_used = nullptr;
    if (fd >= 0) {
        if (posix_spawn_file_actions_init(&actions) != 0) return -1;
        actions_used = &actions;
        // A descriptor already in its place is not moved by dup2, so it must not be closed by
        // the exec either (this happens when vole runs with standard input or output closed).
        if (fd == target)
            ::fcntl(fd, F_SETFD, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, fd, target);
    }
    std::vector<char*>& argv = output_state.commands.shell_argv;
    argv[argv.size() - 2] = const_cast<char*>(command);
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], actions_used, nullptr, argv.data(), environ);
    argv[argv.size() - 2] = nullptr;
    if (actions_used) posix_spawn_file_actions_destroy(actions_used);
    if (rc != 0) return -1;
    int status;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 256 + WTERMSIG(status);
    return -1;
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
    int fd = create_temp_file(number);
    if (fd < 0) return nullptr;
    // Text and binary mode are the same here, so BINMODE changes nothing for this stream.
    std::FILE* f = ::fdopen(fd, "w");
    if (!f) {
        int saved = errno;
        ::close(fd);
        std::remove(temp_name(*number).c_str());
        errno = saved;
    }
    return f;
}

int finish_output_pipe(const char* command, uint16_t number) {
    std::string name = temp_name(number);
    int status;
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // The collected file went away (or descriptors ran out): the command is not run on
        // some other input.
        report_message(errno, "cannot open %s", name.c_str());
        status = -1;
    } else {
        status = run_shell(command, fd, 0);
        ::close(fd);
    }
    std::remove(name.c_str());
    return status;
}

InputFile* open_input_pipe(const char* command, uint16_t* number) {
    // The shell is set up first: without VOLESHELL the run ends before a file is made.
    if (!output_state.commands.shell_ready) set_up_shell();
    int fd = create_temp_file(number);
    std::string name = temp_name(*number);
    if (fd < 0) {
        report_message(errno, "cannot open %s", name.c_str());
        return nullptr;
    }
    int status = run_shell(command, fd, 1);
    ::close(fd);
    if (status < 0) {
        // A shell that does not start leaves no output file: opening it below then fails with
        // the reason, as for any input that cannot be opened.
        std::remove(name.c_str());
    }
    return input_open(name.c_str(), false);
}

void remove_temp_file(uint16_t number) {
    std::remove(temp_name(number).c_str());
}

void* open_pipe(const char* command, int kind, uint16_t* number) {
    if (kind == out_pipe_kind) return open_output_pipe(number);
    if (kind == in_pipe_kind) return open_input_pipe(command, number);
    report_internal_error("kind in open_pipe");
}

void reset_command_state() {
    OutputState::restart(output_state.commands);
}
