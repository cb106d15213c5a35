#pragma once
// One open fixed-length random-access file of a program. Opening creates a missing file
// empty; reading past the end gives zero bytes and sets at_end; writing past the end extends
// the file. Each file has one record buffer: a read fills it, a write sends it whole, and
// setting a field changes only that field's bytes. Every access runs under the program's
// handler (guard), so a file in use is retried and other failures end the program.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/program_context.h"
#include "records/record_codec.h"

namespace zevra {

class RecordFile : public OpenFile {
public:
    explicit RecordFile(ProgramContext& ctx);
    ~RecordFile() override;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // `name` as the programs write it: plain, with a drive prefix, or "\DIR\NAME".
    void open(std::string_view name, int record_length,
              std::source_location where = std::source_location::current());
    // As open, for a file that holds keys: others never read it (FileSystem::open_keys).
    void open_keys(std::string_view name, int record_length,
                   std::source_location where = std::source_location::current());
    // A new, empty file of this run alone beside the file that `name` names, under a name of
    // its own (FileSystem::create_unique); path() tells which.
    void create_unique(std::string_view name, int record_length,
                       std::source_location where = std::source_location::current());
    // Opens again the file of this run's own at `own` (never through a link); `name` is the
    // name the program knows the file by.
    void open_own(std::string_view name, const std::filesystem::path& own, int record_length,
                  std::source_location where = std::source_location::current());
    bool is_open() const { return static_cast<bool>(handle_); }
    void read(std::int64_t n, std::source_location where = std::source_location::current());
    void write(std::int64_t n, std::source_location where = std::source_location::current());
    // Records from record `first` on, in one call: a run of contiguous records costs one
    // system call, and a failure leaves no half-record of ours behind.
    void write_run(std::int64_t first, std::string_view records,
                   std::source_location where = std::source_location::current());
    // Reads the whole file into memory: later reads come from there, so a report that reads
    // it under the shared lock and then lets the lock go sees one state of the file all through.
    void read_whole_file(std::source_location where = std::source_location::current());
    void close() override;
    void forget_cached_data() override { cache_valid_ = false; cache_.clear(); }

    bool at_end() const { return at_end_; }
    const std::string& name() const { return name_; }
    // Where the file lies, once opened.
    const std::string& path() const { return path_; }
    int record_length() const { return record_length_; }
    // Whole records the file holds.
    std::int64_t record_count(std::source_location where = std::source_location::current());
    // Flushes what was written to the disk.
    void sync(std::source_location where = std::source_location::current());
    // Cuts the file to its first n records (a rollback puts a log back to its old length).
    void truncate_records(std::int64_t n, std::source_location where = std::source_location::current());

    // The file's one record buffer: a read fills it, a write sends it whole, and setting a
    // field changes only that field's bytes, so the fields a writer leaves alone keep the bytes
    // of the last read.
    std::string& buffer() { return buffer_; }
    const std::string& buffer() const { return buffer_; }

    std::string text(int pos, int width) const { return get_text(buffer_, pos, width); }
    void set_text(int pos, int width, std::string_view value) { put_text(buffer_, pos, width, value); }
    double real(int pos) const { return get_double(buffer_, pos); }
    void set_real(int pos, double value) { put_double(buffer_, pos, value); }
    std::int16_t integer(int pos) const { return get_int16(buffer_, pos); }
    void set_integer(int pos, std::int16_t value) { put_int16(buffer_, pos, value); }
    std::uint8_t byte(int pos) const { return get_byte(buffer_, pos); }
    void set_byte(int pos, std::uint8_t value) { put_byte(buffer_, pos, value); }

private:
    // Opens with `opener`, which gets the resolved path of the name and may name another.
    using Opener = std::function<std::unique_ptr<FileHandle>(std::filesystem::path&)>;
    void open_with(std::string_view name, int record_length, std::source_location where, const Opener& opener);
    // Raises 52 when the file is not open.
    FileHandle& handle(std::source_location where);
    void load_block(std::uint64_t block_start);
    // Another RecordFile of this program wrote the same file: what we read ahead may be old.
    void drop_read_ahead();

    ProgramContext& ctx_;
    std::string name_;
    std::string path_;
    int record_length_ = 0;
    std::unique_ptr<FileHandle> handle_;
    std::string buffer_;
    bool at_end_ = false;
    // Read-ahead of whole blocks of records, so a scan of 3000 records costs a few system
    // calls. The block covers [block_start_, block_start_ + block_span_) of the file; cache_
    // holds the bytes of it that the file has (shorter at the end of the file).
    std::string cache_;
    bool cache_valid_ = false;
    std::uint64_t block_start_ = 0;
    std::uint64_t block_span_ = 0;
};

// Closes every file the program holds.
inline void close_all_files(ProgramContext& ctx) { ctx.close_all_files(); }

}  // namespace zevra
