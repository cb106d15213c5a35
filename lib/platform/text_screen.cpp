/*
 * Keeps the cell grid, colours, cursor and scroll region in memory and passes cell and cursor
 * changes on to an optional output. Text runs from write through put, which calls advance_row for
 * a pending line; the output hears of cells and scrolls as they happen, but of the cursor once,
 * after the whole text. Its calls get the screen itself, so the state is changed before they are
 * made. With a null output the grid works alone.
 */
#include "platform/text_screen.h"

#include "platform/runtime_error.h"

namespace zevra {

TextScreen::TextScreen(ScreenOutput* output) : output_(output) {}

// Sends nothing to the new output: it gets the existing cells as a whole only at the next clear or
// restore. The pointer is not owned.
void TextScreen::attach(ScreenOutput* output) { output_ = output; }

void TextScreen::set_colors(int foreground, int background) {
    foreground_ = foreground & 31;
    background_ = background & 15;
}

void TextScreen::set_foreground(int foreground) { foreground_ = foreground & 31; }
void TextScreen::set_background(int background) { background_ = background & 15; }

// Foreground 20 on background 1 gives 0x94: 4 in the low bits, 1 shifted to 0x10, and 0x80 because
// 20 is a blinking colour.
std::uint8_t TextScreen::attribute() const {
    return static_cast<std::uint8_t>((foreground_ & 15) | ((background_ & 7) << 4) |
                                     (foreground_ >= 16 ? 0x80 : 0));
}

void TextScreen::locate(int row, int col) {
    if (row < 1 || row > SCREEN_ROWS || col < 1 || col > SCREEN_COLS)
        raise_error(errors::ILLEGAL_FUNCTION_CALL,
                    "posición " + std::to_string(row) + "," + std::to_string(col));
    row_ = row;
    col_ = col;
    // Placing the cursor also shows it again after show_cursor(false).
    cursor_visible_ = true;
    notify_cursor();
}

void TextScreen::show_cursor(bool visible) {
    cursor_visible_ = visible;
    notify_cursor();
}

void TextScreen::set_cursor_shape(CursorShape shape) {
    shape_ = shape;
    notify_cursor();
}

void TextScreen::advance_row() {
    col_ = 1;
    // Only the region's last row scrolls. With the default region 1 to 24, a line end on row 25
    // neither scrolls nor moves down: writing goes on at column 1 of the same row.
    if (row_ == scroll_bottom_) {
        // The region moves up one row; its new last row is blanked in the current colours.
        for (int r = scroll_top_; r < scroll_bottom_; ++r)
            for (int c = 0; c < SCREEN_COLS; ++c)
                cells_[(r - 1) * SCREEN_COLS + c] = cells_[r * SCREEN_COLS + c];
        for (int c = 0; c < SCREEN_COLS; ++c)
            cells_[(scroll_bottom_ - 1) * SCREEN_COLS + c] = Cell{' ', attribute()};
        if (output_) output_->scrolled(*this, scroll_top_, scroll_bottom_);
    } else if (row_ < SCREEN_ROWS) {
        ++row_;
    }
}

void TextScreen::put(std::uint8_t ch) {
    if (col_ > SCREEN_COLS) advance_row();  // the pending line of a write that filled column 80
    cells_[(row_ - 1) * SCREEN_COLS + (col_ - 1)] = Cell{ch, attribute()};
    if (output_) output_->cell_written(*this, row_, col_);
    // May leave col_ at 81. The wrap waits for the next character, so a text that just fills the
    // row does not scroll yet, and a line_end after it moves down once, not twice.
    ++col_;
}

void TextScreen::write(std::string_view text) {
    for (char c : text) put(static_cast<std::uint8_t>(c));
    notify_cursor();
}

void TextScreen::line_end() {
    advance_row();
    notify_cursor();
}

void TextScreen::bell() {
    if (output_) output_->bell();
}

void TextScreen::clear() {
    cells_.fill(Cell{' ', attribute()});
    row_ = 1;
    col_ = 1;
    if (output_) output_->repaint(*this);
    notify_cursor();
}

void TextScreen::set_scroll_region(int top, int bottom) {
    if (top < 1 || bottom > SCREEN_ROWS || top > bottom)
        raise_error(errors::ILLEGAL_FUNCTION_CALL, "región de desplazamiento");
    scroll_top_ = top;
    scroll_bottom_ = bottom;
}

void TextScreen::restore(const ScreenCells& cells) {
    cells_ = cells;
    if (output_) output_->repaint(*this);
}

std::string TextScreen::text(int row, int first_col, int last_col) const {
    std::string out;
    for (int c = first_col; c <= last_col; ++c) out.push_back(static_cast<char>(at(row, c).ch));
    return out;
}

void TextScreen::flush() {
    if (output_) output_->flush();
}

void TextScreen::adopt_output_cursor() {
    int row = 0, col = 0;
    if (!output_ || !output_->take_reported_cursor(row, col)) return;
    // An unusable report leaves the cursor where it was, since put indexes the grid by row_ and
    // col_ without a check.
    if (row < 1 || row > SCREEN_ROWS || col < 1 || col > SCREEN_COLS) return;
    row_ = row;
    col_ = col;
    notify_cursor();
}

void TextScreen::notify_cursor() {
    if (output_) output_->cursor_changed(*this);
}

}  // namespace zevra
