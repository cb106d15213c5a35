#include "console/field_editor.h"

#include <algorithm>
#include <string>

#include "console/number_format.h"
#include "console/screen.h"

namespace zevra {

namespace {

int whole(double v) { return to_int(v); }

// One mask character for every masked field, so that no key field ever shows what it holds.
constexpr char MASK = '*';

struct Edit {
    int row;
    int col;
    int width;
    bool masked;
    std::string& text;
    std::size_t pos = 0;
    bool insert = true;
};

// The field's cells: the text (or its mask) from the first cell, blanks up to the width.
void draw_field(ConsoleState& s, const Edit& e) {
    std::string shown = e.masked ? std::string(e.text.size(), MASK) : e.text;
    if (shown.size() < static_cast<std::size_t>(e.width)) shown.resize(e.width, ' ');
    s.screen().locate(e.row, e.col);
    s.screen().show_cursor(false);
    s.screen().write(shown);
}

void show_cursor_at(ConsoleState& s, const Edit& e) {
    s.screen().locate(e.row, e.col + static_cast<int>(e.pos));
    s.screen().set_cursor_shape(e.insert ? CursorShape::underline : CursorShape::block);
    s.screen().show_cursor(true);
}

void type_character(Edit& e, char c) {
    const std::size_t width = static_cast<std::size_t>(e.width);
    if (e.insert) {
        if (e.text.size() >= width) return;  // a full field drops the key without a sound
        e.text.insert(e.pos, 1, c);
        ++e.pos;
    } else {
        if (e.pos >= width) return;
        if (e.pos == e.text.size())
            e.text.push_back(c);
        else
            e.text[e.pos] = c;
        ++e.pos;
    }
}

// An extended key; returns its exit code, 0 when it only moves or edits.
int handle_extended(Edit& e, int scan) {
    switch (scan) {
    case scan::HOME: e.pos = 0; return 0;
    case scan::LEFT: if (e.pos > 0) --e.pos; return 0;
    case scan::RIGHT: if (e.pos < e.text.size()) ++e.pos; return 0;
    case scan::END: e.pos = e.text.size(); return 0;
    case scan::DEL: if (e.pos < e.text.size()) e.text.erase(e.pos, 1); return 0;
    case scan::INS: e.insert = !e.insert; return 0;
    case scan::UP: case scan::DOWN: return scan;
    default: return scan >= scan::F1 && scan <= scan::F10 ? scan : 0;
    }
}

}  // namespace

void edit_field(ConsoleState& s, double& col, double& row, double& max_len, std::string& text,
                double& key, bool masked) {
    s.edit_state = 0;
    if (whole(s.field_type) != field_types::any && !text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    Edit e{whole(row), whole(col), std::max(0, whole(max_len)), masked, text};
    // A field of n cells holds n characters at most; a longer text would run past the field.
    if (text.size() > static_cast<std::size_t>(e.width)) text.resize(e.width);
    const std::size_t end_pos = static_cast<std::size_t>(std::max(0, whole(s.max_len)));

    int exit_code = 0;
    s.exit_code = 0;
    set_color_preset(s, 0, 15);
    while (exit_code == 0) {
        draw_field(s, e);
        show_cursor_at(s, e);
        const Key k = s.keyboard().wait_or_refused();
        if (k == Key::refused()) {
            // A character with no code in the files' character set could not be stored.
            beep(s);
            continue;
        }
        if (k.is_extended()) {
            s.edit_state = 1;
            exit_code = handle_extended(e, k.scan);
        } else if (k.code == keys::ESC) {
            s.edit_state = 1;
            exit_code = keys::ESC;
        } else if (k.code == keys::ENTER) {
            s.edit_state = 2;
            exit_code = keys::ENTER;
        } else if (k.code == keys::BACKSPACE) {
            s.edit_state = 1;
            if (e.pos > 0) text.erase(--e.pos, 1);
        } else if (k.code >= 32) {
            // The first printable key replaces the value shown instead of adding to it.
            if (s.edit_state == 0) {
                text.clear();
                e.pos = 0;
                s.edit_state = 1;
            }
            type_character(e, static_cast<char>(k.code));
        } else {
            continue;  // other control characters (the soft keys among them) change nothing
        }
        // A field filled to its last cell, or a cursor moved past the last character of a full
        // field, ends the edit as Enter does.
        if (exit_code == 0 && e.pos == end_pos) exit_code = keys::ENTER;
    }

    s.screen().locate(e.row, e.col);
    s.screen().show_cursor(false);
    set_color_preset(s, 15, 0);
    draw_field(s, e);
    key = exit_code;
    s.exit_code = exit_code;
}

}  // namespace zevra
