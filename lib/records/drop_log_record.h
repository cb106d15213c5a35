#pragma once
// BAJMES.LOG: one 43-byte record per waiter removal, appended after the last whole one and never
// changed. Every field is text and each record ends with CR LF, so the file is also a plain text
// file of one 41-character line per removal. The figures are kept as zero-padded number text.
#include <string>
#include <string_view>

#include "records/parameter_record.h"

namespace zevra {

constexpr const char* DROP_LOG_FILE = "BAJMES.LOG";
constexpr int DROP_LOG_RECORD_LENGTH = 43;

namespace drop_log_fields {
constexpr FieldPos entry_number{1, 6};
constexpr FieldPos emitter_number{7, 4};
constexpr FieldPos receptor_number{11, 4};
constexpr FieldPos transferred_sales{15, 12};
constexpr FieldPos transferred_days{27, 3};
constexpr FieldPos drop_date{30, 7};  // 05Mar97
constexpr FieldPos drop_time{37, 5};  // hh:mm
constexpr FieldPos line_end{42, 2};
}  // namespace drop_log_fields

struct DropLogRecord {
    std::string entry_number = std::string(6, ' ');
    std::string emitter_number = std::string(4, ' ');
    std::string receptor_number = std::string(4, ' ');
    std::string transferred_sales = std::string(12, ' ');
    std::string transferred_days = std::string(3, ' ');
    std::string drop_date = std::string(7, ' ');
    std::string drop_time = std::string(5, ' ');
    std::string line_end = "\r\n";

    // The fields as stored, whatever bytes they hold; a short input is read as zero bytes.
    static DropLogRecord decode(std::string_view bytes);
    // Each text cut or blank-padded to its field.
    std::string encode() const;
};

}  // namespace zevra
