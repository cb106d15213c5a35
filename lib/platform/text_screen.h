#pragma once
// The PC's text display: 80 x 25 cells of CP437 character and attribute, the cursor, and the
// scrolling region. Every write changes the cells and is passed on to the output (the terminal
// renderer, or nothing for the headless screen of the tests), so a program draws over whatever
// the previous one left, as on the old machine.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zevra {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_CELLS = SCREEN_ROWS * SCREEN_COLS;

struct Cell {
    std::uint8_t ch = ' ';
    // bits 0-3 foreground, 4-6 background, 7 blink
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
    int foreground() const { return attr & 0x0F; }
    int background() const { return (attr >> 4) & 0x07; }
    bool blink() const { return (attr & 0x80) != 0; }
};

using ScreenCells = std::array<Cell, SCREEN_CELLS>;

enum class CursorShape { underline, block };

class TextScreen;

// Receives every change of the screen. The terminal renderer implements it; all positions are
// 1-based rows and columns.
class ScreenOutput {
public:
    virtual ~ScreenOutput() = default;
    virtual void cell_written(const TextScreen& screen, int row, int col) = 0;
    // Rows top..bottom moved up by one; the new bottom row is blank.
    virtual void scrolled(const TextScreen& screen, int top, int bottom) = 0;
    virtual void repaint(const TextScreen& screen) = 0;
    virtual void cursor_changed(const TextScreen& screen) = 0;
    virtual void bell() = 0;
    virtual void flush() = 0;
    // Where the display's cursor really is, when something other than this program moved it
    // (a child program that wrote to the terminal); false when that is not known.
    virtual bool take_reported_cursor(int& /*row*/, int& /*col*/) { return false; }
};

class TextScreen {
public:
    explicit TextScreen(ScreenOutput* output = nullptr);

    void attach(ScreenOutput* output);

    // Palette numbers: foreground 0-15, 16-31 the same blinking; background 0-7, 8-15 shown
    // as n - 8. Only what is written afterwards takes the colours.
    void set_colors(int foreground, int background);
    void set_foreground(int foreground);
    void set_background(int background);
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    std::uint8_t attribute() const;

    // Cursor to row, column (1-based). Outside the screen: run-time error 5.
    void locate(int row, int col);
    int cursor_row() const { return row_; }
    // 81 after a write that filled column 80 and left the line pending.
    int cursor_col() const { return col_; }
    void show_cursor(bool visible);
    bool cursor_visible() const { return cursor_visible_; }
    void set_cursor_shape(CursorShape shape);
    CursorShape cursor_shape() const { return shape_; }

    // Writes the bytes as characters at the cursor; every byte is a glyph, none is a control.
    void write(std::string_view text);
    // Column 1 of the next row; on the last row of the scrolling region the region scrolls.
    void line_end();
    void bell();
    // Blanks every cell in the current colours; cursor to row 1, column 1.
    void clear();

    void set_scroll_region(int top, int bottom);
    int scroll_top() const { return scroll_top_; }
    int scroll_bottom() const { return scroll_bottom_; }

    const ScreenCells& cells() const { return cells_; }
    Cell at(int row, int col) const { return cells_[(row - 1) * SCREEN_COLS + (col - 1)]; }
    // Puts back a saved copy of all 2000 cells and repaints the whole display; cursor and
    // colours stay as they are.
    void restore(const ScreenCells& cells);

    // Helpers for tests and tools: the CP437 bytes of row r, columns a..b.
    std::string text(int row, int first_col = 1, int last_col = SCREEN_COLS) const;

    void flush();

    // At the start and after a child program ran: the display's cursor is shared, as on the
    // old machine, so this program goes on writing where the one before left it.
    void adopt_output_cursor();

private:
    void put(std::uint8_t ch);
    void advance_row();
    void notify_cursor();

    ScreenOutput* output_;
    ScreenCells cells_{};
    int foreground_ = 7;
    int background_ = 0;
    int row_ = 1;
    int col_ = 1;
    bool cursor_visible_ = true;
    CursorShape shape_ = CursorShape::underline;
    int scroll_top_ = 1;
    int scroll_bottom_ = 24;
};

}  // namespace zevra
