/*
 * Lets whoever types the stored manager key replace the access key and the manager key, then goes
 * on to the main menu. The order is fixed: common start, key check, drawn form, load, field loop;
 * a wrong key skips straight to the menu. The loop calls back into edit_one, load_keys and
 * save_keys, which share working_, the keys as last loaded or typed but not yet saved.
 */
#include "settings/key_editor.h"

#include <array>
#include <string>

#include "console/common_start.h"
#include "console/error_handler.h"
#include "console/field_editor.h"
#include "console/form_screen.h"
#include "console/key_box.h"
#include "console/message_line.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "records/parameter_record.h"
#include "settings/form_values.h"

namespace zevra {

namespace {

struct KeyField {
    int row;
    const char* label;
    const char* help;
    FieldPos field;
};

const std::array<KeyField, 2> FIELDS = {{
    {8, "CLAVE DE ACCESO ", " Clave de acceso al sistema.  5 caracteres.", parameter_fields::access_key},
    {9, "CLAVE GERENCIAL ", " Clave gerencial.  5 caracteres.", parameter_fields::manager_key},
}};

// Five blanks, as wide as the five characters that edit_one accepts, so one write wipes the masked
// entry.
constexpr const char* EMPTY_BOX = "     ";

class KeyEditor {
public:
    explicit KeyEditor(ProgramContext& ctx) : s_(ctx) {}

    void run() {
        run_common_start(s_, StartVariant::full, common_error_handler(s_));
        std::string typed = ask_five_character_key(s_);
        bool right = typed == s_.parameter_file.text(parameter_fields::manager_key.pos,
                                                     parameter_fields::manager_key.width);
        // The typed key is overwritten before leave(), which does not return; the comparison is
        // already held in right.
        typed.assign(typed.size(), '\0');
        if (!right) leave();
        draw_key_form();
        load_keys();
        edit_keys();
    }

private:
    [[noreturn]] void leave() {
        s_.ctx.close_all_files();
        s_.ctx.transfer("\\TOLZVR\\MNUZVR");
    }

    void draw_key_form() {
        draw_form_screen(s_, "SISTEMA ZEVRA", "Claves de acceso");
        for (auto& f : FIELDS) show_form_label(s_, f.row, f.label);
        for (auto& f : FIELDS) show_form_value(s_, f.row, EMPTY_BOX);
    }

    // Runs before the first field and again whenever the loop drops or saves changes, so working_
    // then matches the file.
    void load_keys() {
        read_parameter_record(s_);
        for (std::size_t k = 0; k < FIELDS.size(); ++k) {
            working_[k] = s_.parameter_file.text(FIELDS[k].field.pos, FIELDS[k].field.width);
            show_form_value(s_, FIELDS[k].row, EMPTY_BOX);
        }
    }

    int edit_one(int k) {
        const auto& f = FIELDS[static_cast<std::size_t>(k)];
        s_.help_text = f.help;
        show_help_line(s_);
        s_.col = FORM_VALUE_COL;
        s_.row = f.row;
        s_.max_len = 5;
        s_.field_type = field_types::any;
        s_.buffer.clear();
        double key = 0;
        edit_field(s_, s_.col, s_.row, s_.max_len, s_.buffer, key, true);
        s_.exit_code = key;
        std::string text;
        text.swap(s_.buffer);  // the key leaves the shared buffer at once
        // 27 is Esc and 72 is Up. Both drop what was typed: from field 1 they go back to field 0,
        // from field 0 they give -1 and the form is left.
        if (key == 27 || key == 72) {
            if (k == 0) return -1;
            show_form_value(s_, f.row, EMPTY_BOX);
            return k - 1;
        }
        // An empty entry keeps the key already in working_. After field 1 the result is 2, the
        // field count, which brings the confirmation.
        if (!text.empty()) working_[static_cast<std::size_t>(k)] = text;
        show_form_value(s_, f.row, EMPTY_BOX);
        return k + 1;
    }

    void save_keys() {
        // Both keys are written even if one was retyped; the other goes back as it was loaded.
        save_parameter_fields(s_, {{FIELDS[0].field, working_[0]}, {FIELDS[1].field, working_[1]}});
    }

    void edit_keys() {
        run_form_loop(
            s_, static_cast<int>(FIELDS.size()), [this](int k) { return edit_one(k); }, [this] { load_keys(); },
            [this] { save_keys(); });
        leave();
    }

    ConsoleState s_;
    std::array<std::string, 2> working_;
};

}  // namespace

void key_editor_main(ProgramContext& ctx) { KeyEditor(ctx).run(); }

}  // namespace zevra
