/*
 * Converts the three kinds of statistics record between fixed-length bytes and structs. Each
 * decode passes its input through a WholeRecord, so the reads at fixed positions have a full
 * record beneath them, and each encode starts from zero bytes of the full length and writes the
 * same fields back. Positions count from 1, and a decode and its encode must agree on them, so
 * change both together.
 */
#include "records/statistics_records.h"

#include "records/record_codec.h"

namespace zevra {

namespace {

// The bytes of one whole record: those given when they are whole (the common case, read in
// place: a ranking decodes 18,000 records a run), otherwise a copy completed with zero bytes.
class WholeRecord {
public:
    WholeRecord(std::string_view bytes, int length) {
        auto len = static_cast<std::size_t>(length);
        if (bytes.size() >= len) {
            // Bytes past the record are left out. The view points into the caller's buffer, which
            // must outlive this object.
            view_ = bytes.substr(0, len);
            return;
        }
        completed_.assign(bytes);
        completed_.resize(len, '\0');
        view_ = completed_;
    }
    // view_ may point into completed_, so the view in a copy would still look at the original's
    // bytes.
    WholeRecord(const WholeRecord&) = delete;
    WholeRecord& operator=(const WholeRecord&) = delete;
    operator std::string_view() const { return view_; }

private:
    std::string completed_;
    std::string_view view_;
};

}  // namespace

DayTotalsRecord DayTotalsRecord::decode(std::string_view raw) {
    // A named local, because the view below may point into its completed copy, and a temporary
    // would be gone at the end of the statement.
    const WholeRecord whole(raw, DAY_TOTALS_RECORD_LENGTH);
    const std::string_view bytes = whole;
    DayTotalsRecord r;
    r.gross_sales = get_double(bytes, 1);
    r.courtesies = get_double(bytes, 9);
    r.rest = get_text(bytes, 17, 240);
    return r;
}

std::string DayTotalsRecord::encode() const {
    std::string out(DAY_TOTALS_RECORD_LENGTH, '\0');
    put_double(out, 1, gross_sales);
    put_double(out, 9, courtesies);
    // Index 16 is position 17. A rest of only 100 bytes shrinks the string to 116 here, and the
    // resize below brings it back to 256 with zeros.
    out.replace(16, 240, rest.substr(0, 240));
    out.resize(DAY_TOTALS_RECORD_LENGTH, '\0');
    return out;
}

PluStatsRecord PluStatsRecord::decode(std::string_view raw) {
    const WholeRecord whole(raw, PLU_STATS_RECORD_LENGTH);
    const std::string_view bytes = whole;
    PluStatsRecord r;
    r.status = get_byte(bytes, 1);
    r.plu_code = get_text(bytes, 2, 5);
    r.plu_name = get_text(bytes, 7, 24);
    r.short_name = get_text(bytes, 31, 8);
    r.day_units = get_double(bytes, 39);
    r.day_amount = get_double(bytes, 47);
    for (int m = 0; m < 12; ++m) {
        // For m = 11 the three reads start at 143, 239 and 269, so each array ends just before the
        // next and the last ends at byte 270.
        r.month_units[m] = get_double(bytes, 55 + 8 * m);
        r.month_amount[m] = get_double(bytes, 151 + 8 * m);
        r.month_sale_days[m] = get_int16(bytes, 247 + 2 * m);
    }
    return r;
}

std::string PluStatsRecord::encode() const {
    std::string out(PLU_STATS_RECORD_LENGTH, '\0');
    put_byte(out, 1, status);
    put_text(out, 2, 5, plu_code);
    put_text(out, 7, 24, plu_name);
    put_text(out, 31, 8, short_name);
    put_double(out, 39, day_units);
    put_double(out, 47, day_amount);
    for (int m = 0; m < 12; ++m) {
        put_double(out, 55 + 8 * m, month_units[m]);
        put_double(out, 151 + 8 * m, month_amount[m]);
        put_int16(out, 247 + 2 * m, month_sale_days[m]);
    }
    return out;
}

WaiterStatsRecord WaiterStatsRecord::decode(std::string_view raw) {
    const WholeRecord whole(raw, WAITER_STATS_RECORD_LENGTH);
    const std::string_view bytes = whole;
    WaiterStatsRecord r;
    r.status = get_byte(bytes, 1);
    r.waiter_number = get_text(bytes, 2, 4);
    r.waiter_name = get_text(bytes, 6, 24);
    r.aux_text = get_text(bytes, 30, 8);
    r.category = get_int16(bytes, 38);
    r.day_sales = get_double(bytes, 40);
    for (int m = 0; m < 12; ++m) {
        r.month_sales[m] = get_double(bytes, 48 + 8 * m);
        r.month_work_days[m] = get_int16(bytes, 144 + 2 * m);
    }
    r.filler = get_text(bytes, 168, 89);
    return r;
}

std::string WaiterStatsRecord::encode() const {
    std::string out(WAITER_STATS_RECORD_LENGTH, '\0');
    put_byte(out, 1, status);
    put_text(out, 2, 4, waiter_number);
    put_text(out, 6, 24, waiter_name);
    put_text(out, 30, 8, aux_text);
    put_int16(out, 38, category);
    put_double(out, 40, day_sales);
    for (int m = 0; m < 12; ++m) {
        put_double(out, 48 + 8 * m, month_sales[m]);
        put_int16(out, 144 + 2 * m, month_work_days[m]);
    }
    put_text(out, 168, 89, filler);
    return out;
}

std::string empty_day_totals_image() { return std::string(DAY_TOTALS_RECORD_LENGTH, '\0'); }
// The struct's defaults make this image: status SLOT_FREE, blank texts, zero figures. Changing a
// default changes what an emptied slot holds.
std::string empty_plu_stats_image() { return PluStatsRecord{}.encode(); }
std::string empty_waiter_stats_image() { return WaiterStatsRecord{}.encode(); }

}  // namespace zevra
