#pragma once
// The lock that several terminals on one installation share: a report holds it shared while it
// reads what it prints, a program that writes holds it exclusive from the fresh read of the
// records it changes to its last flush. A lock that another program holds is error 70 for the
// handler ("pd..." and a retry); a program without a handler waits the same pause quietly.
#include <initializer_list>
#include <memory>

#include "platform/program_context.h"
#include "records/record_file.h"

namespace zevra {

constexpr const char* LOCK_FILE = "ZEVRA.LCK";

class InstallationLock : public OpenFile {
public:
    InstallationLock(ProgramContext& ctx, LockMode mode);
    ~InstallationLock() override { close(); }
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;

    bool held() const { return static_cast<bool>(lock_); }
    // Releases the lock (once; later calls do nothing).
    void close() override;

private:
    ProgramContext& ctx_;
    std::unique_ptr<FileLock> lock_;
};

struct WholeFile {
    RecordFile& file;
    const char* name;
    int record_length;
};

// What a report prints from: the files opened and read whole between two changes of other
// programs, under the shared lock, which goes before anything waits for the printer or a key.
// The report's every section then sees one state of them.
void read_whole_files(ProgramContext& ctx, std::initializer_list<WholeFile> files);

}  // namespace zevra
