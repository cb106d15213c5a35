#pragma once
// The rank work files of the two ranking reports. A pass writes one record per item into the
// work file on the work drive, the sort kit orders it in place (dropping the records nobody
// wrote, whose keep marker is 0) and the report reads the sorted records back from record 1.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/program_context.h"
#include "records/record_file.h"

namespace zevra {

constexpr const char* PLU_RANK_FILE = "100VXP.QUE";
constexpr int PLU_RANK_RECORD_LENGTH = 16;
constexpr const char* WAITER_RANK_FILE = "100VXM.QUE";
constexpr int WAITER_RANK_RECORD_LENGTH = 14;

// 100VXP.QUE.
struct PluRankRecord {
    char class_letter = ' ';  // from the class vector; a blank for super-category 9
    double rank_value = 0;    // units of the pass's period
    std::string plu_code = std::string(5, ' ');
    std::int16_t keep_marker = 1;

    static PluRankRecord decode(std::string_view bytes);
    std::string encode() const;
};

// 100VXM.QUE.
struct WaiterRankRecord {
    double rank_value = 0;  // amount sold in the pass's period
    std::string waiter_number = std::string(4, ' ');
    std::int16_t keep_marker = 1;

    static WaiterRankRecord decode(std::string_view bytes);
    std::string encode() const;
};

enum class RankFileKind { plu, waiter };

// The orders the kit is asked for.
enum class RankOrder {
    plu_food_first,      // class letter ascending, then units descending
    plu_beverage_first,  // class letter descending, then units descending
    waiter,              // amount descending
};

// The report's one work file, on the drive that the parameter record names. A pass builds and
// sorts it under a name of this run's own beside the work file's name (two reports at the same
// moment would otherwise write into one file) and gives it the work file's name once sorted.
struct RankWorkFile {
    RankWorkFile(ProgramContext& context, RankFileKind kind) : ctx(context), file(context), kind(kind) {}
    // A pass that never got its name (a cancelled or failed report) leaves nothing behind.
    ~RankWorkFile();
    RankWorkFile(const RankWorkFile&) = delete;
    RankWorkFile& operator=(const RankWorkFile&) = delete;

    ProgramContext& ctx;
    RecordFile file;
    RankFileKind kind;
    char drive = 'C';  // hard_disk_drive of the parameter record
    std::filesystem::path own;  // the pass's file while it has no work file's name yet
    // The records of the pass being built, from record 1, until write_rank_pass.
    std::string pass;

    const char* file_name() const { return kind == RankFileKind::plu ? PLU_RANK_FILE : WAITER_RANK_FILE; }
    int record_length() const {
        return kind == RankFileKind::plu ? PLU_RANK_RECORD_LENGTH : WAITER_RANK_RECORD_LENGTH;
    }
    // The drive letter, ":" and the file name: the file in that drive's current directory.
    std::string drive_path() const { return std::string(1, drive) + ":" + file_name(); }
    // The name the sort kit is given: the pass's own file on the work drive.
    std::string sort_path() const {
        return own.empty() ? drive_path() : std::string(1, drive) + ":" + own.filename().string();
    }
};

// The first step of every pass: a new, empty file of the run's own beside the work file. A
// drive that is not a letter is a bad file name (64); a drive without a directory is 68; both
// reach the handler.
void start_rank_file(RankWorkFile& work);
// Puts record n of the pass in place; the records it skips stay zero bytes, as the gap
// records of a file written record by record.
void add_rank_record(RankWorkFile& work, std::int64_t n, std::string_view record);
// Writes the pass into the work file with one call and starts the next one empty.
void write_rank_pass(RankWorkFile& work);
// The kit's parameter string for the work file and the order.
std::string rank_sort_parameters(const RankWorkFile& work, RankOrder order);
// Sorts the pass's file in place, opens it again and gives it the work file's name. When the
// kit fails: the unsorted file takes the name, an empty line and the error line at the cursor,
// all files closed, the program ends (what was printed stays).
void sort_rank_file(RankWorkFile& work, RankOrder order);

// The sort error line, without the code.
extern const char* const SORT_ERROR_TEXT;

}  // namespace zevra
