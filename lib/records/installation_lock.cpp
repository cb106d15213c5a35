/*
 * Takes the installation lock by trying until it is free, and holds it shared while a set of files
 * is read into memory.
 */
#include "records/installation_lock.h"

#include <chrono>

namespace zevra {

namespace {

// As long as the handler's pause after a file in use.
constexpr std::chrono::milliseconds QUIET_RETRY_PAUSE{200};

}  // namespace

InstallationLock::InstallationLock(ProgramContext& ctx, LockMode mode) : ctx_(ctx) {
    const auto path = guard(ctx, [&] { return ctx.paths().resolve(LOCK_FILE); });
    for (;;) {
        lock_ = guard(ctx, [&] { return ctx.files().try_lock(path, mode); });
        if (lock_) break;
        // If the handler returns, the loop tries again, with no limit on the number of tries.
        if (ctx.has_handler())
            ctx.handle(RuntimeError(errors::PERMISSION_DENIED, "instalación en uso por otro programa"));
        else
            ctx.clock().sleep(QUIET_RETRY_PAUSE);
    }
    // Registered only once the lock is held, to match close, which unregisters only a held lock.
    ctx.register_lock(this);
}

void InstallationLock::close() {
    if (!lock_) return;
    lock_.reset();
    ctx_.unregister_lock(this);
}

void read_whole_files(ProgramContext& ctx, std::initializer_list<WholeFile> files) {
    // Released on return; the files stay open.
    InstallationLock lock(ctx, LockMode::shared);
    for (const auto& f : files) {
        f.file.open(f.name, f.record_length);
        f.file.read_whole_file();
    }
}

}  // namespace zevra
