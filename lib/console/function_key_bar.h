#pragma once
// The bar of eight labelled function-key cells at the foot of the main menu, and the
// colour-and-write it is drawn with.
#include <array>
#include <string>
#include <string_view>

#include "console/console_state.h"

namespace zevra {

namespace print_style {
constexpr int YELLOW_ON_BLACK = 1;
constexpr int WHITE_ON_RED = 2;
// Any other value writes in the colours already current.
}  // namespace print_style

// Sets the colours of the print style, writes the CP437 text at (row, col) without ending the
// line, then leaves 7 on 0.
void print_styled(ConsoleState& s, int row, int col, std::string_view text, int style);

// The eight labels, F1 first, in CP437. A comma separates a cell's first line from its second:
// "Ventas,x Mesero".
using FunctionKeyLabels = std::array<std::string, 8>;

// Rows bar_row to bar_row + 3, columns 1 to 79: a yellow frame of eight 9-column cells, each
// cell's label centred in bright white on red on its two inner rows, and "F1".."F8" over the
// top line of the frame. The colours left are 7 on 0.
void draw_function_key_bar(ConsoleState& s, int bar_row, const FunctionKeyLabels& labels);

}  // namespace zevra
