// The reset of the records layer: its state back to what it is at start-up.
//
// The main input, the field table with its banks and shadows, and the split tables. Called by
// main/embed.h after the layers above (the file table closes its getline readers first) and
// before the layers below.
// Covered by tests/reset/reset_test.cpp.
#pragma once

void records_reset();
