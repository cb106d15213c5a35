#include "console/key_box.h"

#include "console/screen.h"
#include "platform/cp437.h"

namespace zevra {

namespace {

// The box as it reads on the screen, top to bottom.
const std::string BOX_LINES[] = {
    utf8_to_cp437("┌────────────────────┐"),
    utf8_to_cp437("│                    │"),
    utf8_to_cp437("│ Clave de acceso:   │"),
    utf8_to_cp437("│                    │"),
    utf8_to_cp437("└────────────────────┘"),
};
const std::string ENTRY_BLOCK = utf8_to_cp437("█");
// The middle one of the three blanks after "Clave de acceso:".
constexpr int ENTRY_ROW_OFFSET = 2;
constexpr int ENTRY_COL_OFFSET = 19;

}  // namespace

std::string ask_key_box(ConsoleState& s, int box_row, int box_col, int foreground, int background,
                        int key_length) {
    set_color_preset(s, foreground, background);
    int r = box_row;
    for (const auto& line : BOX_LINES) write_line_at(s, r++, box_col, line);
    set_color_preset(s, 7, 7);
    write_line_at(s, box_row + ENTRY_ROW_OFFSET, box_col + ENTRY_COL_OFFSET, ENTRY_BLOCK);
    locate(s, box_row + ENTRY_ROW_OFFSET, box_col + ENTRY_COL_OFFSET);
    std::string typed;
    while (static_cast<int>(typed.size()) < key_length) {
        // Every key that delivers a character counts, Enter, Esc and Backspace included; keys
        // without a character of their own (arrows, F1-F7) are not part of a key.
        const Key k = s.keyboard().wait();
        if (k.is_extended()) continue;
        typed.push_back(static_cast<char>(k.code));
    }
    set_color_preset(s, 7, 0);
    return typed;
}

bool key_matches(std::string_view typed, std::string_view stored) { return typed == stored; }

}  // namespace zevra
