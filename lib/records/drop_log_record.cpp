/*
 * Turns a drop log record into its 43 stored bytes and back, with both directions using the same
 * field positions. The fields cover the record without gaps, so decoding 43 bytes and encoding the
 * result gives the same bytes. Nothing here checks that a number, date or time is well formed.
 */
#include "records/drop_log_record.h"

#include "records/record_codec.h"

namespace zevra {

DropLogRecord DropLogRecord::decode(std::string_view bytes) {
    std::string whole(bytes.substr(0, DROP_LOG_RECORD_LENGTH));
    // Gives each get_text a full record to cut from. An input of 40 bytes leaves zero bytes in the
    // last character of drop_time and in both of line_end.
    whole.resize(DROP_LOG_RECORD_LENGTH, '\0');
    namespace f = drop_log_fields;
    DropLogRecord r;
    r.entry_number = get_text(whole, f::entry_number.pos, f::entry_number.width);
    r.emitter_number = get_text(whole, f::emitter_number.pos, f::emitter_number.width);
    r.receptor_number = get_text(whole, f::receptor_number.pos, f::receptor_number.width);
    r.transferred_sales = get_text(whole, f::transferred_sales.pos, f::transferred_sales.width);
    r.transferred_days = get_text(whole, f::transferred_days.pos, f::transferred_days.width);
    r.drop_date = get_text(whole, f::drop_date.pos, f::drop_date.width);
    r.drop_time = get_text(whole, f::drop_time.pos, f::drop_time.width);
    r.line_end = get_text(whole, f::line_end.pos, f::line_end.width);
    return r;
}

std::string DropLogRecord::encode() const {
    namespace f = drop_log_fields;
    std::string out(DROP_LOG_RECORD_LENGTH, ' ');
    put_text(out, f::entry_number.pos, f::entry_number.width, entry_number);
    put_text(out, f::emitter_number.pos, f::emitter_number.width, emitter_number);
    put_text(out, f::receptor_number.pos, f::receptor_number.width, receptor_number);
    put_text(out, f::transferred_sales.pos, f::transferred_sales.width, transferred_sales);
    put_text(out, f::transferred_days.pos, f::transferred_days.width, transferred_days);
    put_text(out, f::drop_date.pos, f::drop_date.width, drop_date);
    put_text(out, f::drop_time.pos, f::drop_time.width, drop_time);
    // Written from the member, so a decoded record keeps the ending it had, even if that was not
    // CR LF.
    put_text(out, f::line_end.pos, f::line_end.width, line_end);
    return out;
}

}  // namespace zevra
