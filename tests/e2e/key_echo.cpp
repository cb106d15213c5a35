// A test-only program for the end-to-end harness: draws a frame and coloured text on the text
// screen, then echoes the code of every key it reads into a scrolling region, until "q".
//
// Rows 1-3 the frame and title, row 4 the help line, row 5 the sixteen colours and a blinking
// word, rows 6-21 one line per key ("0 72" for an extended key, "164 ñ" for a character),
// row 25 the last key in reverse colours.
#include <string>

#include "platform/cp437.h"
#include "platform/program_main.h"

namespace {

using zevra::ProgramContext;
using zevra::TextScreen;
using zevra::utf8_to_cp437;

constexpr int LOG_TOP = 6, LOG_BOTTOM = 21;

void draw_frame(TextScreen& s) {
    s.set_colors(11, 1);
    s.locate(1, 1);
    s.write(utf8_to_cp437("╔") + std::string(78, '\xCD') + utf8_to_cp437("╗"));
    s.locate(2, 1);
    s.write(utf8_to_cp437("║") + std::string(78, ' ') + utf8_to_cp437("║"));
    s.locate(3, 1);
    s.write(utf8_to_cp437("╚") + std::string(78, '\xCD') + utf8_to_cp437("╝"));
    s.set_colors(14, 1);
    std::string title = utf8_to_cp437("Eco de teclas");
    s.locate(2, 41 - static_cast<int>(title.size()) / 2);
    s.write(title);
}

void draw_colours(TextScreen& s) {
    s.set_colors(15, 0);
    s.locate(4, 2);
    s.write(utf8_to_cp437("Pulse teclas; «q» termina."));
    s.locate(5, 2);
    const char* digits = "0123456789ABCDEF";
    for (int fg = 0; fg < 16; ++fg) {
        s.set_colors(fg, fg == 0 ? 7 : 0);
        s.write(std::string(1, digits[fg]));
    }
    s.set_colors(30, 4);  // yellow blinking on red, as the error messages are
    s.locate(5, 20);
    s.write("PARPADEO");
}

std::string describe(const zevra::Key& key) {
    if (key.is_extended()) return "0 " + std::to_string(key.scan);
    std::string text = std::to_string(key.code);
    if (key.code >= 32) text += " " + std::string(1, static_cast<char>(key.code));
    return text;
}

void echo_keys(ProgramContext& ctx) {
    TextScreen& s = ctx.screen();
    s.set_scroll_region(LOG_TOP, LOG_BOTTOM);
    s.set_colors(7, 0);
    s.locate(LOG_TOP, 1);
    int row = LOG_TOP;
    for (;;) {
        zevra::Key key = ctx.keyboard().wait();
        std::string text = describe(key);
        s.set_colors(7, 0);
        s.locate(row, 1);
        s.write(utf8_to_cp437("Tecla: ") + text);
        s.line_end();
        row = s.cursor_row();
        s.set_colors(0, 7);
        s.locate(25, 1);
        s.write(utf8_to_cp437("Ultima: ") + text + std::string(60, ' '));
        if (key == zevra::Key::character('q')) break;
    }
    s.set_colors(7, 0);
    s.locate(24, 1);
}

}  // namespace

int main() {
    return zevra::run_program("KEYECHO", [](ProgramContext& ctx) {
        draw_frame(ctx.screen());
        draw_colours(ctx.screen());
        echo_keys(ctx);
    });
}
