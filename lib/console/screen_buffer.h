#pragma once
// A saved copy of the whole text display, so that a program can draw a pop-up over its screen,
// or lend the screen to another program, and put the screen back exactly as it was without
// redrawing it.
#include <array>
#include <cstdint>

#include "platform/text_screen.h"

namespace zevra {

// The 2000 cells in display order (row 1 columns 1-80, then row 2, ...), each in the display's
// own cell format: the CP437 character in the low byte, the attribute in the high byte. One per
// program for its whole run; a buffer never saved into holds zeros, so restoring it gives a
// black, empty screen.
struct TextScreenBuffer {
    std::array<std::uint16_t, SCREEN_CELLS> cells{};
};

// The mode every caller passes. Any other mode asked the old colour display to wait for a
// retrace before each cell, against snow; a terminal has no retrace, so every mode copies at
// once, and the parameter stays only so that callers keep saying what they ask for.
constexpr int COPY_WITHOUT_RETRACE_WAIT = 1;

// Neither routine looks at or changes the cursor or the current colours: after a restore the
// caller places the cursor and sets the colours it needs. Saves do not nest; a second save
// replaces the first copy.
void save_text_screen(const TextScreen& screen, int copy_mode, TextScreenBuffer& buffer);
// Puts the copy back into all 2000 cells and repaints the whole terminal from them.
void restore_text_screen(TextScreen& screen, int copy_mode, const TextScreenBuffer& buffer);

}  // namespace zevra
