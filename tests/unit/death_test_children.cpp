// The child process of a death test ends the way a run ends vole, by exit() with everything
// the run held still in place: the leak checker looks only at the test binary's own process,
// where each test gives back what it made.
#include <gtest/gtest.h>

extern "C" int __lsan_is_turned_off() {
    return testing::internal::InDeathTestChild() ? 1 : 0;
}
