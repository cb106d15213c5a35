/*
 * Gathers the start-up, coloured text output and key prompt that operations programs share. The
 * caller runs require_key_setting first and then ask_program_key, which saves the screen, draws
 * over it, reads the keys and puts the screen back before it compares them. Both drawing and
 * prompting work on the screen held by the ConsoleState passed in.
 */
#include "operations/operations_screen.h"

#include <stdexcept>

#include "console/common_start.h"
#include "console/error_handler.h"
#include "console/key_box.h"
#include "console/screen.h"
#include "console/screen_buffer.h"
#include "platform/cp437.h"
#include "platform/key_hash.h"

namespace zevra {

namespace {

const char* const ACCUMULATION_WARNING[] = {
    "┌───────────────────────────────┐", "│ CUIDADO...                    │", "│ Este proceso es muy delicado. │",
    "│ Usted puede acumular 2 veces  │", "│ la estadística de ventas.     │", "│ Se recomienda consultar la    │",
    "│ estadística antes de acumular.│", "│ Debe estar abierto HUBSYS.    │", "└───────────────────────────────┘",
};

}  // namespace

void run_operations_start(ConsoleState& s) {
    run_common_start(s, StartVariant::operations, make_error_handler(s, handler_variants::operations()));
}

void put_at(ConsoleState& s, int row, int col, int fg, int bg, std::string_view cp437_text) {
    s.screen().set_colors(fg, bg);
    write_line_at(s, row, col, cp437_text);
}

void draw_accumulation_warning(ConsoleState& s) {
    int row = 10;
    // Each line is converted before output because a frame character takes three bytes in UTF-8
    // but one in CP437, and the screen writer expects CP437.
    for (const char* line : ACCUMULATION_WARNING) put_at(s, row++, 22, 15, 7, utf8_to_cp437(line));
}

void require_key_setting(const std::string& hash, const char* setting) {
    if (hash.empty())
        throw std::runtime_error(std::string("la clave del programa no está configurada: falta \"") + setting +
                                 "\" en zevra.conf (zevra-setup la escribe)");
}

bool ask_program_key(ConsoleState& s, int box_row, int box_col, int key_length, const std::string& hash,
                     bool with_accumulation_warning) {
    TextScreenBuffer saved;
    save_text_screen(s.screen(), COPY_WITHOUT_RETRACE_WAIT, saved);
    // The warning lies below the key box and apart from its entry cell, so drawing it first
    // leaves the same screen as drawing it between the box and the block.
    if (with_accumulation_warning) draw_accumulation_warning(s);
    std::string typed = ask_key_box(s, box_row, box_col, 16, 15, key_length);
    restore_text_screen(s.screen(), COPY_WITHOUT_RETRACE_WAIT, saved);
    // The warning leaves 15 on 7 as the current colours, so the caller gets 7 on 0 back for its
    // next output.
    s.screen().set_colors(7, 0);
    bool right = key_matches_hash(hash, typed);
    // The comparison has to come first, because this replaces every typed character with a zero
    // byte.
    typed.assign(typed.size(), '\0');
    return right;
}

}  // namespace zevra
