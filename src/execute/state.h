// The reset of the execute layer: its state back to what it is at start-up.
//
// The interpreter (stack, calls, exit status), the compiled program's blocks and the listing.
// Called by main/embed.h after the translator's reset and before the built-in routines'.
// Covered by tests/reset/reset_test.cpp.
#pragma once

void execute_reset();
