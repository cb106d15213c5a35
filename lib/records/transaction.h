#pragma once
// A change of several records, or of several files, made all-or-nothing. Under the exclusive
// lock of the installation the program reads again what it will change (the read-ahead of
// every open file is dropped), names the record ranges it will write, and the before-images of
// those ranges go into a journal beside the files, flushed with its directory before the first
// write. Once every write is flushed the journal goes. A journal found at a start is a change
// cut short and is rolled back, after it is checked against the files: one that does not fit
// them (lengths no write of it could have left) is refused and removed without touching them.
//
// A change that writes one record over every slot of its files (the annual close) keeps no
// before-images: its journal holds the record and the ranges, and a change cut short is carried
// through to its end at the next start instead. The files still end as before or as after it,
// and the journal stays a few hundred bytes where before-images would double the close's writes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/installation_lock.h"

namespace zevra {

constexpr const char* JOURNAL_FILE = "ZEVRA.JNL";

struct Journal {
    struct Range {
        std::uint64_t offset = 0;
        std::string before;  // the bytes there before the change, within the old length
    };
    struct File {
        std::string name;  // a plain name of the program directory
        bool existed = false;
        std::uint64_t length = 0;  // before the change
        std::uint64_t limit = 0;   // the longest the change can make the file
        std::vector<Range> ranges;
        // A fill: `fill_count` copies of `fill` from `fill_offset` (no ranges then).
        std::string fill;
        std::uint64_t fill_offset = 0;
        std::uint64_t fill_count = 0;
    };
    std::string program;
    // A journal of fills is carried through; one of before-images is rolled back.
    bool forward = false;
    std::vector<File> files;

    std::string encode() const;
    // Nothing when the bytes are not one whole, intact journal of sane figures.
    static std::optional<Journal> decode(std::string_view bytes);
};

class Transaction {
public:
    // Waits for the exclusive lock; what the program reads from here on comes from the files.
    explicit Transaction(ProgramContext& ctx);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Records [first, first + count) of the file will be written (a range past its end makes
    // it longer).
    void keep(std::string_view name, int record_length, std::int64_t first, std::int64_t count);
    // Records [first, first + count) of the file will all be written as `record`. A transaction
    // holds fills or kept ranges, never both: one is carried through, the other undone.
    void fill(std::string_view name, std::int64_t first, std::int64_t count, const std::string& record);
    // Writes the journal and flushes it and its directory: the writes may start.
    void begin_writes();
    // The caller has flushed every file it wrote: the journal goes and the lock is released.
    void commit();

private:
    ProgramContext& ctx_;
    InstallationLock lock_;
    Journal journal_;
    bool journal_written_ = false;
};

// At a program's start, under the exclusive lock: rolls back a change that was cut short, or
// carries a fill through (or removes a journal that does not fit the files), and notes what it
// did in the installation's log. Returns true when a file was put back or completed.
bool roll_back_interrupted_change(ProgramContext& ctx);

}  // namespace zevra
