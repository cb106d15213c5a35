#pragma once
// The platform of the program tests: a headless screen (cells only), a scripted keyboard, a
// printer that captures bytes, a starter that records child starts and transfers, a clock
// that stands still and never sleeps, and a temporary program directory.
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/program_context.h"

namespace zevra::testing {

// Thrown when a program asks for a key the script does not have: the test fails instead of
// hanging.
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptedKeyboard : public Keyboard {
public:
    // One entry per key; NO_KEY stands for one poll that finds nothing waiting.
    static constexpr Key NO_KEY{-1, -1};

    void push(Key key) { script_.push_back(key); }
    // Each byte of the text as a key.
    void type(const std::string& text);
    void push_all(std::initializer_list<Key> keys);
    std::size_t remaining() const { return script_.size(); }
    // What happens when the script is empty: a poll finds nothing; a wait throws.
    int keys_read() const { return keys_read_; }
    // Runs before every key is handed out (a test that watches the screen while a form waits).
    std::function<void()> before_each_key;

protected:
    std::optional<Key> read_key(bool wait) override;

private:
    std::deque<Key> script_;
    int keys_read_ = 0;
    long empty_polls_ = 0;
};

class CapturePrinter : public Printer {
public:
    void write(std::string_view bytes) override;
    void close() override;
    std::string bytes;
    int closes = 0;
    // A failure to raise on the next write (0 = none); cleared once raised, `fail_times` times.
    int fail_with = 0;
    int fail_times = 0;
    // The same for the end of the job (close).
    int close_fail_with = 0;
    int close_fail_times = 0;
};

struct StartRecord {
    enum Kind { child, transfer, command } kind;
    std::string program;  // program name, or the whole command line
    std::vector<std::string> args;
};

class RecordingStarter : public ProgramStarter {
public:
    int start_child(const std::string& program, const std::vector<std::string>& args) override;
    void transfer(const std::string& program) override;
    int run_command(const std::string& command_line) override;

    std::vector<StartRecord> starts;
    // Runs in place of a child or command (draw on the screen, write files); returns its status.
    std::function<int(const StartRecord&)> on_start;
    // Programs that are "not there": starting or transferring to them raises 53.
    std::vector<std::string> missing;
};

// The real files, with failures on demand: the n-th write from now (1 = the next) raises
// `error`, or every open raises `open_error`.
class FaultyFileSystem : public FileSystem {
public:
    std::unique_ptr<FileHandle> open(const std::filesystem::path& path) override;
    std::unique_ptr<FileHandle> open_keys(const std::filesystem::path& path) override;
    std::unique_ptr<FileHandle> create_unique(const std::filesystem::path& near, std::filesystem::path& created) override;
    std::unique_ptr<FileHandle> open_own(const std::filesystem::path& path) override;
    bool exists(const std::filesystem::path& path) override { return real_.exists(path); }
    void remove(const std::filesystem::path& path) override { real_.remove(path); }
    // Raises `rename_error` when set.
    void rename(const std::filesystem::path& from, const std::filesystem::path& to) override;

    void fail_write(int nth, int error = errors::DISK_FULL) { writes_until_failure = nth; write_error = error; }
    // The n-th flush to the disk from now raises `write_error` instead of flushing.
    void fail_sync(int nth, int error = errors::DEVICE_IO_ERROR) { syncs_until_failure = nth; write_error = error; }
    int syncs_until_failure = 0;  // 0 = never
    // The same for the flushes of a directory's entries, counted apart.
    void fail_directory_sync(int nth, int error = errors::DEVICE_IO_ERROR) {
        directory_syncs_until_failure = nth;
        write_error = error;
    }
    void sync_directory(const std::filesystem::path& dir) override;
    int directory_syncs_until_failure = 0;
    int directory_syncs = 0;
    int writes_until_failure = 0;  // 0 = never
    int write_error = errors::DISK_FULL;
    // Once a write failed, every later write fails too (a process that died there).
    bool stay_failed = false;
    bool failed = false;
    int open_error = 0;
    int open_error_times = 0;  // how many opens fail before they work again (0 = all of them)
    int writes = 0;
    int rename_error = 0;
    // Every flush to the disk, in order: the file's name and how many writes had been made.
    struct Sync {
        std::string file;
        int writes_before;
        bool operator==(const Sync&) const = default;
    };
    std::vector<Sync> syncs;

private:
    void raise_open_error(const std::filesystem::path& path);
    PosixFileSystem real_;
};

class FakeClock : public Clock {
public:
    explicit FakeClock(DateTime when = DateTime{2026, 12, 24, 10, 30, 0}) : when_(when) {}
    DateTime now() override { return when_; }
    void sleep(std::chrono::milliseconds duration) override {
        slept += duration;
        if (++sleeps > sleep_limit && sleep_limit > 0)
            throw std::runtime_error("the program keeps waiting and retrying, and never ends");
    }
    void set(DateTime when) { when_ = when; }
    std::chrono::milliseconds slept{0};
    int sleeps = 0;
    // A retry that can never succeed sleeps without end: past this many sleeps (0: no limit) a
    // sleep throws, so that the test fails instead of hanging. No program of the system pauses
    // anywhere near this often in a test's run; a test that means to wait longer says so.
    int sleep_limit = 1000;

private:
    DateTime when_;
};

// A temporary installation root with TOLZVR/ as the current directory for the test's life.
class TempInstallation {
public:
    TempInstallation();
    ~TempInstallation();
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path program_dir() const { return root_ / "TOLZVR"; }
    std::filesystem::path file(const std::string& name) const { return program_dir() / name; }
    void write_file(const std::string& name, const std::string& bytes) const;
    std::string read_file(const std::string& name) const;

private:
    std::filesystem::path root_;
    std::filesystem::path old_cwd_;
};

// Everything a program object needs, wired together.
struct FakePlatform {
    explicit FakePlatform(DateTime when = DateTime{2026, 12, 24, 10, 30, 0});

    TempInstallation install;
    TextScreen screen;
    ScriptedKeyboard keyboard;
    CapturePrinter printer;
    FakeClock clock;
    RecordingStarter starter;
    FaultyFileSystem files;
    Paths paths;
    Settings settings;
    ProgramContext ctx;

    // Runs a program body; returns its exit status (ProgramExit) and keeps the transfer target.
    int run(const std::function<void(ProgramContext&)>& body);
    std::string transferred_to;

    // The CP437 bytes of a screen row.
    std::string row(int r, int first = 1, int last = 80) const { return screen.text(r, first, last); }
};

// A whole file's bytes (empty when it cannot be read), and a file written with exactly these bytes.
std::string read_file_bytes(const std::filesystem::path& path);
void write_file_bytes(const std::filesystem::path& path, const std::string& bytes);

// The number of the RuntimeError that `f` raises, 0 when it raises none.
int error_of(const std::function<void()>& f);

// CP437 bytes of a UTF-8 literal, for expectations written as the screens read ("┌─┐", "ñ").
std::string cp437(const std::string& utf8);

}  // namespace zevra::testing
