// The end of the run; see exit.h.
#include "values/exit.h"

#include <cstdlib>

bool execution_started = false;

namespace {

void (*registered_close_down)() = nullptr;
void (*registered_run_end)(int status) = nullptr;

}  // namespace

void set_close_down(void (*close_down)()) {
    registered_close_down = close_down;
}

void set_run_end(void (*end_run)(int status)) {
    registered_run_end = end_run;
}

void exit_program(int status) {
    if (registered_close_down) registered_close_down();
    exit_at_once(status);
}

void exit_at_once(int status) {
    if (registered_run_end) registered_run_end(status);
    std::exit(status);
}

void exit_reset() {
    execution_started = false;
    registered_close_down = nullptr;
    registered_run_end = nullptr;
}
