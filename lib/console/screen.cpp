#include "console/screen.h"

#include <chrono>
#include <string>

#include "console/dates.h"
#include "console/key_field.h"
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

// The frames differ in their right column, last row, separator row and the band's rows,
// first column and width. A row or width of 0 leaves that part out.
struct FrameShape {
    int right_col;
    int last_row;
    int band_col;
    int band_width;
    int separator_row = 4;
    int band_first_row = 2;
    int band_last_row = 3;
};

struct FrameGlyphs {
    const std::string& top_left;
    const std::string& top_right;
    const std::string& bottom_left;
    const std::string& bottom_right;
    const std::string& left_tee;
    const std::string& right_tee;
    const std::string& vertical;
    const std::string& horizontal;
};

const FrameGlyphs LINE_GLYPHS{TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT,
                              LEFT_TEE, RIGHT_TEE, VERTICAL,    HORIZONTAL};
const FrameGlyphs BLOCK_GLYPHS{SOLID, SOLID, SOLID, SOLID, SOLID, SOLID, SOLID, SOLID};

void draw_frame_lines(ConsoleState& s, const FrameShape& f, const FrameGlyphs& g = LINE_GLYPHS) {
    const int inner = f.right_col - 2;
    set_foreground_color(s, 15);
    set_color_preset(s, 14, 0);
    write_line_at(s, 1, 1, g.top_left);
    write_line_at(s, 1, 2, repeated(g.horizontal, inner));
    write_line_at(s, 1, f.right_col, g.top_right);
    for (int r = 2; r < f.last_row; ++r) {
        write_line_at(s, r, 1, g.vertical);
        write_line_at(s, r, f.right_col, g.vertical);
    }
    write_line_at(s, f.last_row, 1, g.bottom_left);
    write_line_at(s, f.last_row, 2, repeated(g.horizontal, inner));
    write_line_at(s, f.last_row, f.right_col, g.bottom_right);
    if (f.separator_row) {
        write_line_at(s, f.separator_row, 2, repeated(g.horizontal, inner));
        write_line_at(s, f.separator_row, 1, g.left_tee);
        write_line_at(s, f.separator_row, f.right_col, g.right_tee);
    }
    if (!f.band_width) return;
    set_foreground_color(s, 7);
    set_color_preset(s, 1, 1);
    for (int r = f.band_first_row; r <= f.band_last_row; ++r)
        write_line_at(s, r, f.band_col, repeated(SOLID, f.band_width));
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

void write_text_at(ConsoleState& s, double row, double col, std::string_view cp437_text) {
    locate(s, row, col);
    write_text(s, cp437_text);
}

void write_at(ConsoleState& s, const ScreenText& t) { write_line_at(s, t.row, t.col, utf8_to_cp437(t.text)); }

namespace {

constexpr int DOTTED_WAIT_POLLS = 5000;
// A poll of today's keyboard takes no time: the polls are paced to about five seconds in all,
// in steps, so that there is time to press Enter.
constexpr int POLLS_PER_PAUSE = 50;
constexpr int PAUSE_MS = 50;

const char* const PRINTER_SETUP_BOX[] = {
    "┌───────────────────────────────────────────────────────────┐",
    "│                                                           │",
    "│                   PREPARE EL IMPRESOR                     │",
    "│                                                           │",
    "│  Coloque papel de 132 columnas al principio de la hoja.   │",
    "│  Encienda el impresor y póngalo en línea.                 │",
    "│                                                           │",
    "│  El reporte se imprime en modo condensado.                │",
    "│                                                           │",
    "│                                                           │",
    "│ <CR> para continuar  <C> cancelar                         │",
    "└───────────────────────────────────────────────────────────┘",
};
constexpr int PRINTER_SETUP_ROW = 7;
constexpr int PRINTER_SETUP_COL = 10;
constexpr int PRINTER_SETUP_KEY_ROW = 17;
constexpr int PRINTER_SETUP_KEY_COL = 45;

const std::string LOWER_HALF = utf8_to_cp437("▄");

}  // namespace

void wait_enter_dotted(ConsoleState& s) {
    for (int poll = 1; poll <= DOTTED_WAIT_POLLS; ++poll) {
        write_line_at(s, 23, 70, ".");
        auto key = s.keyboard().poll();
        if (key && *key == Key::character(keys::ENTER)) break;
        if (poll % POLLS_PER_PAUSE == 0) {
            s.screen().flush();
            s.ctx.clock().sleep(std::chrono::milliseconds(PAUSE_MS));
        }
    }
    beep(s);
}

void show_printer_setup_box(ConsoleState& s) {
    set_color_preset(s, 14, 4);
    int row = PRINTER_SETUP_ROW;
    for (const char* line : PRINTER_SETUP_BOX) write_line_at(s, row++, PRINTER_SETUP_COL, utf8_to_cp437(line));
    read_one_key(s, PRINTER_SETUP_KEY_ROW, PRINTER_SETUP_KEY_COL);
    set_color_preset(s, 7, 0);
}

void draw_box_variant(ConsoleState& s, BoxVariant variant) {
    switch (variant) {
    case BoxVariant::menu_frame_three_row_band:
        draw_frame_lines(s, FrameShape{79, 21, 3, 75, 5, 2, 4});
        break;
    case BoxVariant::plain_box:
        draw_frame_lines(s, FrameShape{80, 22, 0, 0, 0});
        break;
    case BoxVariant::block_frame:
        draw_frame_lines(s, FrameShape{80, 22, 0, 0, 0}, BLOCK_GLYPHS);
        break;
    case BoxVariant::blue_screen:
        set_color_preset(s, 1, 1);
        for (int r = 1; r <= 23; ++r) write_line_at(s, r, 1, repeated(SOLID, 80));
        break;
    case BoxVariant::lower_half_bar:
        // On the row the cursor is on, in the colours in force, which it leaves.
        write_line_at(s, s.screen().cursor_row(), 2, repeated(LOWER_HALF, 77));
        return;
    case BoxVariant::header_box:
        draw_frame_lines(s, FrameShape{80, 6, 0, 0, 0});
        break;
    }
    set_color_preset(s, 7, 0);
}

}  // namespace zevra
