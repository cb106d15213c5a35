/*
 * Cuts the type, code and two names out of a raw POS item record and decides whether it is a PLU
 * item.
 */
#include "operations/pos_item_file.h"

#include "console/number_format.h"
#include "records/record_codec.h"

namespace zevra {

PosItemRecord PosItemRecord::decode(std::string_view bytes) {
    return PosItemRecord{get_text(bytes, 1, 2), get_text(bytes, 3, 5), get_text(bytes, 23, 24),
                         get_text(bytes, 47, 8)};
}

bool PosItemRecord::is_plu_item() const {
    // Indexes count from 0, so code "12045" fails on its third character and "12305" passes.
    return text_to_number(record_type) == POS_PLU_RECORD_TYPE && plu_code[1] != '0' && plu_code[2] != '0';
}

}  // namespace zevra
