/*
 * Shows form labels and values, reads and saves record 1 of the parameter file, and drives a
 * form's key loop. The loop knows nothing of the fields: edit_one returns the index to go to next,
 * and load and save come from the caller.
 */
#include "settings/form_values.h"

#include "console/message_line.h"
#include "console/screen.h"
#include "records/transaction.h"

namespace zevra {

void show_form_label(ConsoleState& s, int row, std::string_view label) {
    set_color_pair(s, 2);
    write_line_at(s, row, FORM_LABEL_COL, label);
}

void show_form_value(ConsoleState& s, int row, std::string_view text) {
    set_color_pair(s, 3);
    write_line_at(s, row, FORM_VALUE_COL, text);
    set_color_preset(s, 7, 0);
    set_foreground_color(s, 15);
}

void read_parameter_record(ConsoleState& s) {
    InstallationLock lock(s.ctx, LockMode::shared);
    // Dropped before the read, so that the values come from the file and not from an earlier read.
    s.parameter_file.forget_cached_data();
    s.parameter_file.read(1);
}

void save_parameter_fields(ConsoleState& s, const std::vector<std::pair<FieldPos, std::string>>& fields) {
    Transaction change(s.ctx);
    // Read afresh inside the transaction, so that fields outside the list are written back with
    // their current contents.
    s.parameter_file.read(1);
    for (const auto& [field, value] : fields) s.parameter_file.set_text(field.pos, field.width, value);
    change.keep(PARAMETER_FILE, PARAMETER_RECORD_LENGTH, 1, 1);
    change.begin_writes();
    s.parameter_file.write(1);
    s.parameter_file.sync();
    change.commit();
}

void run_form_loop(ConsoleState& s, int field_count, const std::function<int(int)>& edit_one,
                   const std::function<void()>& load, const std::function<void()>& save) {
    int k = 0;
    for (;;) {
        // A negative index from edit_one leaves the form without saving; field_count or more leads
        // to the question below.
        if (k < 0) return;
        if (k < field_count) {
            k = edit_one(k);
            continue;
        }
        ask_transmit_key(s);
        const Key answer = s.answer_key;
        if (answer == Key::character(27)) {
            // Escape goes back to the last field; in a form without fields this gives -1 and ends
            // the loop.
            k = field_count - 1;
        } else if (answer == Key::character('C')) {
            load();
            k = 0;
        } else if (answer == Key::character('1')) {
            save();
            beep(s);
            load();
            k = 0;
        } else {
            msg_invalid(s);
        }
    }
}

}  // namespace zevra
