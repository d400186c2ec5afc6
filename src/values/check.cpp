// The failure of an internal check; see check.h.
#include "values/check.h"

#include <cstdio>
#include <cstdlib>

void vole_check_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "vole: bozo: check failed at %s:%d: %s\n", file, line, condition);
    std::abort();
}
