#pragma once
// The state that the library's routines of one program share. As in the programs of old, the
// routines take no parameters: the caller sets the fields, calls, and reads the results back.
#include <string>

#include "platform/program_context.h"
#include "records/record_file.h"

namespace zevra {

// What a key field or the field editor takes, by the numbers the programs set in field_type.
// The field holds a real like the positions, so a plain number set there still works: it is
// read rounded, and one other than these three reads as `digits`.
namespace field_types {
enum FieldType : int {
    digits = 1,   // "-" and the digits
    decimal = 2,  // also "."
    any = 3,      // any character
};
}  // namespace field_types

struct ConsoleState {
    explicit ConsoleState(ProgramContext& context)
        : ctx(context), parameter_file(context), colour_file(context) {}
    ConsoleState(const ConsoleState&) = delete;
    ConsoleState& operator=(const ConsoleState&) = delete;

    ProgramContext& ctx;

    // Cursor and field entry. Positions are reals, rounded when used.
    double row = 1;
    double col = 1;
    double max_len = 0;
    double field_type = field_types::any;
    std::string buffer;
    Key typed_key{};
    Key answer_key{};
    double exit_code = 0;
    double edit_state = 0;

    // Messages.
    std::string message_text;
    std::string help_text;
    double pause_status = 0;

    // Configuration and header.
    std::string colour_text = std::string(40, '\0');
    std::string company;
    std::string system_title;
    std::string program_title;
    std::string header_day;
    std::string header_month;
    std::string header_year;

    // Dates.
    std::string today_yymmdd;
    std::string check_date;
    std::string date_year;
    std::string date_month;
    std::string date_day;
    double date_invalid = 0;
    double month_number = 0;
    std::string day_number_date;
    double day_number = 0;
    double whole_years = 0;

    // Drawing.
    std::string center_text;
    double center_width = 0;
    double center_col = 0;
    double fill_first_row = 0;
    double fill_last_row = 0;
    double fill_col = 0;
    double fill_width = 0;

    // PRMPLU.QUE stays open for the whole run with ParameterRecord in its buffer; COLORS.ZVR
    // stays open after its record 1 was read.
    RecordFile parameter_file;
    RecordFile colour_file;

    TextScreen& screen() { return ctx.screen(); }
    Keyboard& keyboard() { return ctx.keyboard(); }
};

}  // namespace zevra
