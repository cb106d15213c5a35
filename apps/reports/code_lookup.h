#pragma once
// The figures a ranking prints beside a ranked code come from its statistics file: the first
// record, in record order, whose code equals it. The status byte is not looked at, and records
// past the end of a short file take part as zero bytes, exactly as a scan of every slot sees
// them. When no record has the code the caller keeps the figures it had, as the rankings always
// printed them.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "records/record_file.h"

namespace zevra {

template <class Figures>
class CodeLookup {
public:
    // The figures of the first record with `code`; null when none has it. `entry_of(r)` gives
    // record r's code and figures; it is asked for records 1 to `records` at the first look-up
    // only, since the statistics do not change while a report runs.
    template <class EntryOf>
    const Figures* find(const std::string& code, int records, EntryOf entry_of) {
        if (!index_) {
            index_.emplace();
            index_->reserve(static_cast<std::size_t>(records));
            for (int r = 1; r <= records; ++r) {
                auto [key, figures] = entry_of(r);
                index_->try_emplace(std::move(key), std::move(figures));  // the first in record order stays
            }
        }
        auto it = index_->find(code);
        return it == index_->end() ? nullptr : &it->second;
    }

private:
    std::optional<std::unordered_map<std::string, Figures>> index_;
};

// The benchmarks' reference reading of the same rule: the file read from record 1 at every
// look-up. True when record r's code field (`code_width` bytes at `code_pos`) is `code`; that
// record's bytes are then in the file's buffer.
bool scan_for_code(RecordFile& file, int records, int code_pos, int code_width, std::string_view code);

}  // namespace zevra
