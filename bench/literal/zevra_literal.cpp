// The literal readings as whole programs, on the real terminal, files and printer: every
// record is one read of the file, and every look-up a scan from the first record.
//   zevra_literal plu    the PLU ranking, each PLU looked up by a scan of VTAPLU.QUE
//   zevra_literal nms    the name refresh, each PLU looked up by a scan of POS-B
#include <cstdio>
#include <memory>
#include <string>

#include "literal_readings.h"
#include "platform/program_main.h"
#include "reports/plu_ranking.h"

namespace {

using namespace zevra;

// A file whose reads go to the disk one record at a time, as the rules read it.
class RecordAtATime : public FileHandle {
public:
    RecordAtATime(std::unique_ptr<FileHandle> file, std::size_t record) : file_(std::move(file)), record_(record) {}
    std::size_t read_at(std::uint64_t offset, std::span<std::byte> out) override {
        std::size_t got = 0;
        while (got < out.size()) {
            std::size_t want = std::min(record_, out.size() - got);
            std::size_t n = file_->read_at(offset + got, out.subspan(got, want));
            got += n;
            if (n < want) break;
        }
        return got;
    }
    void write_at(std::uint64_t offset, std::span<const std::byte> data) override { file_->write_at(offset, data); }
    std::uint64_t size() override { return file_->size(); }
    void truncate(std::uint64_t size) override { file_->truncate(size); }
    void sync() override { file_->sync(); }

private:
    std::unique_ptr<FileHandle> file_;
    std::size_t record_;
};

class LiteralFiles : public PosixFileSystem {
public:
    std::unique_ptr<FileHandle> open(const std::filesystem::path& path) override {
        auto file = PosixFileSystem::open(path);
        std::string name = path.filename().string();
        if (name == PLU_STATS_FILE) return std::make_unique<RecordAtATime>(std::move(file), PLU_STATS_RECORD_LENGTH);
        if (name == POS_ITEM_FILE) return std::make_unique<RecordAtATime>(std::move(file), POS_ITEM_RECORD_LENGTH);
        return file;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string job = argc > 1 ? argv[1] : "";
    LiteralFiles files;
    if (job == "plu")
        return run_program("PLUZVR", [](ProgramContext& ctx) { PluRanking(ctx, PluRankingOptions{false}).run(); }, files);
    if (job == "nms") return run_program("NMSZVR", bench::literal_name_refresh, files);
    std::fprintf(stderr, "zevra_literal plu|nms\n");
    return 2;
}
