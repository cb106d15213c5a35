/*
 * Stands in for the keyboard, printer, program starter and file system, so that a program runs
 * from a script and meets failures on demand. FakePlatform bundles the fakes into one context over
 * a TempInstallation, a real temporary directory. File access goes to the real file system through
 * FaultyFile wrappers, which share the counters and failure flags of their FaultyFileSystem. Most
 * fakes also record what was done, for tests to inspect afterwards.
 */
#include "support/fakes.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/cp437.h"

namespace zevra::testing {

void ScriptedKeyboard::type(const std::string& text) {
    for (unsigned char c : text) push(Key::character(c));
}

void ScriptedKeyboard::push_all(std::initializer_list<Key> keys) {
    for (auto k : keys) push(k);
}

std::optional<Key> ScriptedKeyboard::read_key(bool wait) {
    if (script_.empty()) {
        // Waiting on an empty script can never succeed, so it ends the run at once; a poll is
        // answered with no key until the limit is passed.
        if (wait) throw ScriptExhausted("the program waits for a key the script does not have");
        // A polling loop with nothing to read would spin for ever: fail it.
        if (++empty_polls_ > 5'000'000) throw ScriptExhausted("the program keeps polling an empty script");
        return std::nullopt;
    }
    Key k = script_.front();
    // One NO_KEY answers one poll with no key. A waiting read drops it and goes on to the next
    // entry, throwing if there is none.
    if (k == NO_KEY) {
        script_.pop_front();
        if (wait) return read_key(wait);
        return std::nullopt;
    }
    script_.pop_front();
    // The hook runs with the key already taken off the script but not yet counted in keys_read_.
    if (before_each_key) before_each_key();
    ++keys_read_;
    empty_polls_ = 0;
    return k;
}

void CapturePrinter::write(std::string_view data) {
    // With fail_times 2, two writes raise the error and store nothing, and the third is appended.
    // The number is copied first because the last failure clears fail_with.
    if (fail_with != 0 && fail_times > 0) {
        --fail_times;
        int n = fail_with;
        if (fail_times == 0) fail_with = 0;
        raise_error(n, "impresor de prueba");
    }
    bytes.append(data);
}

void CapturePrinter::close() {
    ++closes;
    if (close_fail_with != 0 && close_fail_times > 0) {
        --close_fail_times;
        int n = close_fail_with;
        if (close_fail_times == 0) close_fail_with = 0;
        raise_error(n, "impresor de prueba");
    }
}

int RecordingStarter::start_child(const std::string& program, const std::vector<std::string>& args) {
    for (auto& m : missing)
        if (m == program) raise_error(errors::FILE_NOT_FOUND, program);
    // Recorded after the missing check, so a program that was not found leaves no entry, and
    // before the hook, which receives this entry.
    starts.push_back({StartRecord::child, program, args});
    return on_start ? on_start(starts.back()) : 0;
}

void RecordingStarter::transfer(const std::string& program) {
    for (auto& m : missing)
        if (m == program) raise_error(errors::FILE_NOT_FOUND, program);
    starts.push_back({StartRecord::transfer, program, {}});
}

int RecordingStarter::run_command(const std::string& command_line) {
    starts.push_back({StartRecord::command, command_line, {}});
    return on_start ? on_start(starts.back()) : 0;
}

namespace {

// The counters live in the owner, so the n-th write is counted across all open files. The owner
// must outlive its handles.
class FaultyFile : public FileHandle {
public:
    FaultyFile(std::unique_ptr<FileHandle> real, FaultyFileSystem& owner, std::string name)
        : real_(std::move(real)), owner_(owner), name_(std::move(name)) {}
    std::size_t read_at(std::uint64_t offset, std::span<std::byte> out) override { return real_->read_at(offset, out); }
    void write_at(std::uint64_t offset, std::span<const std::byte> data) override {
        if (owner_.failed && owner_.stay_failed) raise_error(owner_.write_error, "escritura (prueba)");
        // Set to 3, it lets two writes pass and fails the third before any byte reaches the file.
        // Later writes succeed unless stay_failed is set.
        if (owner_.writes_until_failure > 0 && --owner_.writes_until_failure == 0) {
            owner_.failed = true;
            raise_error(owner_.write_error, "escritura (prueba)");
        }
        ++owner_.writes;
        real_->write_at(offset, data);
    }
    std::uint64_t size() override { return real_->size(); }
    void truncate(std::uint64_t size) override {
        if (owner_.failed && owner_.stay_failed) raise_error(owner_.write_error, "recorte (prueba)");
        real_->truncate(size);
    }
    void sync() override {
        if (owner_.failed && owner_.stay_failed) raise_error(owner_.write_error, "sincronización (prueba)");
        if (owner_.syncs_until_failure > 0 && --owner_.syncs_until_failure == 0) {
            owner_.failed = true;
            raise_error(owner_.write_error, "sincronización (prueba)");
        }
        real_->sync();
        // Stores how many writes came before this sync, so a test can check their order.
        owner_.syncs.push_back({name_, owner_.writes});
    }

private:
    std::unique_ptr<FileHandle> real_;
    FaultyFileSystem& owner_;
    std::string name_;
};

}  // namespace

void FaultyFileSystem::raise_open_error(const std::filesystem::path& path) {
    if (open_error == 0) return;
    int e = open_error;
    // With a count of 5, the fifth failure clears the error and the sixth open succeeds; a count
    // of 0 leaves it in force.
    if (open_error_times > 0 && --open_error_times == 0) open_error = 0;
    raise_error(e, "apertura (prueba) de " + path.string());
}

void FaultyFileSystem::sync_directory(const std::filesystem::path& dir) {
    if (failed && stay_failed) raise_error(write_error, "sincronización de directorio (prueba)");
    if (directory_syncs_until_failure > 0 && --directory_syncs_until_failure == 0) {
        failed = true;
        raise_error(write_error, "sincronización de directorio (prueba)");
    }
    real_.sync_directory(dir);
    ++directory_syncs;
}

std::unique_ptr<FileHandle> FaultyFileSystem::open(const std::filesystem::path& path) {
    raise_open_error(path);
    return std::make_unique<FaultyFile>(real_.open(path), *this, path.filename().string());
}

std::unique_ptr<FileHandle> FaultyFileSystem::open_keys(const std::filesystem::path& path) {
    raise_open_error(path);
    return std::make_unique<FaultyFile>(real_.open_keys(path), *this, path.filename().string());
}

std::unique_ptr<FileHandle> FaultyFileSystem::create_unique(const std::filesystem::path& near,
                                                           std::filesystem::path& created) {
    auto real = real_.create_unique(near, created);
    return std::make_unique<FaultyFile>(std::move(real), *this, created.filename().string());
}

// Like create_unique, this ignores open_error, but writes through the handle can still fail.
std::unique_ptr<FileHandle> FaultyFileSystem::open_own(const std::filesystem::path& path) {
    return std::make_unique<FaultyFile>(real_.open_own(path), *this, path.filename().string());
}

void FaultyFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Raised before the real rename, so both names stay as they were.
    if (rename_error != 0) raise_error(rename_error, "cambio de nombre (prueba) de " + from.string());
    real_.rename(from, to);
}

TempInstallation::TempInstallation() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zevra-test-XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    root_ = made;
    std::filesystem::create_directories(root_ / "TOLZVR");
    old_cwd_ = std::filesystem::current_path();
    // Changes the directory of the whole process, so installations that overlap must be destroyed
    // in reverse order.
    std::filesystem::current_path(root_ / "TOLZVR");
}

TempInstallation::~TempInstallation() {
    std::error_code ec;
    // Leaves the directory before deleting it. The error codes keep the destructor from throwing.
    std::filesystem::current_path(old_cwd_, ec);
    std::filesystem::remove_all(root_, ec);
}

// A file that cannot be opened reads as an empty string, like an empty file.
std::string read_file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempInstallation::write_file(const std::string& name, const std::string& bytes) const {
    write_file_bytes(program_dir() / name, bytes);
}

int error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

std::string TempInstallation::read_file(const std::string& name) const { return read_file_bytes(program_dir() / name); }

FakePlatform::FakePlatform(DateTime when)
    : clock(when), paths(install.root(), {}),
      ctx(Platform{screen, keyboard, printer, clock, starter, files, paths, settings}) {}

// Turns ProgramExit into its status; other exceptions pass to the caller with the files not closed
// here.
int FakePlatform::run(const std::function<void(ProgramContext&)>& body) {
    try {
        body(ctx);
        ctx.close_all_files();
        return 0;
    } catch (const ProgramExit& e) {
        transferred_to = e.transferred_to;
        return e.status;
    }
}

std::string cp437(const std::string& utf8) { return utf8_to_cp437(utf8); }

}  // namespace zevra::testing
