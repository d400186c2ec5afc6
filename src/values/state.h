// The reset of the bottom layer: its state back to what it is at start-up.
//
// Each layer owns its state and gives a reset like this one; main/embed.h calls them from the top
// layer down, so that a layer's reset may still use the layers below it. This one comes last:
// the symbol table's variables and arrays, the special variables' cells, the messages' counts
// and places, the blanks of texts, the end of the run, and the allocator, whose chunks go back
// to the system.
// Covered by tests/reset/reset_test.cpp.
#pragma once

void values_reset();
