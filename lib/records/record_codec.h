#pragma once
// Field encoding of every record of the system: text fixed-width, left-justified and
// blank-padded (CP437 bytes, no terminator); 8-byte IEEE doubles and 2-byte signed integers,
// little-endian. Positions are 1-based byte numbers as the record layouts give them.
#include <cstdint>
#include <string>
#include <string_view>

namespace zevra {

// The field's bytes as they stand (a text of zero bytes stays zero bytes).
std::string get_text(std::string_view record, int pos, int width);
// Cut to the width, or padded with blanks.
void put_text(std::string& record, int pos, int width, std::string_view text);
double get_double(std::string_view record, int pos);
void put_double(std::string& record, int pos, double value);
std::int16_t get_int16(std::string_view record, int pos);
void put_int16(std::string& record, int pos, std::int16_t value);
std::uint8_t get_byte(std::string_view record, int pos);
void put_byte(std::string& record, int pos, std::uint8_t value);

}  // namespace zevra
