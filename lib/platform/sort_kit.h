#pragma once
// The record sort kit that the ranking reports call. It keeps the old kit's call: one
// parameter string, an error code and a record count, all three by reference.
//
// The string is fields separated by "\":
//   o1 \ o2 \ o3 \ o4 \ INPUT \ OUTPUT \ o7 \ LENGTH \ Y|N \ Y|N \ 0|drive letter
//   then keys: START \ LEN \ A|D (order) \ A|D|I (text, 8-byte real, 2-byte integer) ... \ 0
//   then Y and deletion clauses: D \ START \ LEN \ A|D|I \ E|N|L|G \ VALUE ... \ 0
//   or N alone (no clauses).
// o1-o4 and o7 are whole numbers that change nothing here. Names are written as the programs
// write them (a drive prefix is allowed). The sort is stable; records of a deletion clause are
// dropped; the result goes to a new temporary file of the run's own beside the output that is
// then renamed over it, so any failure leaves the files as they were.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/paths.h"

namespace zevra {

// Error codes of the kit itself; a failing file operation gives its run-time error number
// (53 input missing, 61 disk full, 64 bad name, 68 drive without directory, 70 in use, ...).
namespace sort_errors {
constexpr std::int16_t BAD_PARAMETERS = 1;
// The input's size is not a whole number of records: it is not the file the string names.
constexpr std::int16_t PARTIAL_RECORD = 2;
}  // namespace sort_errors

struct SortKey {
    int start = 1;  // byte, from 1
    int length = 1;
    bool descending = false;
    char type = 'A';  // 'A' text (bytewise), 'D' 8-byte real, 'I' 2-byte integer
    bool operator==(const SortKey&) const = default;
};

struct SortDeletion {
    int start = 1;
    int length = 1;
    char type = 'I';
    char comparison = 'E';  // 'E' equal, 'N' not equal, 'L' less, 'G' greater
    std::string value;      // as written in the string
    bool operator==(const SortDeletion&) const = default;
};

struct SortJob {
    std::string input;
    std::string output;
    int record_length = 0;
    std::vector<SortKey> keys;
    std::vector<SortDeletion> deletions;
};

// Nothing when the string breaks any rule of the format above.
std::optional<SortJob> parse_sort_parameters(std::string_view parameters);

// The kit's call. error_code 0 = sorted; record_count = records written, as a 2-byte integer
// (a count above 32767 comes back negative, as the old kit gave it). On failure the input and
// output are untouched and record_count is 0.
// Reals compare by value, NaN below every number; -0 equals 0.
void sort_kit(FileSystem& files, const Paths& paths, std::string& parameters, std::int16_t& error_code,
              std::int16_t& record_count);

}  // namespace zevra
