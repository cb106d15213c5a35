#pragma once
#include <string>
#include <string_view>

namespace zevra {

// The VAT text of the parameter record: two integer digits, a point and two fraction digits,
// worked out on the decimal digits of the entry as typed (never on a binary approximation):
// 16 -> "16.00", 7.5 -> "07.50", 1.155 -> "01.15", -5.25 -> "06.75", abc -> "00.00".
std::string normalise_vat_percent(std::string_view entry);

}  // namespace zevra
