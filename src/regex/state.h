// The reset of the regular-expression layer: its state back to what it is at start-up.
//
// The machines of the regex cache with their class sets, the replacement prototypes, the
// matcher's stack of alternatives and the last compile error are given back or forgotten. The
// caller (main/embed.h) resets the layers above first: nothing may still hold a machine.
// Covered by tests/reset/reset_test.cpp.
#pragma once

void regex_reset();
