#pragma once
// Screen primitives over the program's ConsoleState: positioning, colours (palette numbers:
// foreground 0-31, 16-31 blinking; background 0-7, 8-15 shown as n - 8), frames, background
// fill, centring and the screen header. The colours each one leaves in force are part of its
// contract: callers rely on them. Every text of the ConsoleState (titles, company, messages)
// holds CP437 bytes, as the screen and the files take them.
#include <string_view>

#include "console/console_state.h"

namespace zevra {

// Cursor to (row, col), each rounded to a whole number; cursor visible.
void locate_row_col(ConsoleState& s);
// Cursor to the given place (sets s.row and s.col).
void locate(ConsoleState& s, double row, double col);
// One of the library's fourteen fixed pairs (14 on 4, 14 on 1, 14 on 0, 0 on 7, 7 on 0, 1 on 4,
// 1 on 1, 15 on 7, 30 on 4, 30 on 1, 30 on 0, 4 on 1, 4 on 7, 4 on 4).
void set_color_preset(ConsoleState& s, int foreground, int background);
void set_foreground_color(ConsoleState& s, int foreground);
void set_color_white(ConsoleState& s);
void set_color_grey(ConsoleState& s);
// Pair 1..6 of colour_text; the title band is both colours = the background of pair 1.
void set_color_pair(ConsoleState& s, int pair);
void set_title_band_color(ConsoleState& s);
// Blanks in the background in force; cursor to row 1, column 1.
void clear_screen(ConsoleState& s);
// The bell, "written" at row 2, column 2: nothing drawn, the cursor left at row 3, column 1.
void beep(ConsoleState& s);
// Form feed, CR, LF to the printer, under the program's handler.
void printer_form_feed(ConsoleState& s);
// center_col from center_text and center_width.
void center_column(ConsoleState& s);
// "░" over fill_width columns from fill_col, rows fill_first_row to fill_last_row.
void fill_background(ConsoleState& s);
// Rows 1-21, columns 1-79, band on columns 3-77; leaves 7 on 0.
void draw_menu_frame(ConsoleState& s);
// Rows 1-22, columns 1-80, band on columns 2-79; leaves 15 on 1.
void draw_form_frame(ConsoleState& s);
// Date, system title (centred), program title and company (centred) on rows 2 and 3 in 14 on 1;
// widens header_year to four digits first. Leaves 7 on 0.
void draw_header(ConsoleState& s);
// The header's last write. No rights text is known, so it draws nothing; leaves 7 on 0.
void draw_rights_line(ConsoleState& s);

// Up to 5000 polls of the keyboard for Enter, a "." at row 23, column 70 before each, then the
// bell. Other keys are taken and dropped.
void wait_enter_dotted(ConsoleState& s);
// The printer-preparation notice, a box in 14 on 4 on rows 7 to 18 from column 10; one key of
// any kind read at row 17, column 45 into answer_key. The box stays; leaves 7 on 0.
void show_printer_setup_box(ConsoleState& s);

enum class BoxVariant {
    menu_frame_three_row_band,  // the menu frame with its separator on row 5, band rows 2-4
    plain_box,                  // a line box over rows 1-22, columns 1-80
    block_frame,                // the same box drawn in "█"
    blue_screen,                // rows 1-23 painted solid blue
    lower_half_bar,             // 77 "▄" from column 2 of the cursor's row
    header_box,                 // a line box over rows 1-6, columns 1-80
};
// The frames in yellow on black (the menu frame's band in blue) and the blue screen leave 7 on
// 0; the bar is drawn in the colours in force and leaves them.
void draw_box_variant(ConsoleState& s, BoxVariant variant);

// Every library write of a text: the text at the cursor, then a line end.
void write_line(ConsoleState& s, std::string_view cp437_text);
// The text at the cursor without a line end.
void write_text(ConsoleState& s, std::string_view cp437_text);
// locate + write_line.
void write_line_at(ConsoleState& s, double row, double col, std::string_view cp437_text);
// locate + write_text: the cursor stays on the row, after the text.
void write_text_at(ConsoleState& s, double row, double col, std::string_view cp437_text);

// One fixed text of a screen's table, where it is drawn.
struct ScreenText {
    int row;
    int col;
    const char* text;  // UTF-8
};
// The text in CP437 at its place, with write_line_at.
void write_at(ConsoleState& s, const ScreenText& t);

}  // namespace zevra
