#include "console/form_screen.h"

#include "console/screen.h"

namespace zevra {

void draw_form_screen(ConsoleState& s, std::string_view system_title, std::string_view program_title) {
    clear_screen(s);
    draw_form_frame(s);
    s.system_title = std::string(system_title);
    s.program_title = std::string(program_title);
    draw_header(s);
    set_color_preset(s, 7, 0);
    s.fill_first_row = 5;
    s.fill_last_row = 21;
    s.fill_col = 2;
    s.fill_width = 78;
    fill_background(s);
}

}  // namespace zevra
