#include "console/screen.h"

#include <string>

#include "console/dates.h"
#include "console/number_format.h"
#include "platform/cp437.h"

namespace zevra {

namespace {

const std::string TOP_LEFT = utf8_to_cp437("┌");
const std::string TOP_RIGHT = utf8_to_cp437("┐");
const std::string BOTTOM_LEFT = utf8_to_cp437("└");
const std::string BOTTOM_RIGHT = utf8_to_cp437("┘");
const std::string LEFT_TEE = utf8_to_cp437("├");
const std::string RIGHT_TEE = utf8_to_cp437("┤");
const std::string VERTICAL = utf8_to_cp437("│");
const std::string HORIZONTAL = utf8_to_cp437("─");
const std::string SOLID = utf8_to_cp437("█");
const std::string SHADE = utf8_to_cp437("░");

int whole(double v) { return to_int(v); }

std::string repeated(const std::string& glyph, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += glyph;
    return out;
}

// The two frames differ only in their right column and the band's first column and width.
struct FrameShape {
    int right_col;
    int last_row;
    int band_col;
    int band_width;
};

void draw_frame_lines(ConsoleState& s, const FrameShape& f) {
    const int inner = f.right_col - 2;
    set_foreground_color(s, 15);
    set_color_preset(s, 14, 0);
    write_line_at(s, 1, 1, TOP_LEFT);
    write_line_at(s, 1, 2, repeated(HORIZONTAL, inner));
    write_line_at(s, 1, f.right_col, TOP_RIGHT);
    for (int r = 2; r < f.last_row; ++r) {
        write_line_at(s, r, 1, VERTICAL);
        write_line_at(s, r, f.right_col, VERTICAL);
    }
    write_line_at(s, f.last_row, 1, BOTTOM_LEFT);
    write_line_at(s, f.last_row, 2, repeated(HORIZONTAL, inner));
    write_line_at(s, f.last_row, f.right_col, BOTTOM_RIGHT);
    write_line_at(s, 4, 2, repeated(HORIZONTAL, inner));
    write_line_at(s, 4, 1, LEFT_TEE);
    write_line_at(s, 4, f.right_col, RIGHT_TEE);
    set_foreground_color(s, 7);
    set_color_preset(s, 1, 1);
    for (int r = 2; r <= 3; ++r) write_line_at(s, r, f.band_col, repeated(SOLID, f.band_width));
}

void write_centred(ConsoleState& s, double row, const std::string& text) {
    s.center_text = text;
    s.center_width = 79;
    center_column(s);
    write_line_at(s, row, s.center_col, text);
}

}  // namespace

void locate_row_col(ConsoleState& s) {
    // A position off the screen is a run-time error for the program's handler, which shows it
    // on row 23 and ends the program, like every other failure.
    guard(s.ctx, [&] { s.screen().locate(whole(s.row), whole(s.col)); });
}

void locate(ConsoleState& s, double row, double col) {
    s.row = row;
    s.col = col;
    locate_row_col(s);
}

void set_color_preset(ConsoleState& s, int foreground, int background) {
    s.screen().set_colors(foreground, background);
}

void set_foreground_color(ConsoleState& s, int foreground) { s.screen().set_foreground(foreground); }
void set_color_white(ConsoleState& s) { set_foreground_color(s, 15); }
void set_color_grey(ConsoleState& s) { set_foreground_color(s, 7); }

void set_color_pair(ConsoleState& s, int pair) {
    // Pair N: characters 4N-3..4N-2 the foreground, 4N-1..4N the background.
    std::string_view text = s.colour_text;
    auto group = [&](std::size_t first) {
        return first < text.size() ? text_to_number(text.substr(first, 2)) : 0.0;
    };
    const std::size_t at = static_cast<std::size_t>(4 * (pair - 1));
    s.screen().set_colors(whole(group(at)), whole(group(at + 2)));
}

void set_title_band_color(ConsoleState& s) {
    std::string_view text = s.colour_text;
    int band = text.size() >= 4 ? whole(text_to_number(text.substr(2, 2))) : 0;
    s.screen().set_colors(band, band);
}

void clear_screen(ConsoleState& s) { s.screen().clear(); }

void beep(ConsoleState& s) {
    // The bell is "written" at row 2, column 2 as the old console did: it sounds, draws
    // nothing, and the line end leaves the cursor at row 3, column 1.
    locate(s, 2, 2);
    s.screen().bell();
    s.screen().line_end();
}

void printer_form_feed(ConsoleState& s) {
    guard(s.ctx, [&] { s.ctx.printer().write("\f\r\n"); });
}

void center_column(ConsoleState& s) {
    s.center_col = floor_whole((s.center_width - static_cast<double>(s.center_text.size())) / 2) + 1;
}

void fill_background(ConsoleState& s) {
    const std::string shade = repeated(SHADE, whole(s.fill_width));
    for (int r = whole(s.fill_first_row); r <= whole(s.fill_last_row); ++r)
        write_line_at(s, r, s.fill_col, shade);
}

void draw_menu_frame(ConsoleState& s) {
    // The band stops at columns 3..77: columns 2 and 78 keep what they had.
    draw_frame_lines(s, FrameShape{79, 21, 3, 75});
    set_color_preset(s, 7, 0);
}

void draw_form_frame(ConsoleState& s) {
    draw_frame_lines(s, FrameShape{80, 22, 2, 78});
    // Callers write their first labels on the band in bright white.
    set_foreground_color(s, 15);
}

void draw_header(ConsoleState& s) {
    set_color_preset(s, 14, 1);
    widen_header_year(s);
    write_line_at(s, 2, 3, s.header_day + "-" + s.header_month + "-" + s.header_year);
    write_centred(s, 2, s.system_title);
    write_line_at(s, 3, 3, s.program_title);
    write_centred(s, 3, s.company);
    draw_rights_line(s);
    set_color_preset(s, 7, 0);
}

// No rights text is known for this installation: the line draws nothing and leaves the
// colours that the header's last write always left.
void draw_rights_line(ConsoleState& s) { set_color_preset(s, 7, 0); }

void write_line(ConsoleState& s, std::string_view cp437_text) {
    s.screen().write(cp437_text);
    s.screen().line_end();
}

void write_text(ConsoleState& s, std::string_view cp437_text) { s.screen().write(cp437_text); }

void write_line_at(ConsoleState& s, double row, double col, std::string_view cp437_text) {
    locate(s, row, col);
    write_line(s, cp437_text);
}

}  // namespace zevra
