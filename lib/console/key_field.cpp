#include "console/key_field.h"


#include "console/number_format.h"
#include "console/screen.h"

namespace zevra {

namespace {

int whole(double v) { return to_int(v); }

bool ends_field(int code) {
    return code == 1 || code == 2 || code == 3 || code == keys::ENTER || code == keys::ESC;
}

bool accepted_by_type(int type, int code) {
    if (type == field_types::any) return true;
    if (code == '-' || (code >= '0' && code <= '9')) return true;
    return type == field_types::decimal && code == '.';
}

// The older form differs in two points: Enter ends the screen line after the field (Esc does
// not), and a full field does not end by itself but rings for every further character.
void read_field(ConsoleState& s, bool old_form) {
    s.keyboard().assign_soft_keys();
    const int type = whole(s.field_type);
    s.buffer.clear();
    int typed_count = 0;
    locate_row_col(s);
    for (;;) {
        Key key = s.keyboard().wait();
        // Arrows, Home and F1-F7 deliver no character of their own: the field waits on.
        if (key.is_extended()) continue;
        s.typed_key = key;
        const int code = key.code;
        if (ends_field(code)) {
            if (old_form && code == keys::ENTER) s.screen().line_end();
            return;
        }
        if (code == keys::BACKSPACE) {
            if (typed_count == 0) continue;
            s.screen().locate(whole(s.row), whole(s.col) + typed_count - 1);
            s.screen().write(" ");
            s.screen().locate(whole(s.row), whole(s.col) + typed_count - 1);
            s.buffer.pop_back();
            --typed_count;
            continue;
        }
        if (typed_count >= s.max_len || !accepted_by_type(type, code)) {
            s.screen().bell();
            continue;
        }
        ++typed_count;
        s.buffer.push_back(static_cast<char>(code));
        s.screen().write(std::string(1, static_cast<char>(code)));
        if (!old_form && typed_count >= s.max_len) return;
    }
}

}  // namespace

void read_key_field(ConsoleState& s) { read_field(s, false); }

void read_key_field_old(ConsoleState& s) { read_field(s, true); }

void read_one_key(ConsoleState& s, double row, double col) {
    s.row = row;
    s.col = col;
    s.max_len = 1;
    s.field_type = field_types::any;
    read_key_field(s);
    s.answer_key = s.typed_key;
}

}  // namespace zevra
