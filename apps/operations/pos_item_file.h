#pragma once
// POS-B, the item file of the POS side: 128-byte records of which only the type, the code and
// the two names are read. A PLU item is a record of type 18 whose code has neither "0" as its
// second nor as its third character.
#include <string>
#include <string_view>

namespace zevra {

constexpr const char* POS_ITEM_FILE = "POS-B";
constexpr int POS_ITEM_RECORD_LENGTH = 128;
constexpr int POS_PLU_RECORD_TYPE = 18;

struct PosItemRecord {
    std::string record_type;  // 2 characters, read as a number
    std::string plu_code;     // 5
    std::string long_name;    // 24
    std::string short_name;   // 8

    static PosItemRecord decode(std::string_view bytes);
    bool is_plu_item() const;
};

}  // namespace zevra
