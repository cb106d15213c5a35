/*
 * Edits nine system parameters in one form and then goes on to the main menu. The table FIELDS
 * drives everything: where a value is drawn, how it is typed, which check it must pass, how it is
 * reshaped and where it lies in the record. Values travel from the record into working_, from
 * there into the shared buffer for editing, and back into working_ once checked and treated. The
 * file is touched only when the form loop calls for a load or a save, so the drawn form must come
 * first and the load before the editing.
 */
#include "settings/parameter_editor.h"

#include <array>
#include <functional>
#include <string>

#include "console/common_start.h"
#include "console/error_handler.h"
#include "console/field_editor.h"
#include "console/form_screen.h"
#include "console/message_line.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "records/parameter_record.h"
#include "settings/form_values.h"
#include "settings/vat_percent.h"

namespace zevra {

namespace {

using Check = bool (*)(const std::string&);

bool one_or_zero(const std::string& t) { return t == "1" || t == "0"; }
// Compares the number, not the text: 750 and 0750 pass, 751 does not.
bool at_most_750(const std::string& t) { return text_to_number(t) <= 750; }
// One letter for each of eight supercategories, so AABBAABB passes while AABB is too short and a
// lower-case a is refused.
bool class_letters(const std::string& t) {
    if (t.size() != 8) return false;
    for (char c : t)
        if (c != 'A' && c != 'B') return false;
    return true;
}
bool drive_letter(const std::string& t) { return t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z'; }
bool any_text(const std::string&) { return true; }
// The bound matters because vat_text keeps just the first two integer digits: without it 100 would
// be stored as 10.00.
bool vat_at_most(const std::string& t) { return text_to_number(t) <= 99.99; }

// Fills the count to four digits, 50 becoming 0050. Text of four or more characters must return
// first, since 4 - t.size() is unsigned and would wrap to a huge length.
std::string zero_padded_count(const std::string& t) {
    return t.size() >= 4 ? t : std::string(4 - t.size(), '0') + t;
}
std::string as_typed(const std::string& t) { return t; }
// Gives five characters, such as 16.00, one less than the VAT box, whose last character is the
// percent sign.
std::string vat_text(const std::string& t) { return normalise_vat_percent(t); }

// One row of the form. The check and treat functions are called with non-empty text only, check
// first, so treat may count on text that has passed.
struct ParameterField {
    int row;
    const char* label;  // UTF-8, 16 characters
    const char* box;    // the empty value box
    const char* help;   // UTF-8
    int max_len;
    field_types::FieldType type;
    FieldPos field;
    Check check;
    std::string (*treat)(const std::string&);
};

// The form in drawing order.
const std::array<ParameterField, 9> FIELDS = {{
    {8, "VENTAS X MESERO ", " ", " Imprimir ventas por mesero en el cierre ?.  1=SI  0=NO.", 1, field_types::digits,
     parameter_fields::close_print_waiter_sales, one_or_zero, as_typed},
    {9, "VENTAS X PLU    ", " ", " Imprimir ventas por PLU en el cierre ?.  1=SI  0=NO.", 1, field_types::digits,
     parameter_fields::close_print_plu_sales, one_or_zero, as_typed},
    {10, "MAXIMO PLUS A/B ", "    ", " Número de Plus a imprimir de Alimentos y Bebidas.  Máximo=0750.", 4, field_types::digits,
     parameter_fields::max_plus_per_class, at_most_750, zero_padded_count},
    {11, "BRINCO DE HOJA  ", " ", " Brincar hoja por Alimentos y Bebidas.  1=SI  0=NO.", 1, field_types::digits,
     parameter_fields::page_break_per_class, one_or_zero, as_typed},
    {12, "VECTOR ALI/BEB  ", "        ", " Clasificar Plus en Alimentos y Bebidas.  Asigne A o B por Supercategoría.", 8, field_types::any,
     parameter_fields::class_vector, class_letters, as_typed},
    {13, "CARA DISCO DURO ", " ", " Cara del disco duro.  En el servidor Zevra debe ser C.", 1, field_types::any,
     parameter_fields::hard_disk_drive, drive_letter, as_typed},
    {14, "NOMBRE EMPRESA  ", "                                   ", " Nombre de la empresa. ", 35, field_types::any,
     parameter_fields::company_name, any_text, as_typed},
    {15, "PORCENTAJE IVA  ", "     %", " Porcentaje de iva. ", 5, field_types::decimal, parameter_fields::vat_percent, vat_at_most,
     vat_text},
    {16, "IVA EN PLUS     ", " ", " Iva incluido en los plus.  0=Si  1=No. ", 1, field_types::any,
     parameter_fields::vat_in_plu_prices, any_text, as_typed},
}};

// Both indexes follow the order of FIELDS, where field k stands on row 8 + k; moving a row in the
// table means changing them too.
constexpr int COMPANY_FIELD = 6;  // index of the company name in FIELDS
constexpr int VAT_FLAG_FIELD = 8;

class ParameterEditor {
public:
    explicit ParameterEditor(ProgramContext& ctx) : s_(ctx) {}

    void run() {
        run_common_start(s_, StartVariant::full, common_error_handler(s_));
        draw_parameter_form();
        load_parameters();
        edit_parameters();
    }

private:
    void draw_parameter_form() {
        draw_form_screen(s_, "SISTEMA ZEVRA", utf8_to_cp437("Parámetros"));
        for (auto& f : FIELDS) show_form_label(s_, f.row, f.label);
        for (auto& f : FIELDS) show_form_value(s_, f.row, f.box);
    }

    // Draws from working_ and not from the buffer, so typing that was given up disappears from the
    // screen.
    void show_value(int k) {
        const auto& f = FIELDS[static_cast<std::size_t>(k)];
        // The company name is written over 35 blanks; the VAT flag after one blank.
        if (k == COMPANY_FIELD || k == VAT_FLAG_FIELD) show_form_value(s_, f.row, f.box);
        show_form_value(s_, f.row, working_[static_cast<std::size_t>(k)]);
    }

    // Also the way changes are dropped: working_ is filled anew from the record and each row
    // redrawn.
    void load_parameters() {
        read_parameter_record(s_);
        for (std::size_t k = 0; k < FIELDS.size(); ++k) {
            working_[k] = s_.parameter_file.text(FIELDS[k].field.pos, FIELDS[k].field.width);
            show_value(static_cast<int>(k));
        }
    }

    // Sends all nine fields in one call, edited or not, each with the value last loaded or
    // accepted.
    void save_parameters() {
        std::vector<std::pair<FieldPos, std::string>> fields;
        for (std::size_t k = 0; k < FIELDS.size(); ++k) fields.emplace_back(FIELDS[k].field, working_[k]);
        save_parameter_fields(s_, fields);
    }

    // Field k (0-based) once: returns the next field, -1 to leave, FIELDS.size() to confirm.
    int edit_one(int k) {
        const auto& f = FIELDS[static_cast<std::size_t>(k)];
        s_.help_text = utf8_to_cp437(f.help);
        show_help_line(s_);
        s_.col = FORM_VALUE_COL;
        s_.row = f.row;
        s_.max_len = f.max_len;
        s_.field_type = f.type;
        // Editing starts from the present value; the buffer is a copy, so working_ stays as it was
        // until the entry is accepted.
        s_.buffer = blank_field_as_empty(working_[static_cast<std::size_t>(k)]);
        double key = 0;
        edit_field(s_, s_.col, s_.row, s_.max_len, s_.buffer, key);
        s_.exit_code = key;
        // Esc (27) and Up (72) come before the check, so an invalid entry never keeps the user in
        // the field. From field 3 they lead to field 2, from field 0 out of the form.
        if (key == 27 || key == 72) {
            if (k == 0) return -1;
            show_value(k);
            return k - 1;
        }
        const std::string& text = s_.buffer;
        // An emptied field skips the check and keeps its former value, which show_value then puts
        // back on the screen.
        if (!text.empty()) {
            if (!f.check(text)) {
                msg_invalid(s_);
                // The same field is opened again, and as the buffer is refilled from working_, the
                // refused text is gone.
                return k;
            }
            // Stores the treated form: 50 typed as the maximum count is kept, shown and saved as
            // 0050.
            working_[static_cast<std::size_t>(k)] = f.treat(text);
        }
        show_value(k);
        return k + 1;
    }

    void edit_parameters() {
        // The lambdas reach the members through this, and the loop runs to its end inside this
        // call, so the object outlives them. The files are closed before control passes to the
        // menu.
        run_form_loop(
            s_, static_cast<int>(FIELDS.size()), [this](int k) { return edit_one(k); }, [this] { load_parameters(); },
            [this] { save_parameters(); });
        s_.ctx.close_all_files();
        s_.ctx.transfer("\\TOLZVR\\MNUZVR");
    }

    ConsoleState s_;
    std::array<std::string, 9> working_;
};

}  // namespace

void parameter_editor_main(ProgramContext& ctx) { ParameterEditor(ctx).run(); }

}  // namespace zevra
