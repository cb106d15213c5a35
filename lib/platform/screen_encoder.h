#pragma once
// Turns what a program does to the text screen into the bytes a Linux terminal needs to show
// it: UTF-8 glyphs of the CP437 cells, SGR colours, cursor moves, and only the cells written
// that the terminal does not already show. It does no I/O and reads no clock, so what it sends
// can be checked byte for byte; the terminal decides when a frame goes out.
//
// A cell the terminal may show otherwise (at start, after a child, after a resize) is unknown:
// written, it goes out whatever it holds; not written, it is left as the program before left it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace zevra {

class ScreenEncoder {
public:
    // The Linux console sets the cursor size with its own sequence instead of DECSCUSR.
    explicit ScreenEncoder(bool linux_console) : console_(linux_console) {}

    // Cell row, col (1-based) now holds `cell`.
    void cell(int row, int col, Cell cell);
    // Rows top..bottom moved up by one in `cells`; the terminal's own scroll moves what it
    // shows.
    void scrolled(const ScreenCells& cells, int top, int bottom);
    // Every cell of `cells` written again.
    void repaint(const ScreenCells& cells);
    // All 2000 cells again over a terminal whose contents and cursor position are not known.
    void redraw_all(const ScreenCells& cells);
    // Where the cursor should be once the frame is shown; a column of 81 shows it on 80.
    void cursor(int row, int col, bool visible, CursorShape shape);
    // The cursor is sent again at the next frame, wherever the terminal left it.
    void resend_cursor() { cursor_dirty_ = true; }
    void bell() { buffer_.push_back('\a'); }
    // Bytes of the terminal's own (modes, resets) to go out in order with the cells.
    void append(std::string_view bytes) { buffer_.append(bytes); }
    // The terminal's state is whatever someone else left: nothing shown is known any more.
    void forget_shown();

    // True while something is waiting for the next frame.
    bool pending() const { return !buffer_.empty() || any_dirty_; }
    // The next frame: everything pending, in screen order, then the cursor.
    std::string take_frame();
    // Everything pending is dropped unsent.
    void drop_pending();

private:
    void render_changes();
    // True when the frame now ends with the cursor's visibility.
    bool sync_cursor();
    void move_to(int row, int col);
    void set_attr(int attr);

    static constexpr std::uint32_t UNKNOWN = 0x10000;
    static std::uint32_t packed(Cell c) {
        return static_cast<std::uint32_t>(c.ch) | (static_cast<std::uint32_t>(c.attr) << 8);
    }

    bool console_;
    std::string buffer_;
    // The cells as the program wrote them, and as the terminal is known to show them.
    std::array<Cell, SCREEN_CELLS> want_{};
    std::array<std::uint32_t, SCREEN_CELLS> shown_ = [] {
        std::array<std::uint32_t, SCREEN_CELLS> a;
        a.fill(UNKNOWN);
        return a;
    }();
    std::array<bool, SCREEN_CELLS> dirty_{};
    bool any_dirty_ = false;

    // What the terminal was last told; 0 / -1 = not known.
    int at_row_ = 0, at_col_ = 0;
    int emitted_attr_ = -1;
    int emitted_visible_ = -1;
    int emitted_shape_ = -1;
    bool drawn_ = false;  // glyphs in the frame: the cursor is hidden while they are drawn

    bool cursor_dirty_ = false;
    int want_row_ = 1, want_col_ = 1;
    bool want_visible_ = true;
    CursorShape want_shape_ = CursorShape::underline;
};

}  // namespace zevra
