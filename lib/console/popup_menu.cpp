#include "console/popup_menu.h"

#include <algorithm>

namespace zevra {

namespace {

struct FrameCharacters {
    std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

FrameCharacters frame_of_style(int style) {
    if (style >= 0 && style <= 255) {
        auto c = static_cast<std::uint8_t>(style);
        return {c, c, c, c, c, c};
    }
    switch (style) {
        case box_style::DOUBLE_TOP_AND_BOTTOM: return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};  // ╒╕╘╛═│
        case box_style::DOUBLE_CORNERS: return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xB3};         // ╔╗╚╝═│
        default: return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};                               // ┌┐└┘─│
    }
}

// What the pop-up's key loop works on: its geometry, its items and the highlight.
struct Popup {
    ConsoleState& s;
    MenuItems& items;
    int top;
    int left;
    int item_count;
    int& selection;
};

void write_item(Popup& p, int item, int foreground, int background) {
    TextScreen& screen = p.s.screen();
    screen.set_colors(foreground, background);
    screen.locate(p.top + item, p.left + 1);
    screen.write(p.items[item - 1]);
    screen.set_colors(7, 0);
}

void move_highlight(Popup& p, int item) {
    write_item(p, p.selection, 7, 0);
    p.selection = item;
    write_item(p, p.selection, 0, 7);
}

void menu_move_up(Popup& p) { move_highlight(p, p.selection == 1 ? p.item_count : p.selection - 1); }

void menu_move_down(Popup& p) { move_highlight(p, p.selection == p.item_count ? 1 : p.selection + 1); }

// The menu waits with the cursor parked in the bottom-right corner, out of the way of the box.
void park_cursor(ConsoleState& s) { s.screen().locate(25, 79); }

}  // namespace

void draw_box(ConsoleState& s, int top, int left, int bottom, int right, int style) {
    const FrameCharacters f = frame_of_style(style);
    const int width = std::max(0, right - left - 1);
    TextScreen& screen = s.screen();
    auto row_of = [&](std::uint8_t first, std::uint8_t fill, std::uint8_t last) {
        std::string line(1, static_cast<char>(first));
        line.append(width, static_cast<char>(fill));
        line.push_back(static_cast<char>(last));
        return line;
    };
    screen.locate(top, left);
    screen.write(row_of(f.top_left, f.horizontal, f.top_right));
    const std::string middle = row_of(f.vertical, ' ', f.vertical);
    for (int row = top + 1; row <= bottom - 1; ++row) {
        screen.locate(row, left);
        screen.write(middle);
    }
    screen.locate(bottom, left);
    screen.write(row_of(f.bottom_left, f.horizontal, f.bottom_right));
}

void print_items(ConsoleState& s, const MenuItems& menu_items, int top, int left, int item_count) {
    TextScreen& screen = s.screen();
    for (int i = 1; i <= item_count; ++i) {
        screen.locate(top + i, left + 1);
        screen.write(menu_items[i - 1]);
    }
}

void run_popup_menu(ConsoleState& s, MenuItems& menu_items, int top, int left, int bottom, int right,
                    int item_count, int style, int& selection, int redraw_flag, int& exit_key) {
    item_count = std::clamp(item_count, 1, 9);
    if (menu_items.size() < static_cast<std::size_t>(item_count)) menu_items.resize(item_count);
    selection = std::clamp(selection, 1, item_count);

    park_cursor(s);
    exit_key = 0;

    // A blank before the text and blanks after it to the inner width, so that the highlight
    // fills the whole inside of its row. An item that is already that wide is not cut.
    const std::size_t inner_width = static_cast<std::size_t>(std::max(0, right - left - 1));
    for (int i = 0; i < item_count; ++i) {
        std::string& item = menu_items[i];
        item.insert(item.begin(), ' ');
        if (item.size() < inner_width) item.append(inner_width - item.size(), ' ');
    }

    if (redraw_flag == 0) {
        draw_box(s, top, left, bottom, right, style);
        print_items(s, menu_items, top, left, item_count);
    }

    Popup p{s, menu_items, top, left, item_count, selection};
    write_item(p, selection, 0, 7);

    const int last_digit = '0' + item_count;
    for (;;) {
        park_cursor(s);
        // Nothing else happens while the menu waits, so it waits for the key instead of polling
        // for it in a loop that would keep a processor busy.
        const Key key = s.keyboard().wait();
        if (key.is_extended()) {
            if (key.scan == scan::UP) {
                menu_move_up(p);
            } else if (key.scan == scan::DOWN) {
                menu_move_down(p);
            } else if (key.scan == scan::HOME) {
                move_highlight(p, 1);
            } else if (key.scan == scan::END) {
                move_highlight(p, item_count);
            } else if (key.scan >= scan::F1 && key.scan <= scan::F8) {
                selection = FUNCTION_KEY_SELECTION_BASE + (key.scan - scan::F1 + 1);
                return;
            }
            continue;
        }
        if (key.code >= '1' && key.code <= last_digit) {
            move_highlight(p, key.code - '0');
            return;
        }
        if (key.code == keys::ENTER) return;
        if (key.code == keys::ESC) {
            exit_key = POPUP_EXIT_ESC;
            return;
        }
    }
}

}  // namespace zevra
