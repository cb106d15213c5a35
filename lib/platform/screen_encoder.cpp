#include "platform/screen_encoder.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"

namespace zevra {

namespace {

// The PC's colour numbers in the order of the ANSI palette: PC 1 is blue, ANSI 1 is red.
constexpr int PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const std::array<std::string, 256>& glyphs() {
    static const auto table = [] {
        std::array<std::string, 256> t;
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = cp437_to_utf8(static_cast<std::uint8_t>(i));
        return t;
    }();
    return table;
}

const char* shape_sequence(CursorShape shape, bool console) {
    if (console) return shape == CursorShape::underline ? "\x1b[?2c" : "\x1b[?6c";
    return shape == CursorShape::underline ? "\x1b[3 q" : "\x1b[1 q";
}

std::size_t index_of(int row, int col) { return static_cast<std::size_t>((row - 1) * SCREEN_COLS + (col - 1)); }

}  // namespace

void ScreenEncoder::cell(int row, int col, Cell cell) {
    auto i = index_of(row, col);
    want_[i] = cell;
    dirty_[i] = true;
    any_dirty_ = true;
}

void ScreenEncoder::scrolled(const ScreenCells& cells, int top, int bottom) {
    // The cells written before go out first, where they were written, and the known cells of
    // the region move up with the terminal's.
    render_changes();
    for (int r = top; r < bottom; ++r)
        for (int c = 1; c <= SCREEN_COLS; ++c) {
            auto to = index_of(r, c);
            shown_[to] = shown_[to + SCREEN_COLS];
        }
    for (int c = 1; c <= SCREEN_COLS; ++c) shown_[index_of(bottom, c)] = UNKNOWN;
    char seq[80];
    // Margins, index on the last row of the region, margins back to the whole screen.
    int n = std::snprintf(seq, sizeof seq, "\x1b[%d;%dr\x1b[%d;1H\x1b" "D\x1b[r", top, bottom, bottom);
    buffer_.append(seq, static_cast<std::size_t>(n));
    at_row_ = at_col_ = 0;  // DECSTBM homes the cursor
    // The new last row is blank in the screen's current colours, which the terminal's own
    // blank may not be.
    for (int c = 1; c <= SCREEN_COLS; ++c) cell(bottom, c, cells[index_of(bottom, c)]);
}

void ScreenEncoder::repaint(const ScreenCells& cells) {
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        for (int c = 1; c <= SCREEN_COLS; ++c) cell(r, c, cells[index_of(r, c)]);
}

void ScreenEncoder::redraw_all(const ScreenCells& cells) {
    buffer_.append("\x1b[?7l");
    at_row_ = at_col_ = 0;
    shown_.fill(UNKNOWN);
    repaint(cells);
    cursor_dirty_ = true;
}

void ScreenEncoder::cursor(int row, int col, bool visible, CursorShape shape) {
    want_row_ = row;
    want_col_ = std::min(col, SCREEN_COLS);
    want_visible_ = visible;
    want_shape_ = shape;
    cursor_dirty_ = true;
}

void ScreenEncoder::forget_shown() {
    at_row_ = at_col_ = 0;
    emitted_attr_ = emitted_visible_ = emitted_shape_ = -1;
    shown_.fill(UNKNOWN);
}

std::string ScreenEncoder::take_frame() {
    render_changes();
    bool visibility_sent = sync_cursor();
    std::string out;
    out.swap(buffer_);
    // A visible cursor would be seen running over the cells being drawn. When the frame
    // already ends by showing it, it is not shown twice.
    if (drawn_ && !out.empty() && emitted_visible_ != 0) {
        out.insert(0, "\x1b[?25l");
        if (emitted_visible_ == 1 && !visibility_sent) out.append("\x1b[?25h");
    }
    drawn_ = false;
    return out;
}

void ScreenEncoder::drop_pending() {
    buffer_.clear();
    dirty_.fill(false);
    any_dirty_ = false;
}

void ScreenEncoder::render_changes() {
    if (!any_dirty_) return;
    any_dirty_ = false;
    for (std::size_t i = 0; i < SCREEN_CELLS; ++i) {
        if (!dirty_[i]) continue;
        dirty_[i] = false;
        std::uint32_t v = packed(want_[i]);
        if (shown_[i] == v) continue;
        shown_[i] = v;
        int row = static_cast<int>(i) / SCREEN_COLS + 1, col = static_cast<int>(i) % SCREEN_COLS + 1;
        move_to(row, col);
        set_attr(want_[i].attr);
        buffer_.append(glyphs()[want_[i].ch]);
        // Line wrap is off, so the last column keeps the cursor on it; 81 stands for "not
        // where the next cell goes".
        at_col_ = col + 1;
        drawn_ = true;
        cursor_dirty_ = true;
    }
}

void ScreenEncoder::move_to(int row, int col) {
    if (row == at_row_ && col == at_col_) return;
    char seq[40];
    int n = std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", row, col);
    buffer_.append(seq, static_cast<std::size_t>(n));
    at_row_ = row;
    at_col_ = col;
}

void ScreenEncoder::set_attr(int attr) {
    if (attr == emitted_attr_) return;
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    int fg_code = fg < 8 ? 30 + PC_TO_ANSI[fg] : 90 + PC_TO_ANSI[fg - 8];
    char seq[40];
    int n = std::snprintf(seq, sizeof seq, "\x1b[0;%d;%d%sm", fg_code, 40 + PC_TO_ANSI[bg], (attr & 0x80) ? ";5" : "");
    buffer_.append(seq, static_cast<std::size_t>(n));
    emitted_attr_ = attr;
}

bool ScreenEncoder::sync_cursor() {
    if (!cursor_dirty_) return false;
    cursor_dirty_ = false;
    move_to(want_row_, want_col_);
    if (emitted_shape_ != static_cast<int>(want_shape_)) {
        buffer_.append(shape_sequence(want_shape_, console_));
        emitted_shape_ = static_cast<int>(want_shape_);
    }
    if (emitted_visible_ != static_cast<int>(want_visible_)) {
        buffer_.append(want_visible_ ? "\x1b[?25h" : "\x1b[?25l");
        emitted_visible_ = want_visible_;
        return true;
    }
    return false;
}

}  // namespace zevra
