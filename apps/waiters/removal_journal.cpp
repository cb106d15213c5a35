/*
 * Keeps a one-record journal from which a half-done removal can be undone. begin_removal stores
 * both waiter records and the log's length and partial tail before the first change, and
 * end_removal deletes the journal once the changes are complete. If the journal is still there,
 * roll_back_interrupted_removal decodes it, puts the old bytes back and deletes it last. The
 * scheme depends on that order: journal on disk first, changes next, deletion at the end.
 */
#include "waiters/removal_journal.h"

#include <cstdio>
#include <span>

#include "records/drop_log_record.h"
#include "records/record_codec.h"
#include "records/statistics_records.h"

namespace zevra {

namespace {

// Byte positions of the journal record.
constexpr std::string_view MAGIC = "DRPJNL01";
// Positions count from 1, so direct string operations below subtract 1.
constexpr int MAGIC_POS = 1;
constexpr int EMITTER_SLOT_POS = 9;
constexpr int RECEPTOR_SLOT_POS = 11;
constexpr int EMITTER_IMAGE_POS = 13;
constexpr int RECEPTOR_IMAGE_POS = EMITTER_IMAGE_POS + WAITER_STATS_RECORD_LENGTH;  // 269
constexpr int LOG_EXISTED_POS = RECEPTOR_IMAGE_POS + WAITER_STATS_RECORD_LENGTH;    // 525
constexpr int LOG_LENGTH_POS = LOG_EXISTED_POS + 1;                                 // 526
constexpr int TAIL_LENGTH_POS = LOG_LENGTH_POS + 8;                                 // 534
constexpr int TAIL_POS = TAIL_LENGTH_POS + 1;                                       // 535
// A partial record is at least one byte short of a whole one, so 42 bytes hold the longest tail
// and its length fits in one byte.
constexpr int TAIL_WIDTH = DROP_LOG_RECORD_LENGTH - 1;                              // 42
constexpr int CHECK_POS = TAIL_POS + TAIL_WIDTH;                                    // 577
constexpr int CHECK_WIDTH = 8;
static_assert(CHECK_POS + CHECK_WIDTH - 1 == REMOVAL_JOURNAL_LENGTH, "journal layout");

// FNV-1a over the journal's bytes before the check field, as 8 hex digits: a journal whose
// write was torn (a file extended but never filled) does not pass for a real one.
std::string check_text(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    // Unsigned, so that bytes from 0x80 up enter the hash as 128 to 255 and not sign-extended; the
    // 32-bit product wraps by design.
    for (unsigned char c : bytes.substr(0, CHECK_POS - 1)) {
        h ^= c;
        h *= 16777619u;
    }
    char out[CHECK_WIDTH + 1];
    std::snprintf(out, sizeof out, "%08x", h);
    return std::string(out, CHECK_WIDTH);
}

std::filesystem::path resolved(ProgramContext& ctx, std::string_view name) {
    return guard(ctx, [&] { return ctx.paths().resolve(name); });
}

struct LogState {
    bool existed = false;
    std::uint64_t length = 0;
    std::string tail;
};

// Records what restore_log needs to rebuild the log: whether it existed, its length, and the bytes
// after the last whole record. A missing log gives false, 0 and an empty tail.
LogState capture_log(ProgramContext& ctx) {
    LogState state;
    auto path = resolved(ctx, DROP_LOG_FILE);
    state.existed = guard(ctx, [&] { return ctx.files().exists(path); });
    if (!state.existed) return state;
    auto log = guard(ctx, [&] { return ctx.files().open(path); });
    state.length = guard(ctx, [&] { return log->size(); });
    // With 43-byte records, a log of 100 bytes has two whole records (86 bytes) and a tail of 14.
    std::uint64_t tail_length = state.length % DROP_LOG_RECORD_LENGTH;
    state.tail.assign(tail_length, '\0');
    if (tail_length) {
        guard(ctx, [&] {
            log->read_at(state.length - tail_length,
                         std::as_writable_bytes(std::span(state.tail.data(), state.tail.size())));
        });
    }
    return state;
}

// Brings the log back to its captured state; a log that did not exist before the removal is
// deleted rather than emptied.
void restore_log(ProgramContext& ctx, const RemovalJournal& j) {
    auto path = resolved(ctx, DROP_LOG_FILE);
    if (!j.log_existed) {
        guard(ctx, [&] { ctx.files().remove(path); });
        return;
    }
    auto log = guard(ctx, [&] { return ctx.files().open(path); });
    // Cuts back to the whole records and not just to the old length, because the new entry is
    // written over the partial tail. For 100 bytes the entry covers bytes 86 to 128, so the file
    // is cut to 86 and the 14 saved bytes are written again.
    std::uint64_t whole = j.log_length - j.log_tail.size();
    guard(ctx, [&] { log->truncate(whole); });
    if (!j.log_tail.empty()) {
        guard(ctx, [&] {
            log->write_at(whole, std::as_bytes(std::span(j.log_tail.data(), j.log_tail.size())));
        });
    }
    guard(ctx, [&] { log->sync(); });
}

}  // namespace

std::string RemovalJournal::encode() const {
    std::string out(REMOVAL_JOURNAL_LENGTH, '\0');
    put_text(out, MAGIC_POS, static_cast<int>(MAGIC.size()), MAGIC);
    put_int16(out, EMITTER_SLOT_POS, static_cast<std::int16_t>(emitter_slot));
    put_int16(out, RECEPTOR_SLOT_POS, static_cast<std::int16_t>(receptor_slot));
    // The image must be exactly one record long: replace takes out a fixed width but inserts
    // whatever it is given, so another length would shift the fields after it.
    out.replace(EMITTER_IMAGE_POS - 1, WAITER_STATS_RECORD_LENGTH, emitter_image);
    out.replace(RECEPTOR_IMAGE_POS - 1, WAITER_STATS_RECORD_LENGTH, receptor_image);
    put_byte(out, LOG_EXISTED_POS, log_existed ? 1 : 0);
    // Whole numbers far below 2^53: exact as a double, the one wide number the files store.
    put_double(out, LOG_LENGTH_POS, static_cast<double>(log_length));
    put_byte(out, TAIL_LENGTH_POS, static_cast<std::uint8_t>(log_tail.size()));
    out.replace(TAIL_POS - 1, log_tail.size(), log_tail);
    out.resize(REMOVAL_JOURNAL_LENGTH, '\0');
    // Comes last because the check covers every byte before it; a field changed afterwards would
    // make decode reject the journal.
    put_text(out, CHECK_POS, CHECK_WIDTH, check_text(out));
    return out;
}

// Returns nothing unless size, magic, check text and field ranges all hold, so a caller never
// writes back images from a damaged journal. The size is tested first because the later reads use
// fixed positions.
std::optional<RemovalJournal> RemovalJournal::decode(std::string_view bytes) {
    if (bytes.size() != static_cast<std::size_t>(REMOVAL_JOURNAL_LENGTH)) return std::nullopt;
    if (get_text(bytes, MAGIC_POS, static_cast<int>(MAGIC.size())) != MAGIC) return std::nullopt;
    if (get_text(bytes, CHECK_POS, CHECK_WIDTH) != check_text(bytes)) return std::nullopt;
    RemovalJournal j;
    j.emitter_slot = get_int16(bytes, EMITTER_SLOT_POS);
    j.receptor_slot = get_int16(bytes, RECEPTOR_SLOT_POS);
    j.emitter_image = get_text(bytes, EMITTER_IMAGE_POS, WAITER_STATS_RECORD_LENGTH);
    j.receptor_image = get_text(bytes, RECEPTOR_IMAGE_POS, WAITER_STATS_RECORD_LENGTH);
    j.log_existed = get_byte(bytes, LOG_EXISTED_POS) != 0;
    double length = get_double(bytes, LOG_LENGTH_POS);
    int tail_length = get_byte(bytes, TAIL_LENGTH_POS);
    auto slot_ok = [](int slot) { return slot >= 1 && slot <= WAITER_SLOTS; };
    // Written as a negated range so that a NaN length is refused too; the upper limit stays below
    // 2^53 and makes the cast to an integer exact.
    if (!slot_ok(j.emitter_slot) || !slot_ok(j.receptor_slot) || !(length >= 0 && length < 9.0e15) ||
        tail_length > TAIL_WIDTH)
        return std::nullopt;
    j.log_length = static_cast<std::uint64_t>(length);
    // The tail must be just what the length leaves over, 14 for 100; restore_log relies on this
    // when it subtracts the tail to find a record boundary.
    if (j.log_length % DROP_LOG_RECORD_LENGTH != static_cast<std::uint64_t>(tail_length))
        return std::nullopt;
    j.log_tail = get_text(bytes, TAIL_POS, tail_length);
    return j;
}

// Must return before either waiter record or the log is changed, since it saves them as they are
// now. It leaves the receptor's record in the buffer of waiters.
void begin_removal(ProgramContext& ctx, RecordFile& waiters, int emitter_slot, int receptor_slot) {
    RemovalJournal j;
    j.emitter_slot = emitter_slot;
    j.receptor_slot = receptor_slot;
    waiters.read(emitter_slot);
    j.emitter_image = waiters.buffer();
    waiters.read(receptor_slot);
    j.receptor_image = waiters.buffer();
    LogState log = capture_log(ctx);
    j.log_existed = log.existed;
    j.log_length = log.length;
    j.log_tail = log.tail;

    RecordFile journal(ctx);
    journal.open(REMOVAL_JOURNAL_FILE, REMOVAL_JOURNAL_LENGTH);
    journal.buffer() = j.encode();
    journal.write(1);
    // The journal has to reach the disk before the caller's first change, or an interruption could
    // leave changed records with nothing to restore them from.
    journal.sync();
    journal.close();
}

// Gives up the way back, so the changed records and the log must already be synced when this is
// called.
void end_removal(ProgramContext& ctx) {
    auto path = resolved(ctx, REMOVAL_JOURNAL_FILE);
    guard(ctx, [&] { ctx.files().remove(path); });
}

// Returns true only when old contents were put back; without a journal, or with one that does not
// decode, it returns false and leaves the records alone.
bool roll_back_interrupted_removal(ProgramContext& ctx, RecordFile& waiters) {
    auto path = resolved(ctx, REMOVAL_JOURNAL_FILE);
    if (!guard(ctx, [&] { return ctx.files().exists(path); })) return false;

    RecordFile journal(ctx);
    journal.open(REMOVAL_JOURNAL_FILE, REMOVAL_JOURNAL_LENGTH);
    journal.read(1);
    std::optional<RemovalJournal> j;
    // A journal too short for a whole record leaves j empty, just like one that fails decode.
    // Either way begin_removal had not finished, so there are no changes to undo.
    if (!journal.at_end()) j = RemovalJournal::decode(journal.buffer());
    journal.close();

    // Run again in full after an interruption of its own: every step puts back the same bytes.
    if (j) {
        waiters.buffer() = j->emitter_image;
        waiters.write(j->emitter_slot);
        waiters.buffer() = j->receptor_image;
        waiters.write(j->receptor_slot);
        waiters.sync();
        restore_log(ctx, *j);
    }
    // Deleted only after the records and the log are synced, so an interruption before this point
    // leaves the journal for another run. An unusable journal is deleted here as well.
    guard(ctx, [&] { ctx.files().remove(path); });
    return j.has_value();
}

}  // namespace zevra
