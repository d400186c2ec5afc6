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

#include "records/input.h"
#include "values/diagnostics.h"

extern char** environ;

namespace {

constexpr int out_pipe_kind = -3;
constexpr int in_pipe_kind = -4;

// The shell: its program path, then its options, one argument each. Set up on the first
// command, so a program that never runs one does not need VOLESHELL.
bool shell_ready = false;
std::vector<std::string> shell_words;
std::vector<char*> shell_argv;  // shell_words, a slot for the command, and the final null

bool prefix_ready = false;
std::string temp_prefix;
uint16_t temp_counter = 0;

bool is_blank_char(char c) {
    return c == ' ' || c == '\t';
}

void set_up_shell() {
    const char* value = std::getenv("VOLESHELL");
    if (!value) {
        report_message(0, "VOLESHELL not set in environment");
        std::exit(1);
    }
    // The program is the text up to the first blank, even when that text is empty; the rest is
    // split at runs of blanks into separate options.
    const char* p = value;
    while (*p && !is_blank_char(*p)) ++p;
    shell_words.assign(1, std::string(value, p));
    while (*p) {
        while (is_blank_char(*p)) ++p;
        const char* word = p;
        while (*p && !is_blank_char(*p)) ++p;
        if (p > word) shell_words.emplace_back(word, p);
    }
    shell_argv.clear();
    for (std::string& w : shell_words) shell_argv.push_back(&w[0]);
    shell_argv.push_back(nullptr);  // the command
    shell_argv.push_back(nullptr);
    shell_ready = true;
}

void set_up_prefix() {
    const char* value = std::getenv("VOLETMPDIR");
    temp_prefix = value ? value : "";
    prefix_ready = true;
}

// Creates the next free temporary file, exclusively and readable only by its owner, so that
// an existing file or a link planted under the name is neither overwritten nor followed. A
// taken name is skipped; every value tried is used up. Returns the descriptor, or -1 with
// errno set; `*number` receives the last number tried.
int create_temp_file(uint16_t* number) {
    for (unsigned tries = 0; tries <= 0xFFFFu; ++tries) {
        uint16_t n = temp_counter++;
        *number = n;
        int fd = ::open(temp_name(n).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

int run_command(const char* command) {
    if (!shell_ready) set_up_shell();
    std::fflush(stderr);
    std::fflush(stdout);
    shell_argv[shell_argv.size() - 2] = const_cast<char*>(command);
    pid_t pid;
    int rc = posix_spawn(&pid, shell_argv[0], nullptr, nullptr, shell_argv.data(), environ);
    shell_argv[shell_argv.size() - 2] = nullptr;
    if (rc != 0) return -1;
    int status;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 256 + WTERMSIG(status);
    return -1;
}

std::string temp_name(uint16_t number) {
    if (!prefix_ready) set_up_prefix();
    char tail[16];
    std::snprintf(tail, sizeof tail, "VOLE%04X.TMP", static_cast<unsigned>(number));
    return temp_prefix + tail;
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
    std::string text = command;
    text += " < ";
    text += name;
    int status = run_command(text.c_str());
    std::remove(name.c_str());
    return status;
}

InputFile* open_input_pipe(const char* command, uint16_t* number) {
    // The shell is set up first: without VOLESHELL the run ends before a file is made.
    if (!shell_ready) set_up_shell();
    int fd = create_temp_file(number);
    std::string name = temp_name(*number);
    if (fd < 0) {
        report_message(errno, "cannot open %s", name.c_str());
        return nullptr;
    }
    ::close(fd);
    // The shell's ">" truncates the file made above, which nobody else could have replaced.
    std::string text = command;
    text += " > ";
    text += name;
    if (run_command(text.c_str()) < 0) {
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
    shell_ready = false;
    shell_words.clear();
    shell_argv.clear();
    prefix_ready = false;
    temp_prefix.clear();
    temp_counter = 0;
}
