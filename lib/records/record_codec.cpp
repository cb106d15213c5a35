/*
 * Copies single fields between a record's bytes and C++ values. Each get and put first has
 * check_field test the 1-based position and the width against the record's real size, and only
 * then touches the bytes. The puts overwrite in place and never change the record's length.
 */
#include "records/record_codec.h"

#include <bit>
#include <cstring>

#include "platform/runtime_error.h"

namespace zevra {

static_assert(std::endian::native == std::endian::little, "the record files are little-endian");

namespace {

// A field outside its record is a fault of the program, not of the file: stop it with a
// run-time error rather than touch bytes that are not the record's.
void check_field(std::string_view record, int pos, int width) {
    // Position 42 with width 2 fits a record of 43 bytes (41 + 2 = 43); width 3 does not. pos is
    // tested first because pos - 1 below zero would become a huge unsigned number.
    if (pos < 1 || width < 0 || static_cast<std::size_t>(pos - 1) + static_cast<std::size_t>(width) > record.size())
        raise_error(errors::ILLEGAL_FUNCTION_CALL, "campo " + std::to_string(pos) + "," + std::to_string(width) +
                                                       " fuera de un registro de " + std::to_string(record.size()));
}

}  // namespace

std::string get_text(std::string_view record, int pos, int width) {
    check_field(record, pos, width);
    return std::string(record.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(width)));
}

// "AB" in a field of width 4 is stored as "AB" and two blanks, so nothing of a longer old value
// remains.
void put_text(std::string& record, int pos, int width, std::string_view text) {
    check_field(record, pos, width);
    for (int i = 0; i < width; ++i)
        record[static_cast<std::size_t>(pos - 1 + i)] =
            i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
}

double get_double(std::string_view record, int pos) {
    check_field(record, pos, 8);
    double v;
    // Copied bytewise because a field may start at an address that is not aligned for a double.
    std::memcpy(&v, record.data() + pos - 1, sizeof v);
    return v;
}

void put_double(std::string& record, int pos, double value) {
    check_field(record, pos, 8);
    std::memcpy(record.data() + pos - 1, &value, sizeof value);
}

std::int16_t get_int16(std::string_view record, int pos) {
    check_field(record, pos, 2);
    std::int16_t v;
    std::memcpy(&v, record.data() + pos - 1, sizeof v);
    return v;
}

void put_int16(std::string& record, int pos, std::int16_t value) {
    check_field(record, pos, 2);
    std::memcpy(record.data() + pos - 1, &value, sizeof value);
}

std::uint8_t get_byte(std::string_view record, int pos) {
    check_field(record, pos, 1);
    // The cast keeps bytes above 127 positive where char is signed.
    return static_cast<std::uint8_t>(record[static_cast<std::size_t>(pos - 1)]);
}

void put_byte(std::string& record, int pos, std::uint8_t value) {
    check_field(record, pos, 1);
    record[static_cast<std::size_t>(pos - 1)] = static_cast<char>(value);
}

}  // namespace zevra
