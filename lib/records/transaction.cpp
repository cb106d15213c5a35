/*
 * Keeps the journal of a Transaction and recovers from it after a cut. A change is announced with
 * keep or fill, which gather file lengths and either before-images or a repeated record in
 * journal_; begin_writes puts that on disk, the caller writes and flushes its own files, and
 * commit removes the journal. A journal file still present therefore means an unfinished change:
 * roll_back_interrupted_change checks it with Journal::decode and fits_the_files, then runs
 * complete or restore. The order matters, since a range announced after begin_writes is not in the
 * journal on disk.
 */
#include "records/transaction.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "platform/event_log.h"

namespace zevra {

namespace {

constexpr std::string_view MAGIC = "ZVRJNL02";
constexpr std::size_t PROGRAM_WIDTH = 8;
// No file of an installation comes near these: a journal that says otherwise is not one of ours.
constexpr std::uint64_t MAX_FILE_LENGTH = std::uint64_t{1} << 32;
// These bounds are applied when a journal is read: Journal::decode refuses one that goes beyond
// them.
constexpr std::size_t MAX_FILES = 16;
constexpr std::size_t MAX_NAME = 64;
constexpr std::size_t MAX_RECORD = 4096;

// Lowest byte first, whatever the machine's own order: 272 in 4 bytes gives 16, 1, 0, 0.
// Reader::number is the inverse.
void put_le(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    // The loop variable is unsigned char because a signed char above 127 would be sign-extended
    // and change the upper bits of the hash. The multiplication is meant to wrap at 64 bits.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Reads the journal's fields in sequence from a view it does not own. Once take finds too few
// bytes, ok_ stays false and later takes fail too, so a caller can read several numbers and test
// ok() once afterwards.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    std::uint64_t number(int width) {
        if (!take(static_cast<std::size_t>(width))) return 0;
        std::uint64_t v = 0;
        // take has already moved pos_ past the number, hence the step back by width. Going from
        // the last byte down, 16, 1 becomes 1 * 256 + 16 = 272.
        for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes_[pos_ - width + i]);
        return v;
    }
    std::string text(std::uint64_t size) {
        if (size > bytes_.size() || !take(static_cast<std::size_t>(size))) return {};
        return std::string(bytes_.substr(pos_ - size, size));
    }
    bool at_end() const { return pos_ == bytes_.size(); }

private:
    bool take(std::size_t n) {
        // pos_ never passes the end, so this subtraction cannot wrap; pos_ + n could, for a huge
        // n.
        if (!ok_ || bytes_.size() - pos_ < n) return ok_ = false;
        pos_ += n;
        return true;
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Names the journal can hold: plain names of the program directory, never a path elsewhere.
bool plain_name(std::string_view name) {
    // "." and ".." need their own test because the character check below would accept them, and so
    // would an empty name.
    if (name.empty() || name.size() > MAX_NAME || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

// Checks one file entry for figures that contradict each other, before recovery uses them as
// offsets and sizes. A forward entry must have a fill and no ranges, a rollback entry the reverse.
bool sane(const Journal::File& f, bool forward) {
    if (!plain_name(f.name) || f.length > f.limit || f.limit > MAX_FILE_LENGTH) return false;
    if (!f.existed && f.length != 0) return false;
    if (forward) {
        if (!f.ranges.empty() || f.fill.empty() || f.fill.size() > MAX_RECORD) return false;
        // Divides instead of multiplying, so a huge fill_count cannot overflow its way past the
        // test. With a limit of 2,700, offset 0 and a 270-byte record, 10 copies pass and 11 do
        // not.
        if (f.fill_offset > f.limit || f.fill_count > (f.limit - f.fill_offset) / f.fill.size()) return false;
        return true;
    }
    if (!f.fill.empty() || f.fill_count != 0) return false;
    return std::all_of(f.ranges.begin(), f.ranges.end(), [&](const Journal::Range& r) {
        // The offset is tested first, which keeps the subtraction from wrapping. Before-images
        // must lie within the old length, as nothing existed beyond it.
        return r.offset <= f.length && r.before.size() <= f.length - r.offset;
    });
}

std::filesystem::path path_of(ProgramContext& ctx, std::string_view name) {
    return guard(ctx, [&] { return ctx.paths().resolve(name); });
}

void sync_program_dir(ProgramContext& ctx) {
    guard(ctx, [&] { ctx.files().sync_directory(ctx.paths().program_dir()); });
}

// Whether the files stand where the change's own writes could have left them: no shorter than
// before it, no longer than its longest write, there when they were there.
bool fits_the_files(ProgramContext& ctx, const Journal& j, std::string& why) {
    for (const auto& f : j.files) {
        const auto path = path_of(ctx, f.name);
        const bool exists = guard(ctx, [&] { return ctx.files().exists(path); });
        if (!exists) {
            // A file the change was to create may still be missing, if the cut came before its
            // first write.
            if (f.existed) {
                why = f.name + " no existe";
                return false;
            }
            continue;
        }
        const auto size = guard(ctx, [&] { return ctx.files().open(path)->size(); });
        // With a length of 768 and a limit of 1,024, a file of 900 bytes passes, while 767 or
        // 1,025 refuses the whole journal.
        if (size < f.length || size > f.limit) {
            why = f.name + " mide " + std::to_string(size) + " bytes, el diario dice " + std::to_string(f.length) +
                  " a " + std::to_string(f.limit);
            return false;
        }
    }
    return true;
}

// Writes the fills whole again; like a rollback, a completion cut short is simply run again.
std::string complete(ProgramContext& ctx, const Journal& j) {
    std::string done;
    for (const auto& f : j.files) {
        const auto path = path_of(ctx, f.name);
        std::string run;
        // sane has held this product within f.limit, and that within MAX_FILE_LENGTH, so it cannot
        // wrap in 64 bits.
        run.reserve(static_cast<std::size_t>(f.fill_count) * f.fill.size());
        for (std::uint64_t i = 0; i < f.fill_count; ++i) run += f.fill;
        auto handle = guard(ctx, [&] { return ctx.files().open(path); });
        guard(ctx, [&] { handle->write_at(f.fill_offset, std::as_bytes(std::span(run.data(), run.size()))); });
        guard(ctx, [&] { handle->sync(); });
        if (!done.empty()) done += ", ";
        done += f.name + " (" + std::to_string(f.fill_count) + " registros escritos)";
    }
    return done;
}

// Every step puts back the same bytes, so a rollback cut short is simply run again.
std::string restore(ProgramContext& ctx, const Journal& j) {
    std::string done;
    for (const auto& f : j.files) {
        const auto path = path_of(ctx, f.name);
        if (!done.empty()) done += ", ";
        if (!f.existed) {
            guard(ctx, [&] { ctx.files().remove(path); });
            done += f.name + " borrado";
            continue;
        }
        auto handle = guard(ctx, [&] { return ctx.files().open(path); });
        std::uint64_t bytes = 0;
        for (const auto& r : f.ranges) {
            guard(ctx, [&] { handle->write_at(r.offset, std::as_bytes(std::span(r.before.data(), r.before.size()))); });
            bytes += r.before.size();
        }
        // Cuts off what the change appended. The file cannot be shorter than f.length here, since
        // fits_the_files has refused that case.
        if (guard(ctx, [&] { return handle->size(); }) > f.length) guard(ctx, [&] { handle->truncate(f.length); });
        guard(ctx, [&] { handle->sync(); });
        done += f.name + " (" + std::to_string(bytes) + " bytes repuestos, " + std::to_string(f.length) + " bytes)";
    }
    return done;
}

}  // namespace

// Writes the header, then each file with its ranges and its fill, then a checksum of all that
// precedes it. Journal::decode reads the same fields in the same order and widths, so a change
// here needs its counterpart there.
std::string Journal::encode() const {
    std::string out(MAGIC);
    std::string name = program.substr(0, PROGRAM_WIDTH);
    name.resize(PROGRAM_WIDTH, ' ');
    out += name;
    put_le(out, forward ? 1 : 0, 1);
    put_le(out, files.size(), 4);
    for (const auto& f : files) {
        put_le(out, f.name.size(), 1);
        out += f.name;
        put_le(out, f.existed ? 1 : 0, 1);
        put_le(out, f.length, 8);
        put_le(out, f.limit, 8);
        put_le(out, f.ranges.size(), 4);
        for (const auto& r : f.ranges) {
            put_le(out, r.offset, 8);
            put_le(out, r.before.size(), 4);
            out += r.before;
        }
        put_le(out, f.fill.size(), 4);
        out += f.fill;
        put_le(out, f.fill_offset, 8);
        put_le(out, f.fill_count, 8);
    }
    // The hash is worked out before put_le appends anything, so it covers everything but itself.
    put_le(out, fnv1a64(out), 8);
    return out;
}

std::optional<Journal> Journal::decode(std::string_view bytes) {
    constexpr std::size_t CHECK_WIDTH = 8;
    // 29 bytes, the size of a journal with no files. Below that, the subtraction in the next line
    // could wrap.
    if (bytes.size() < MAGIC.size() + PROGRAM_WIDTH + 1 + 4 + CHECK_WIDTH) return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - CHECK_WIDTH);
    Reader check(bytes.substr(body.size()));
    // Tested before any field is read, so a journal torn while it was written is refused before
    // its counts and lengths are used.
    if (check.number(CHECK_WIDTH) != fnv1a64(body)) return std::nullopt;

    Reader in(body);
    if (in.text(MAGIC.size()) != MAGIC) return std::nullopt;
    Journal j;
    j.program = in.text(PROGRAM_WIDTH);
    while (!j.program.empty() && j.program.back() == ' ') j.program.pop_back();
    const std::uint64_t direction = in.number(1);
    if (direction > 1) return std::nullopt;
    j.forward = direction == 1;
    const std::uint64_t file_count = in.number(4);
    if (file_count > MAX_FILES) return std::nullopt;
    for (std::uint64_t i = 0; i < file_count && in.ok(); ++i) {
        Journal::File f;
        f.name = in.text(in.number(1));
        f.existed = in.number(1) != 0;
        f.length = in.number(8);
        f.limit = in.number(8);
        const std::uint64_t range_count = in.number(4);
        // Each round takes at least 12 bytes or clears ok(), so a false range_count ends with the
        // data and not after billions of rounds.
        for (std::uint64_t r = 0; r < range_count && in.ok(); ++r) {
            Journal::Range range;
            range.offset = in.number(8);
            range.before = in.text(in.number(4));
            f.ranges.push_back(std::move(range));
        }
        const std::uint64_t fill_size = in.number(4);
        if (fill_size > MAX_RECORD) return std::nullopt;
        f.fill = in.text(fill_size);
        f.fill_offset = in.number(8);
        f.fill_count = in.number(8);
        if (!in.ok() || !sane(f, j.forward)) return std::nullopt;
        j.files.push_back(std::move(f));
    }
    // Bytes left over after the last file also refuse the journal.
    if (!in.ok() || !in.at_end()) return std::nullopt;
    return j;
}

// The lock is taken in the initializer list, before the cached data is dropped; in the other
// order, data read while waiting could be out of date by the time the lock is held.
Transaction::Transaction(ProgramContext& ctx) : ctx_(ctx), lock_(ctx, LockMode::exclusive) {
    journal_.program = ctx.program_name();
    ctx.forget_cached_data();
}

namespace {

// Finds the entry of a file or adds one, noting its length at first mention, so that must come
// before the file is written. The reference points into a vector and lasts only until another file
// is added.
Journal::File& file_of(ProgramContext& ctx, Journal& journal, std::string_view name) {
    auto found = std::find_if(journal.files.begin(), journal.files.end(),
                              [&](const Journal::File& f) { return f.name == name; });
    if (found != journal.files.end()) return *found;
    Journal::File f;
    f.name = std::string(name);
    const auto path = path_of(ctx, name);
    f.existed = guard(ctx, [&] { return ctx.files().exists(path); });
    if (f.existed) f.length = guard(ctx, [&] { return ctx.files().open(path)->size(); });
    f.limit = f.length;
    journal.files.push_back(std::move(f));
    return journal.files.back();
}

}  // namespace

void Transaction::fill(std::string_view name, std::int64_t first, std::int64_t count, const std::string& record) {
    if (count < 1 || record.empty()) return;
    if (!journal_.files.empty() && !journal_.forward) throw std::logic_error("a transaction of kept ranges takes no fill");
    journal_.forward = true;
    Journal::File& f = file_of(ctx_, journal_, name);
    if (!f.fill.empty()) throw std::logic_error("one fill a file");
    f.fill = record;
    // Records count from 1. Filling 372 records of 256 bytes from record 1 gives offset 0 and a
    // limit of at least 95,232.
    f.fill_offset = static_cast<std::uint64_t>(first - 1) * record.size();
    f.fill_count = static_cast<std::uint64_t>(count);
    f.limit = std::max(f.limit, f.fill_offset + f.fill_count * record.size());
}

void Transaction::keep(std::string_view name, int record_length, std::int64_t first, std::int64_t count) {
    if (count < 1) return;
    if (journal_.forward) throw std::logic_error("a transaction of fills keeps no ranges");
    Journal::File& f = file_of(ctx_, journal_, name);
    const auto len = static_cast<std::uint64_t>(record_length);
    const std::uint64_t offset = static_cast<std::uint64_t>(first - 1) * len;
    const std::uint64_t end = offset + static_cast<std::uint64_t>(count) * len;
    // Raised before the early return below, so that a purely appended range still counts in the
    // size check of a recovery.
    f.limit = std::max(f.limit, end);
    if (offset >= f.length) return;  // all of it past the old end: cutting the file back undoes it
    Journal::Range r;
    r.offset = offset;
    // Only the part within the old length has bytes to save. Records 3 and 4 of 256 bytes span 512
    // to 1,024; in a file of 768, 256 bytes are kept and the rest is undone by truncation.
    r.before.assign(static_cast<std::size_t>(std::min(end, f.length) - offset), '\0');
    const auto path = path_of(ctx_, name);
    guard(ctx_, [&] {
        ctx_.files().open(path)->read_at(offset, std::as_writable_bytes(std::span(r.before.data(), r.before.size())));
    });
    f.ranges.push_back(std::move(r));
}

void Transaction::begin_writes() {
    const std::string bytes = journal_.encode();
    const auto path = path_of(ctx_, JOURNAL_FILE);
    guard(ctx_, [&] {
        // The before-images may be those of the parameter record, keys and all.
        auto handle = ctx_.files().open_keys(path);
        handle->write_at(0, std::as_bytes(std::span(bytes.data(), bytes.size())));
        // Drops the tail of any longer file already there, since decode expects the checksum in
        // the last 8 bytes.
        handle->truncate(bytes.size());
        handle->sync();
    });
    // The file's own flush need not make its directory entry durable; without this, a power cut
    // could leave changed files and no journal.
    sync_program_dir(ctx_);
    journal_written_ = true;
}

// Without a begin_writes this just releases the lock. Otherwise the journal must go first: a
// program starting in between would take the lock, find it and undo or repeat a finished change.
void Transaction::commit() {
    if (journal_written_) {
        const auto path = path_of(ctx_, JOURNAL_FILE);
        guard(ctx_, [&] { ctx_.files().remove(path); });
        sync_program_dir(ctx_);
        journal_written_ = false;
    }
    lock_.close();
}

bool roll_back_interrupted_change(ProgramContext& ctx) {
    const auto path = path_of(ctx, JOURNAL_FILE);
    // Asked without the lock first, so a start with no journal does not wait for other programs.
    if (!guard(ctx, [&] { return ctx.files().exists(path); })) return false;
    InstallationLock lock(ctx, LockMode::exclusive);
    // The program that held the lock may have finished its change meanwhile.
    if (!guard(ctx, [&] { return ctx.files().exists(path); })) return false;

    std::string bytes = guard(ctx, [&] {
        auto handle = ctx.files().open(path);
        std::string all(static_cast<std::size_t>(std::min<std::uint64_t>(handle->size(), MAX_FILE_LENGTH)), '\0');
        // Cuts the buffer to the bytes really read, as zeros left at the end would be taken for
        // the checksum.
        all.resize(handle->read_at(0, std::as_writable_bytes(std::span(all.data(), all.size()))));
        return all;
    });
    const std::optional<Journal> j = Journal::decode(bytes);
    std::string why = j ? std::string() : "diario incompleto o dañado";
    const bool trusted = j && fits_the_files(ctx, *j, why);
    std::string note;
    if (trusted && j->forward) {
        note = "completado el cambio interrumpido de " + (j->program.empty() ? std::string("?") : j->program) + ": " +
               complete(ctx, *j);
    } else if (trusted) {
        note = "deshecho el cambio interrumpido de " + (j->program.empty() ? std::string("?") : j->program) + ": " +
               restore(ctx, *j);
    } else {
        // Torn while it was written, before any file was touched, or not one of ours: the files
        // are left as they are.
        note = "descartado el diario " + std::string(JOURNAL_FILE) + " (" + why + "), archivos sin tocar";
    }
    // Comes after complete or restore has flushed its files, so a cut before this leaves the
    // journal for the next start to repeat the work. A refused journal goes too, or every start
    // would meet it again.
    guard(ctx, [&] { ctx.files().remove(path); });
    sync_program_dir(ctx);
    append_event_log(ctx.paths().program_dir(), ctx.clock().now(),
                     ctx.program_name().empty() ? "?" : ctx.program_name(), note);
    return trusted;
}

}  // namespace zevra
