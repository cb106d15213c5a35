#include "records/record_file.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace zevra {

namespace {
constexpr std::uint64_t READ_AHEAD = 64 * 1024;
}

RecordFile::RecordFile(ProgramContext& ctx) : ctx_(ctx) {}

RecordFile::~RecordFile() {
    if (handle_) ctx_.unregister_file(this);
}

void RecordFile::open(std::string_view name, int record_length, std::source_location where) {
    if (handle_) close();
    guard(ctx_, [&] {
        auto path = ctx_.paths().resolve(name);
        handle_ = ctx_.files().open(path);
    }, where);
    name_ = std::string(name);
    record_length_ = record_length;
    buffer_.assign(static_cast<std::size_t>(record_length), '\0');
    at_end_ = false;
    cache_.clear();
    ctx_.register_file(this);
}

void RecordFile::load_block(std::uint64_t offset) {
    std::uint64_t want = std::max<std::uint64_t>(READ_AHEAD, static_cast<std::uint64_t>(record_length_));
    want -= want % static_cast<std::uint64_t>(record_length_);
    cache_.assign(want, '\0');
    std::size_t got = handle_->read_at(offset, std::as_writable_bytes(std::span(cache_.data(), cache_.size())));
    cache_.resize(got);
    cache_offset_ = offset;
}

void RecordFile::read(std::int64_t n, std::source_location where) {
    if (!handle_ || n < 1) raise_error(n < 1 ? errors::BAD_FILE_NAME : errors::BAD_FILE_NAME, "registro " + std::to_string(n) + " de " + name_, where);
    guard(ctx_, [&] {
        std::uint64_t len = static_cast<std::uint64_t>(record_length_);
        std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * len;
        if (cache_.empty() || offset < cache_offset_ || offset + len > cache_offset_ + cache_.size())
            load_block(offset);
        std::uint64_t avail = 0;
        if (offset >= cache_offset_ && offset < cache_offset_ + cache_.size())
            avail = std::min<std::uint64_t>(len, cache_offset_ + cache_.size() - offset);
        std::fill(buffer_.begin(), buffer_.end(), '\0');
        if (avail) std::memcpy(buffer_.data(), cache_.data() + (offset - cache_offset_), avail);
        at_end_ = avail < len;
    }, where);
}

void RecordFile::write(std::int64_t n, std::source_location where) {
    if (!handle_ || n < 1) raise_error(errors::BAD_FILE_NAME, "registro " + std::to_string(n) + " de " + name_, where);
    guard(ctx_, [&] {
        std::uint64_t len = static_cast<std::uint64_t>(record_length_);
        std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * len;
        handle_->write_at(offset, std::as_bytes(std::span(buffer_.data(), buffer_.size())));
        // Keep the read-ahead true to the file: patch the record in, or drop the block.
        if (!cache_.empty() && offset >= cache_offset_ && offset + len <= cache_offset_ + cache_.size())
            std::memcpy(cache_.data() + (offset - cache_offset_), buffer_.data(), len);
        else
            cache_.clear();
    }, where);
}

std::int64_t RecordFile::record_count(std::source_location where) {
    return guard(ctx_, [&] {
        return static_cast<std::int64_t>(handle_->size() / static_cast<std::uint64_t>(record_length_));
    }, where);
}

void RecordFile::sync(std::source_location where) {
    guard(ctx_, [&] { handle_->sync(); }, where);
}

void RecordFile::truncate_records(std::int64_t n, std::source_location where) {
    guard(ctx_, [&] {
        handle_->truncate(static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(record_length_));
        cache_.clear();
    }, where);
}

void RecordFile::close() {
    if (!handle_) return;
    handle_.reset();
    cache_.clear();
    ctx_.unregister_file(this);
}

}  // namespace zevra
