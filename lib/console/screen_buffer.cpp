/*
 * Packs each cell of the display into one 16-bit word to save it, and unpacks all the words into a
 * full set of cells that goes back to the screen in a single call.
 */
#include "console/screen_buffer.h"

namespace zevra {

namespace {

// Character 0x41 with attribute 0x07 becomes 0x0741; to_cell is the exact inverse.
std::uint16_t to_word(Cell cell) { return static_cast<std::uint16_t>(cell.ch | (cell.attr << 8)); }

Cell to_cell(std::uint16_t word) {
    return Cell{static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

}  // namespace

void save_text_screen(const TextScreen& screen, int /*copy_mode*/, TextScreenBuffer& buffer) {
    const ScreenCells& cells = screen.cells();
    for (int i = 0; i < SCREEN_CELLS; ++i) buffer.cells[i] = to_word(cells[i]);
}

void restore_text_screen(TextScreen& screen, int /*copy_mode*/, const TextScreenBuffer& buffer) {
    ScreenCells cells;
    for (int i = 0; i < SCREEN_CELLS; ++i) cells[i] = to_cell(buffer.cells[i]);
    screen.restore(cells);
}

}  // namespace zevra
