// Programs run in the caller's process; see embed.h.
//
// The run ends by throwing RunEnded from the run end that values/exit.h lets a harness register,
// caught in vole_run. A throw, unlike a longjmp, runs the destructors of the C++ objects on the
// way (the std::vector and std::string locals of the translator and the command routines), so
// no frame is skipped over with something still to release. The interpreter, built for this
// use, gives back what its stack holds as the throw passes (a cleanup in each activation, not
// a catch: execute/interp.cpp); nothing between the run end and vole_run catches every
// exception, and no function on the way is noexcept.
#include "main/embed.h"

#include <cstdio>

#include "builtins/state.h"
#include "execute/state.h"
#include "main/startup.h"
#include "main/state.h"
#include "output/state.h"
#include "records/state.h"
#include "regex/state.h"
#include "translate/parse.h"
#include "values/exit.h"
#include "values/state.h"

namespace {

struct RunEnded {
    int status;
};

[[noreturn]] void end_run(int status) {
    throw RunEnded{status};
}

}  // namespace

int vole_run(int argc, char** argv) {
    return vole_run_checked(argc, argv, nullptr);
}

int vole_run_checked(int argc, char** argv, bool (*accept)()) {
    int status;
    try {
        set_run_end(end_run);
        startup_state.accept_program = accept;
        status = vole_main(argc, argv);
    } catch (const RunEnded& ended) {
        status = ended.status;
    }
    set_run_end(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}

void reset_all() {
    startup_reset();
    translation_reset();
    execute_reset();
    builtins_reset();
    output_reset();
    records_reset();
    regex_reset();
    values_reset();
}
