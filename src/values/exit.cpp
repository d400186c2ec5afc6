// The end of the run; see exit.h.
#include "values/exit.h"

#include <cstdlib>

bool execution_started = false;

namespace {

void (*registered_close_down)() = nullptr;

}  // namespace

void set_close_down(void (*close_down)()) {
    registered_close_down = close_down;
}

void exit_program(int status) {
    if (registered_close_down) registered_close_down();
    std::exit(status);
}
