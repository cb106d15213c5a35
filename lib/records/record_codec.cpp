#include "records/record_codec.h"

#include <bit>
#include <cstring>

namespace zevra {

static_assert(std::endian::native == std::endian::little, "the record files are little-endian");

std::string get_text(std::string_view record, int pos, int width) {
    return std::string(record.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(width)));
}

void put_text(std::string& record, int pos, int width, std::string_view text) {
    for (int i = 0; i < width; ++i)
        record[static_cast<std::size_t>(pos - 1 + i)] =
            i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
}

double get_double(std::string_view record, int pos) {
    double v;
    std::memcpy(&v, record.data() + pos - 1, sizeof v);
    return v;
}

void put_double(std::string& record, int pos, double value) {
    std::memcpy(record.data() + pos - 1, &value, sizeof value);
}

std::int16_t get_int16(std::string_view record, int pos) {
    std::int16_t v;
    std::memcpy(&v, record.data() + pos - 1, sizeof v);
    return v;
}

void put_int16(std::string& record, int pos, std::int16_t value) {
    std::memcpy(record.data() + pos - 1, &value, sizeof value);
}

std::uint8_t get_byte(std::string_view record, int pos) {
    return static_cast<std::uint8_t>(record[static_cast<std::size_t>(pos - 1)]);
}

void put_byte(std::string& record, int pos, std::uint8_t value) {
    record[static_cast<std::size_t>(pos - 1)] = static_cast<char>(value);
}

}  // namespace zevra
