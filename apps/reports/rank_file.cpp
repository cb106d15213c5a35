#include "reports/rank_file.h"

#include <cctype>
#include <cstdint>

#include "console/number_format.h"
#include "platform/sort_kit.h"
#include "records/record_codec.h"

namespace zevra {

// "VERFIFIQUE" is how the old program wrote it; operators know the line as it stands.
const char* const SORT_ERROR_TEXT =
    "*** ERROR AL ORDENAR ARCHIVO INDICE ...VERFIFIQUE QUE HAYA ESPACIO SUFICIENTE";

namespace {

std::string padded(std::string_view bytes, int length) {
    std::string r(bytes.substr(0, static_cast<std::size_t>(length)));
    r.resize(static_cast<std::size_t>(length), '\0');
    return r;
}

// Tails of the parameter string after the two file names.
const char* order_tail(RankOrder order) {
    switch (order) {
    case RankOrder::plu_food_first: return "\\0\\16\\N\\N\\0\\1\\1\\A\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0";
    case RankOrder::plu_beverage_first: return "\\0\\16\\N\\N\\0\\1\\1\\D\\A\\2\\08\\D\\D\\0\\Y\\D\\15\\2\\I\\E\\0\\0";
    case RankOrder::waiter: break;
    }
    return "\\0\\14\\N\\N\\0\\1\\08\\D\\D\\0\\Y\\D\\13\\2\\I\\E\\0\\0";
}

}  // namespace

PluRankRecord PluRankRecord::decode(std::string_view raw) {
    std::string b = padded(raw, PLU_RANK_RECORD_LENGTH);
    PluRankRecord r;
    r.class_letter = b[0];
    r.rank_value = get_double(b, 2);
    r.plu_code = get_text(b, 10, 5);
    r.keep_marker = get_int16(b, 15);
    return r;
}

std::string PluRankRecord::encode() const {
    std::string b(PLU_RANK_RECORD_LENGTH, '\0');
    b[0] = class_letter;
    put_double(b, 2, rank_value);
    put_text(b, 10, 5, plu_code);
    put_int16(b, 15, keep_marker);
    return b;
}

WaiterRankRecord WaiterRankRecord::decode(std::string_view raw) {
    std::string b = padded(raw, WAITER_RANK_RECORD_LENGTH);
    WaiterRankRecord r;
    r.rank_value = get_double(b, 1);
    r.waiter_number = get_text(b, 9, 4);
    r.keep_marker = get_int16(b, 13);
    return r;
}

std::string WaiterRankRecord::encode() const {
    std::string b(WAITER_RANK_RECORD_LENGTH, '\0');
    put_double(b, 1, rank_value);
    put_text(b, 9, 4, waiter_number);
    put_int16(b, 13, keep_marker);
    return b;
}

namespace {

// A drive byte that is no letter would otherwise name an odd file in the program directory;
// the old system refused such a name.
void check_drive(RankWorkFile& work) {
    guard(work.ctx, [&] {
        if (!std::isalpha(static_cast<unsigned char>(work.drive)))
            raise_error(errors::BAD_FILE_NAME, "unidad de trabajo " + std::to_string(static_cast<unsigned char>(work.drive)));
    });
}

// The pass's file takes the work file's name in one step: a report reading the work file
// sees one whole pass, ours or another's, and a link planted at the name is replaced, never
// followed.
void name_pass_file(RankWorkFile& work) {
    ProgramContext& ctx = work.ctx;
    guard(ctx, [&] { ctx.files().rename(work.own, ctx.paths().resolve(work.drive_path())); });
    work.own.clear();
}

}  // namespace

RankWorkFile::~RankWorkFile() {
    if (own.empty()) return;
    file.close();
    try {
        ctx.files().remove(own);
    } catch (const RuntimeError&) {
        // Left as a hidden file beside the work file; it disturbs no later run.
    }
}

void start_rank_file(RankWorkFile& work) {
    ProgramContext& ctx = work.ctx;
    work.pass.clear();
    check_drive(work);
    work.file.close();
    if (!work.own.empty()) {
        guard(ctx, [&] { ctx.files().remove(work.own); });
        work.own.clear();
    }
    work.file.create_unique(work.drive_path(), work.record_length());
    work.own = work.file.path();
}

void add_rank_record(RankWorkFile& work, std::int64_t n, std::string_view record) {
    auto len = static_cast<std::size_t>(work.record_length());
    std::size_t at = static_cast<std::size_t>(n - 1) * len;
    if (work.pass.size() < at + len) work.pass.resize(at + len, '\0');
    work.pass.replace(at, len, padded(record, work.record_length()));
}

void write_rank_pass(RankWorkFile& work) {
    if (work.pass.empty()) return;
    work.file.write_run(1, work.pass);
    work.pass.clear();
}

std::string rank_sort_parameters(const RankWorkFile& work, RankOrder order) {
    std::string f = work.sort_path();
    return "2\\1\\0\\0\\" + f + "\\" + f + order_tail(order);
}

void sort_rank_file(RankWorkFile& work, RankOrder order) {
    ProgramContext& ctx = work.ctx;
    std::string parameters = rank_sort_parameters(work, order);
    work.file.close();
    std::int16_t error_code = 0;
    std::int16_t record_count = 0;
    sort_kit(ctx.files(), ctx.paths(), parameters, error_code, record_count);
    // The kit's count is a 2-byte integer that may have wrapped; nothing uses it further.
    [[maybe_unused]] unsigned sorted_records = static_cast<std::uint16_t>(record_count);
    if (error_code != 0) {
        // The unsorted pass keeps the work file's name, as a failed sort in place would leave
        // it; when even that fails, the sort's error is still the one shown.
        try {
            ctx.files().rename(work.own, ctx.paths().resolve(work.drive_path()));
            work.own.clear();
        } catch (const RuntimeError&) {
        }
        TextScreen& screen = ctx.screen();
        screen.line_end();
        screen.write(std::string(SORT_ERROR_TEXT) + number_to_text(error_code));
        screen.line_end();
        ctx.end_program(1);
    }
    work.file.open_own(work.drive_path(), work.own, work.record_length());
    name_pass_file(work);
}

}  // namespace zevra
