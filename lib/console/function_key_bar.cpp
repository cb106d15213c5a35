#include "console/function_key_bar.h"

#include "console/number_format.h"

namespace zevra {

namespace {

constexpr int CELL_WIDTH = 9;
constexpr int CELL_COUNT = 8;

// The frame lines of the bar, 79 columns each: a 9-column cell, then a divider, eight times.
std::string frame_line(std::string_view cell_fill, std::string_view divider) {
    std::string line;
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (i > 0) line += divider;
        for (int c = 0; c < CELL_WIDTH; ++c) line += cell_fill;
    }
    return line;
}

// CP437 line characters of the frame.
constexpr std::string_view HORIZONTAL = "\xC4";    // ─
constexpr std::string_view VERTICAL = "\xB3";      // │
constexpr std::string_view TEE_DOWN = "\xC2";      // ┬
constexpr std::string_view TEE_UP = "\xC1";        // ┴

struct LabelLines {
    std::string first;
    std::string second;
};

// A comma splits a label into its two lines; the last comma decides, so a first line may hold a
// comma of its own.
LabelLines split_label(const std::string& label) {
    std::size_t comma = label.rfind(',');
    if (comma != std::string::npos) return {label.substr(0, comma), label.substr(comma + 1)};
    // Too long for one line and no comma to say where: the line breaks at the cell's width.
    if (label.size() > CELL_WIDTH) return {label.substr(0, CELL_WIDTH), label.substr(CELL_WIDTH)};
    return {label, {}};
}

// The whole column is rounded, not the offset: with the cells starting on odd columns a half
// goes to the even column, so "Ventas" stands at 2 in the first cell and at 12 in the second.
int centred_column(int cell_col, std::string_view line) {
    double col = cell_col + (CELL_WIDTH - static_cast<double>(line.size())) / 2;
    return static_cast<int>(round_whole(col));
}

void write_label_line(ConsoleState& s, int row, int cell_col, std::string line) {
    // A line wider than its cell would overwrite the frame: it is cut to the cell.
    if (line.size() > CELL_WIDTH) line.resize(CELL_WIDTH);
    if (line.empty()) return;
    print_styled(s, row, centred_column(cell_col, line), line, print_style::WHITE_ON_RED);
}

}  // namespace

void print_styled(ConsoleState& s, int row, int col, std::string_view text, int style) {
    TextScreen& screen = s.screen();
    if (style == print_style::YELLOW_ON_BLACK)
        screen.set_colors(14, 0);
    else if (style == print_style::WHITE_ON_RED)
        screen.set_colors(15, 4);
    screen.locate(row, col);
    screen.write(text);
    screen.set_colors(7, 0);
}

void draw_function_key_bar(ConsoleState& s, int bar_row, const FunctionKeyLabels& labels) {
    const std::string top = frame_line(HORIZONTAL, TEE_DOWN);
    const std::string inner = frame_line(" ", VERTICAL);
    const std::string bottom = frame_line(HORIZONTAL, TEE_UP);
    print_styled(s, bar_row, 1, top, print_style::YELLOW_ON_BLACK);
    print_styled(s, bar_row + 1, 1, inner, print_style::YELLOW_ON_BLACK);
    print_styled(s, bar_row + 2, 1, inner, print_style::YELLOW_ON_BLACK);
    print_styled(s, bar_row + 3, 1, bottom, print_style::YELLOW_ON_BLACK);

    const std::string blank_cell(CELL_WIDTH, ' ');
    for (int i = 1; i <= CELL_COUNT; ++i) {
        const int c = 1 + 10 * (i - 1);
        print_styled(s, bar_row + 1, c, blank_cell, print_style::WHITE_ON_RED);
        print_styled(s, bar_row + 2, c, blank_cell, print_style::WHITE_ON_RED);
        LabelLines lines = split_label(labels[i - 1]);
        write_label_line(s, bar_row + 1, c, lines.first);
        write_label_line(s, bar_row + 2, c, lines.second);
        const char caption[] = {'F', static_cast<char>('0' + i)};
        print_styled(s, bar_row, c + 3, std::string_view(caption, 2), print_style::YELLOW_ON_BLACK);
    }
    s.screen().set_colors(7, 0);
}

}  // namespace zevra
