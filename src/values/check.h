// Internal checks: conditions that hold by the code's design, written where they must hold.
//
// VOLE_ASSERT(c) states that c holds here. Debug builds (the sanitizer build of the tests is one)
// evaluate it and stop at once when it fails, naming the condition and its place; release builds
// compile it to nothing and never evaluate c, so a check may sit at the entry of a hot inline
// routine. VOLE_CHECKS is 1 where the checks are made: a routine that exists only to check
// (records_check_invariant) is compiled under it. A failed check is a fault of vole, never of the
// program or its input, so it aborts rather than report through the run's ending: the
// sanitizer's report or a core shows the stack of the place that broke the rule.
// Covered by the death test of tests/unit/field_test.cpp.
#pragma once

#ifdef NDEBUG
#define VOLE_CHECKS 0
#define VOLE_ASSERT(c) static_cast<void>(0)
#else
#define VOLE_CHECKS 1
#define VOLE_ASSERT(c) ((c) ? static_cast<void>(0) : vole_check_failed(#c, __FILE__, __LINE__))
#endif

// Writes "vole: bozo: check failed at FILE:LINE: CONDITION" to standard error and aborts.
[[noreturn]] void vole_check_failed(const char* condition, const char* file, int line);
