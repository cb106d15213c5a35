/*
 * Reads and writes fixed-length records through one record buffer and a read-ahead block. The ways
 * to open share open_with, which resolves the name, resets the state and enters the file both with
 * the program context and in the process-wide list here. read copies out of the block and loads
 * another when the record lies outside it; write_run goes to the file first and then brings the
 * block up to date. The list lets a write or a truncation drop the blocks of other objects on the
 * same path.
 */
#include "records/record_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

namespace zevra {

namespace {

constexpr std::uint64_t READ_AHEAD = 64 * 1024;

// Every open RecordFile of the process, so that a write through one of them keeps the
// read-ahead of another on the same file true. Programs are single-threaded.
std::vector<RecordFile*>& open_record_files() {
    // Holds plain pointers; close takes an object out, and the destructor calls close, so no entry
    // outlives its object.
    static std::vector<RecordFile*> files;
    return files;
}

// A record number of 0, a file used before it was opened: faults of the program. The handler
// sees them (and shows their number and line); they are never retried.
[[noreturn]] void program_fault(ProgramContext& ctx, int number, const std::string& detail,
                                std::source_location where) {
    RuntimeError error(number, detail, where);
    if (ctx.has_handler()) ctx.handle(error);
    // Thrown even when the handler returns, so callers can rely on not coming back from here.
    throw error;
}

}  // namespace

RecordFile::RecordFile(ProgramContext& ctx) : ctx_(ctx) {}

RecordFile::~RecordFile() { close(); }

FileHandle& RecordFile::handle(std::source_location where) {
    if (!handle_) program_fault(ctx_, errors::BAD_FILE_NUMBER, "archivo no abierto " + name_, where);
    return *handle_;
}

void RecordFile::open(std::string_view name, int record_length, std::source_location where) {
    open_with(name, record_length, where, [&](std::filesystem::path& path) { return ctx_.files().open(path); });
}

void RecordFile::open_keys(std::string_view name, int record_length, std::source_location where) {
    open_with(name, record_length, where, [&](std::filesystem::path& path) { return ctx_.files().open_keys(path); });
}

void RecordFile::create_unique(std::string_view name, int record_length, std::source_location where) {
    open_with(name, record_length, where, [&](std::filesystem::path& path) {
        std::filesystem::path created;
        auto handle = ctx_.files().create_unique(path, created);
        // Passes the name really created back to open_with, so that path_ tells that file and not
        // the one `name` stands for.
        path = created;
        return handle;
    });
}

void RecordFile::open_own(std::string_view name, const std::filesystem::path& own, int record_length,
                          std::source_location where) {
    open_with(name, record_length, where, [&](std::filesystem::path& path) {
        path = own;
        return ctx_.files().open_own(own);
    });
}

void RecordFile::open_with(std::string_view name, int record_length, std::source_location where,
                           const Opener& opener) {
    // The old file is closed before the new one is tried, so a failed open leaves this object
    // closed.
    if (handle_) close();
    // Later code divides by the record length, so zero must not get through.
    if (record_length < 1)
        program_fault(ctx_, errors::ILLEGAL_FUNCTION_CALL,
                      "longitud de registro " + std::to_string(record_length) + " de " + std::string(name), where);
    std::filesystem::path path;
    guard(ctx_, [&] {
        // Resolved inside the guarded step, so each attempt starts from the name's own path even
        // if an opener replaced it.
        path = ctx_.paths().resolve(name);
        handle_ = opener(path);
    }, where);
    name_ = std::string(name);
    // This string is what decides whether two objects are on the same file.
    path_ = path.lexically_normal().string();
    record_length_ = record_length;
    buffer_.assign(static_cast<std::size_t>(record_length), '\0');
    at_end_ = false;
    cache_valid_ = false;
    cache_.clear();
    ctx_.register_file(this);
    open_record_files().push_back(this);
}

void RecordFile::load_block(std::uint64_t block_start) {
    auto len = static_cast<std::uint64_t>(record_length_);
    // The largest whole number of records within 64 KB, but at least one: for 43-byte records 1524
    // of them, 65532 bytes. No record then straddles two blocks.
    std::uint64_t span = std::max<std::uint64_t>(1, READ_AHEAD / len) * len;
    // Stays false if the read fails, so that a half-filled block is never used.
    cache_valid_ = false;
    cache_.assign(span, '\0');
    std::size_t got = handle_->read_at(block_start, std::as_writable_bytes(std::span(cache_.data(), cache_.size())));
    cache_.resize(got);
    block_start_ = block_start;
    // The full span even when the file gave fewer bytes: records missing at the file's end are
    // then answered from the block.
    block_span_ = span;
    cache_valid_ = true;
}

void RecordFile::read(std::int64_t n, std::source_location where) {
    handle(where);
    auto len = static_cast<std::uint64_t>(record_length_);
    // Keeps n times the record length within a signed 64-bit number.
    if (n < 1 || static_cast<std::uint64_t>(n) > std::numeric_limits<std::int64_t>::max() / len)
        program_fault(ctx_, errors::BAD_RECORD_NUMBER, "registro " + std::to_string(n) + " de " + name_, where);
    std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * len;
    guard(ctx_, [&] {
        // A record inside the block is served without asking the disk, so another program's change
        // shows only after the block is dropped.
        if (!cache_valid_ || offset < block_start_ || offset >= block_start_ + block_span_) {
            std::uint64_t span = std::max<std::uint64_t>(1, READ_AHEAD / len) * len;
            // Rounds down to a block start. Record 600 of 128 bytes lies at offset 76672, so the
            // block from 65536 is loaded and the record is found 11136 bytes into it.
            load_block(offset / span * span);
        }
        std::uint64_t in_block = offset - block_start_;
        // Less than len for a record cut off by the file's end, and 0 for one wholly past it. The
        // rest of the buffer stays zero and at_end_ is set in both cases.
        std::uint64_t avail = cache_.size() > in_block ? std::min<std::uint64_t>(len, cache_.size() - in_block) : 0;
        std::fill(buffer_.begin(), buffer_.end(), '\0');
        if (avail) std::memcpy(buffer_.data(), cache_.data() + in_block, avail);
        at_end_ = avail < len;
    }, where);
}

void RecordFile::write(std::int64_t n, std::source_location where) { write_run(n, buffer_, where); }

void RecordFile::write_run(std::int64_t first, std::string_view records, std::source_location where) {
    handle(where);
    auto len = static_cast<std::uint64_t>(record_length_);
    // Rounded up, so a partial last record counts in the range check: 100 bytes at length 43 count
    // as 3.
    const std::uint64_t count = (records.size() + len - 1) / len;
    if (first < 1 || static_cast<std::uint64_t>(first) > std::numeric_limits<std::int64_t>::max() / len - count)
        program_fault(ctx_, errors::BAD_RECORD_NUMBER, "registro " + std::to_string(first) + " de " + name_, where);
    std::uint64_t offset = static_cast<std::uint64_t>(first - 1) * len;
    guard(ctx_, [&] {
        handle_->write_at(offset, std::as_bytes(std::span(records.data(), records.size())));
    }, where);
    // Keep the read-ahead true to the file. The write may also have made the file longer, so
    // that records our block saw as missing are now there as zero bytes.
    if (cache_valid_) {
        const std::uint64_t end = offset + records.size();
        const std::uint64_t block_end = block_start_ + block_span_;
        // Only the part of the write that overlaps the block is copied. With a block of 0 to
        // 65536, 256 bytes written at 65408 put their first 128 into it.
        const std::uint64_t from = std::max(offset, block_start_);
        const std::uint64_t to = std::min(end, block_end);
        if (from < to) {
            if (cache_.size() < to - block_start_) cache_.resize(to - block_start_, '\0');
            std::memcpy(cache_.data() + (from - block_start_), records.data() + (from - offset), to - from);
        }
        // The file now reaches beyond the block, so the block must be full length. After
        // read_whole_file this cannot happen, as that block has no end; the cache grows with the
        // write instead.
        if (end > block_end) cache_.resize(block_span_, '\0');
    }
    // Other objects lose a whole-file copy too; their next read loads an ordinary block.
    for (RecordFile* other : open_record_files())
        if (other != this && other->path_ == path_) other->drop_read_ahead();
}

void RecordFile::read_whole_file(std::source_location where) {
    FileHandle& h = handle(where);
    guard(ctx_, [&] {
        std::uint64_t size = h.size();
        cache_valid_ = false;
        cache_.assign(size, '\0');
        // Cut to the bytes really read, in case the file gave fewer than its size promised.
        cache_.resize(h.read_at(0, std::as_writable_bytes(std::span(cache_.data(), cache_.size()))));
        block_start_ = 0;
        // One block without end: a record past the file's end reads as missing from memory too,
        // instead of a new block from the disk.
        block_span_ = std::numeric_limits<std::uint64_t>::max();
        cache_valid_ = true;
    }, where);
}

void RecordFile::drop_read_ahead() {
    cache_valid_ = false;
    cache_.clear();
}

std::int64_t RecordFile::record_count(std::source_location where) {
    FileHandle& h = handle(where);
    // Asks the file, not the cache. The division leaves out a partial last record: 90 bytes at
    // length 43 are 2 records.
    return guard(ctx_, [&] { return static_cast<std::int64_t>(h.size() / static_cast<std::uint64_t>(record_length_)); },
                 where);
}

void RecordFile::sync(std::source_location where) {
    FileHandle& h = handle(where);
    guard(ctx_, [&] { h.sync(); }, where);
}

void RecordFile::truncate_records(std::int64_t n, std::source_location where) {
    FileHandle& h = handle(where);
    if (n < 0) program_fault(ctx_, errors::BAD_RECORD_NUMBER, "recorte a " + std::to_string(n) + " de " + name_, where);
    guard(ctx_, [&] { h.truncate(static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(record_length_)); }, where);
    // Includes this object, whose block may hold records that were just cut off.
    for (RecordFile* f : open_record_files())
        if (f->path_ == path_) f->drop_read_ahead();
}

void RecordFile::close() {
    // Makes a second close harmless, such as the destructor's after an explicit one. The name,
    // path and record buffer keep their last values.
    if (!handle_) return;
    handle_.reset();
    cache_valid_ = false;
    cache_.clear();
    ctx_.unregister_file(this);
    auto& files = open_record_files();
    files.erase(std::remove(files.begin(), files.end(), this), files.end());
}

}  // namespace zevra
