// The reset of the output layer: its state back to what it is at start-up.
//
// The file table (every stream closed, no command run), the shell and temporary-file naming of
// commands, and the sprintf buffer. Called by main/embed.h after the layers above and before
// the records layer, whose readers the file table's getline entries hold.
// Covered by tests/reset/reset_test.cpp.
#pragma once

void output_reset();
