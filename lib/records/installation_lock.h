#pragma once
// The lock that several terminals on one installation share: a report holds it shared while it
// reads what it prints, a program that writes holds it exclusive from the fresh read of the
// records it changes to its last flush. A lock that another program holds is error 70 for the
// handler ("pd..." and a retry); a program without a handler waits the same pause quietly.
#include <memory>

#include "platform/program_context.h"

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

}  // namespace zevra
