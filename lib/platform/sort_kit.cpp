/*
 * Sorts a file of fixed-length records as told by one backslash-separated parameter string,
 * optionally dropping records that match given conditions. sort_kit has the string parsed first,
 * so bad parameters are refused before any file is touched. run_sort then holds the whole input in
 * memory, orders record indices instead of records, and writes the result to a temporary file that
 * is renamed to the output name. The parser checks field positions, type lengths and comparison
 * values, and the code that reads records relies on this without checking again. Failures travel
 * as exceptions and become error codes in sort_kit.
 */
#include "platform/sort_kit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>

#include "platform/runtime_error.h"

namespace zevra {

namespace {

// The kit's own limit on a record; the rank files use 14 and 16 bytes.
constexpr int MAX_RECORD_LENGTH = 32767;

// Empty fields are kept: "A\\B" gives three fields, and a trailing backslash gives a last empty
// one, which the parser's final check then refuses.
std::vector<std::string_view> split_fields(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = s.find('\\', start);
        if (end == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
}

// Digits only, so that "08" is 8 and " 8", "+8" or "8x" are refused.
std::optional<int> whole_number(std::string_view f, int max = MAX_RECORD_LENGTH) {
    // Nine digits at most give 999999999, which fits an int, so the loop cannot overflow before
    // the limit is tested.
    if (f.empty() || f.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : f) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > max) return std::nullopt;
    return v;
}

std::optional<std::int16_t> integer_value(std::string_view f) {
    bool negative = !f.empty() && f[0] == '-';
    // The limit is 32768, one above the largest int16, so that "-32768" gets through; the range
    // test below then refuses a plain "32768".
    auto digits = whole_number(negative ? f.substr(1) : f, 32768);
    if (!digits) return std::nullopt;
    int v = negative ? -*digits : *digits;
    if (v < -32768 || v > 32767) return std::nullopt;
    return static_cast<std::int16_t>(v);
}

std::optional<double> real_value(std::string_view f) {
    std::string_view body = f;
    if (!body.empty() && body[0] == '-') body.remove_prefix(1);
    std::size_t point = body.find('.');
    std::string_view whole = body.substr(0, point);
    std::string_view frac = point == std::string_view::npos ? std::string_view{} : body.substr(point + 1);
    auto all_digits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The shape is checked by hand because from_chars alone would also take exponents, "inf" and
    // "nan". So "-.5" and "12" pass, while "5.", "-" and "1e3" are refused.
    if (whole.empty() && frac.empty()) return std::nullopt;
    if (!all_digits(whole) || !all_digits(frac)) return std::nullopt;
    if (point != std::string_view::npos && frac.empty()) return std::nullopt;
    double v = 0;
    auto r = std::from_chars(f.data(), f.data() + f.size(), v);
    // Also refuses a well-formed number too large for a double.
    if (r.ec != std::errc{} || r.ptr != f.data() + f.size()) return std::nullopt;
    return v;
}

// Positions count from 1. In a 14-byte record a 2-byte field may start at 13 (12 + 2 = 14) but not
// at 14.
bool field_fits(int start, int length, int record_length) {
    return start >= 1 && length >= 1 && start - 1 + length <= record_length;
}

// Refuses any letter but A, D and I, which lets compare_field treat its default case as text. The
// fixed lengths match the bytes that read_real and read_int16 copy.
bool type_length_ok(char type, int length) {
    return (type == 'A') || (type == 'D' && length == 8) || (type == 'I' && length == 2);
}

// Copied with memcpy because a field may start at any byte of the record, where a double might not
// be aligned.
double read_real(const char* p) {
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::int16_t read_int16(const char* p) {
    std::int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Total order on reals: NaN below every number and equal to any NaN.
int compare_reals(double a, double b) {
    // With plain "<" a NaN would seem equal to every number, which breaks the consistent ordering
    // std::stable_sort requires.
    bool na = std::isnan(a), nb = std::isnan(b);
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compare_field(const char* a, const char* b, char type, int length) {
    switch (type) {
    case 'D': return compare_reals(read_real(a), read_real(b));
    case 'I': {
        int x = read_int16(a), y = read_int16(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        int c = std::memcmp(a, b, static_cast<std::size_t>(length));  // unsigned bytes: CP437 order
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

// True when the record is to be dropped. The record's field is the left operand, so 'L' drops
// records whose field is below the given value.
bool deleted_by(const SortDeletion& d, const char* record) {
    const char* field = record + (d.start - 1);
    int c = 0;
    if (d.type == 'I') {
        // Dereferenced without a test: the parser has already refused a deletion whose value does
        // not convert.
        int x = read_int16(field), y = *integer_value(d.value);
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else if (d.type == 'D') {
        c = compare_reals(read_real(field), *real_value(d.value));
    } else {
        std::string padded = d.value;
        // A short value is compared as if filled with blanks: "AB" against a 4-byte field becomes
        // "AB  ". The parser refuses longer values, so this never cuts one.
        padded.resize(static_cast<std::size_t>(d.length), ' ');
        c = compare_field(field, padded.data(), 'A', d.length);
    }
    switch (d.comparison) {
    case 'E': return c == 0;
    case 'N': return c != 0;
    case 'L': return c < 0;
    default: return c > 0;
    }
}

// A failure of the kit's own, as opposed to a failing file operation.
struct SortFailure {
    std::int16_t code;
};

[[noreturn]] void fail(std::int16_t code) { throw SortFailure{code}; }

// The input is fully read and its handle released before the output is created, so both names may
// stand for the same file. record_count is set only after the rename has succeeded.
void run_sort(FileSystem& files, const Paths& paths, const SortJob& job, std::int16_t& record_count) {
    std::filesystem::path input = paths.resolve(job.input);
    std::filesystem::path output = paths.resolve(job.output);
    if (!files.exists(input)) raise_error(errors::FILE_NOT_FOUND, job.input);

    std::string data;
    {
        auto in = files.open(input);
        std::uint64_t size = in->size();
        data.resize(size);
        std::size_t got = in->read_at(0, std::as_writable_bytes(std::span(data.data(), data.size())));
        // Keeps just the bytes really read, in case there were fewer than the size announced.
        data.resize(got);
    }
    const std::size_t len = static_cast<std::size_t>(job.record_length);
    // With 14-byte records, 30 bytes leave 2 over and fail. An empty file passes and gives an
    // empty output. The parser guarantees a length of at least 1, so the division is valid.
    if (data.size() % len != 0) fail(sort_errors::PARTIAL_RECORD);
    const std::size_t count = data.size() / len;

    std::vector<std::size_t> kept;
    kept.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char* rec = data.data() + i * len;
        // One matching deletion is enough to drop a record; with no deletions all are kept.
        bool drop = std::any_of(job.deletions.begin(), job.deletions.end(),
                                [&](const SortDeletion& d) { return deleted_by(d, rec); });
        if (!drop) kept.push_back(i);
    }
    // Keys are tried in order and the first difference decides. Records equal on every key keep
    // their input order, also under descending keys, since those reverse only unequal results.
    std::stable_sort(kept.begin(), kept.end(), [&](std::size_t x, std::size_t y) {
        const char* a = data.data() + x * len;
        const char* b = data.data() + y * len;
        for (const SortKey& k : job.keys) {
            int c = compare_field(a + (k.start - 1), b + (k.start - 1), k.type, k.length);
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return false;
    });

    std::string sorted;
    sorted.reserve(kept.size() * len);
    for (std::size_t i : kept) sorted.append(data, i * len, len);

    // The temporary file is made new under a name of this run, so that a second sort at the
    // same moment, or a link planted at a name known in advance, never gets our bytes.
    std::filesystem::path temp;
    auto out = files.create_unique(output, temp);
    try {
        // A work file: nobody needs it to outlive a power cut, so it is not flushed to disk.
        out->write_at(0, std::as_bytes(std::span(sorted.data(), sorted.size())));
        // Closes the file before it takes the output name.
        out.reset();
        files.rename(temp, output);
    } catch (...) {
        // Closed before removal; a failure to remove is swallowed so that the caller gets the
        // original error.
        out.reset();
        try {
            files.remove(temp);
        } catch (...) {
        }
        throw;
    }
    // The caller receives the low 16 bits as a signed number: 40000 records are reported as
    // -25536.
    record_count = static_cast<std::int16_t>(static_cast<std::uint16_t>(kept.size() & 0xFFFF));
}

}  // namespace

// Takes the fields strictly in order and returns nothing at the first that is missing or
// malformed. For example, "0\0\0\0\IN\OUT\0\14\N\N\0\1\2\A\I\0\N" sorts 14-byte records from IN to
// OUT, ascending by the integer in bytes 1 and 2, with no deletions.
std::optional<SortJob> parse_sort_parameters(std::string_view parameters) {
    auto f = split_fields(parameters);
    std::size_t i = 0;
    auto next = [&]() -> std::optional<std::string_view> {
        if (i >= f.size()) return std::nullopt;
        return f[i++];
    };
    SortJob job;
    // These four must be numbers but have no effect on the job; the same goes for the later
    // number, flags and drive.
    for (int option = 0; option < 4; ++option) {
        auto o = next();
        if (!o || !whole_number(*o)) return std::nullopt;
    }
    // Declarators are evaluated left to right, so the input name is taken before the output name.
    // Neither can contain a backslash, which would have split it.
    auto in = next(), out = next();
    if (!in || !out || in->empty() || out->empty()) return std::nullopt;
    job.input = std::string(*in);
    job.output = std::string(*out);
    if (auto o = next(); !o || !whole_number(*o)) return std::nullopt;
    auto length = next();
    if (!length) return std::nullopt;
    auto len = whole_number(*length);
    if (!len || *len < 1) return std::nullopt;
    job.record_length = *len;
    for (int flag = 0; flag < 2; ++flag) {
        auto o = next();
        if (!o || (*o != "Y" && *o != "N")) return std::nullopt;
    }
    auto drive = next();
    if (!drive || !(*drive == "0" || (drive->size() == 1 && (*drive)[0] >= 'A' && (*drive)[0] <= 'Z')))
        return std::nullopt;

    for (;;) {
        auto start = next();
        if (!start) return std::nullopt;
        // Only the exact text "0" ends the keys; "00" is read as a start position and refused by
        // field_fits.
        if (*start == "0") break;
        auto s = whole_number(*start);
        auto l_field = next(), order = next(), type = next();
        if (!s || !l_field || !order || !type) return std::nullopt;
        auto l = whole_number(*l_field);
        if (!l || (*order != "A" && *order != "D") || type->size() != 1) return std::nullopt;
        char t = (*type)[0];
        if (!field_fits(*s, *l, job.record_length) || !type_length_ok(t, *l)) return std::nullopt;
        job.keys.push_back(SortKey{*s, *l, *order == "D", t});
    }
    if (job.keys.empty()) return std::nullopt;

    auto selection = next();
    if (!selection) return std::nullopt;
    if (*selection == "Y") {
        for (;;) {
            auto action = next();
            if (!action) return std::nullopt;
            if (*action == "0") break;
            if (*action != "D") return std::nullopt;
            auto start = next(), l_field = next(), type = next(), cmp = next(), value = next();
            if (!start || !l_field || !type || !cmp || !value) return std::nullopt;
            auto s = whole_number(*start);
            auto l = whole_number(*l_field);
            if (!s || !l || type->size() != 1 || cmp->size() != 1) return std::nullopt;
            char t = (*type)[0], c = (*cmp)[0];
            if (!field_fits(*s, *l, job.record_length) || !type_length_ok(t, *l)) return std::nullopt;
            if (std::string_view("ENLG").find(c) == std::string_view::npos) return std::nullopt;
            if (t == 'I' && !integer_value(*value)) return std::nullopt;
            if (t == 'D' && !real_value(*value)) return std::nullopt;
            if (t == 'A' && static_cast<int>(value->size()) > *l) return std::nullopt;
            job.deletions.push_back(SortDeletion{*s, *l, t, c, std::string(*value)});
        }
        // Having asked for a selection with "Y", the string must give at least one deletion.
        if (job.deletions.empty()) return std::nullopt;
    } else if (*selection != "N") {
        return std::nullopt;
    }
    // Leftover fields mean the string was misread somewhere, so the whole of it is refused.
    if (i != f.size()) return std::nullopt;
    return job;
}

void sort_kit(FileSystem& files, const Paths& paths, std::string& parameters, std::int16_t& error_code,
              std::int16_t& record_count) {
    record_count = 0;
    error_code = 0;
    auto job = parse_sort_parameters(parameters);
    if (!job) {
        error_code = sort_errors::BAD_PARAMETERS;
        return;
    }
    try {
        run_sort(files, paths, *job, record_count);
    } catch (const SortFailure& f) {
        error_code = f.code;
    } catch (const RuntimeError& e) {
        // Clamped so that an error can never be reported as 0, which means success. RuntimeError
        // is caught ahead of std::exception, its base, or its number would be lost.
        error_code = static_cast<std::int16_t>(std::clamp(e.number(), 1, 32767));
    } catch (const std::exception&) {
        // Memory or the library failed under the kit: an I/O failure as far as the caller knows.
        error_code = errors::DEVICE_IO_ERROR;
    }
    if (error_code != 0) record_count = 0;
}

}  // namespace zevra
