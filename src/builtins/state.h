// The reset of the built-in routines: their state back to what it is at start-up.
//
// The random generator with its last seed, and gsub's work text. Called by main/embed.h after
// the layers above and before the output layer.
// Covered by tests/reset/reset_test.cpp.
#pragma once

void builtins_reset();
