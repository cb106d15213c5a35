#pragma once
// What the two maintenance forms share: labels, value boxes and values written at column 19 in
// the colour pairs of the colour record.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_state.h"
#include "records/parameter_record.h"

namespace zevra {

constexpr int FORM_LABEL_COL = 2;
constexpr int FORM_VALUE_COL = 19;

// A label at column 2 of the row in colour pair 2.
void show_form_label(ConsoleState& s, int row, std::string_view label);
// A value box or a value at column 19 in colour pair 3, then white on black and bright white
// foreground, as the forms leave the colours after each box.
void show_form_value(ConsoleState& s, int row, std::string_view text);

// The parameter record as the file holds it now (another terminal may have changed it since the
// start), in the open PRMPLU.QUE buffer.
void read_parameter_record(ConsoleState& s);
// Writes the form's own fields over the record as the file holds it now, so that what another
// program saved in the other fields meanwhile stays; all-or-nothing, on the disk when it returns.
void save_parameter_fields(ConsoleState& s, const std::vector<std::pair<FieldPos, std::string>>& fields);

// The loop both forms share: the fields edited in turn by `edit_one` (given a field, it returns
// the next one, or -1 to leave the form), then the transmit confirmation: Esc reopens the last
// field, "C" drops the changes (`load`), "1" writes them (`save`), rings and loads again; any
// other key is "Invalido..." and the confirmation is asked again. Returns when the form is left.
void run_form_loop(ConsoleState& s, int field_count, const std::function<int(int)>& edit_one,
                   const std::function<void()>& load, const std::function<void()>& save);

}  // namespace zevra
