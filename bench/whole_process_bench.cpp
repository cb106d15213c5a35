// Whole processes on a full-size installation (3000 PLUs with 750 printed per class, 750
// waiters, a year of days, a 20,000-record item file): each program started on a
// pseudo-terminal as the operator would start it, its keys typed, its cursor question answered,
// printing to a real file. In the same run and on the same files: the floor program of the same
// job (bench/floor) and, for the PLU ranking and the name refresh, the literal reading of the
// rules (bench/literal). The counters give the ratios:
//   x_floor       the program's time over its floor's
//   literal_x     the literal reading's time over the program's
//   syscalls      system calls of one run of the program (strace -f -c), children included
//   floor_ms, literal_ms, printed_bytes, terminal_bytes
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "pty_session.h"

namespace {

namespace fs = std::filesystem;
using zevra::e2e::PtySession;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void spill(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One full-size installation for the whole run; every run of a program starts from its files.
struct Installation {
    fs::path root;
    fs::path printout;
    std::map<std::string, std::string> data;

    Installation() {
        root = fs::temp_directory_path() / ("zevra-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        printout = root / "PRINTOUT.PRN";
        if (shell("printf 'ZEVRA\\nJEFE1\\nOPERA1\\nACUMULA\\n' | " + std::string(ZEVRA_SETUP_PATH) + " " +
                  root.string() + " --programs " + ZEVRA_PROGRAM_DIR +
                  " --company 'RESTAURANTE LA FONDA' --statistics-year 2026 --keys-from - >/dev/null") != 0 ||
            shell(std::string(ZEVRA_DEMO_DATA_PATH) + " " + root.string() +
                  " --today 2026-12-24 --plus 3000 --waiters 750 --items 20000") != 0) {
            std::cerr << "no se pudo crear la instalación de prueba en " << root << "\n";
            std::abort();
        }
        // 750 PLUs printed per class.
        std::string params = slurp(dir() / "PRMPLU.QUE");
        params.replace(2, 4, "0750");
        spill(dir() / "PRMPLU.QUE", params);
        // The annual close transfers to the main menu when it ends; a main menu that ends at
        // once stands in for it, so that the measured chain ends with the close.
        fs::remove(dir() / "MNUZVR");
        fs::create_symlink("/bin/true", dir() / "MNUZVR");
        for (auto name : {"PRMPLU.QUE", "VTATOT.QUE", "VTAPLU.QUE", "VTAXME.QUE", "POS-B"})
            data[name] = slurp(dir() / name);
    }
    ~Installation() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path dir() const { return root / "TOLZVR"; }

    void reset() const {
        for (const auto& [name, bytes] : data) spill(dir() / name, bytes);
        for (auto scratch : {"100VXP.QUE", "100VXM.QUE"}) fs::remove(dir() / scratch);
        spill(printout, "");
    }

    std::map<std::string, std::string> environment() const {
        return {{"ZEVRA_ROOT", root.string()},
                {"ZEVRA_CLOCK", "2026-12-24 22:30:00"},
                {"ZEVRA_PRINTER", "file:" + printout.string()}};
    }
};

const Installation& installation() {
    static Installation inst;
    return inst;
}

// A program and how the operator answers it.
struct Job {
    const char* program;           // in the program directory
    std::vector<std::string> args;
    std::string keys;              // typed ahead, read when the program asks
    bool key_per_line = false;     // a key for every line it shows (the item lister)
};

struct RunResult {
    double ms = 0;
    std::size_t terminal_bytes = 0;
    int status = -1;
};

RunResult run_once(const fs::path& exe, const Job& job, const std::vector<std::string>& wrapper = {}) {
    const Installation& inst = installation();
    std::vector<std::string> args = job.args;
    fs::path started = exe;
    if (!wrapper.empty()) {
        started = wrapper[0];
        std::vector<std::string> full(wrapper.begin() + 1, wrapper.end());
        full.push_back(exe.string());
        full.insert(full.end(), args.begin(), args.end());
        args = full;
    }
    auto t0 = Clock::now();
    auto s = PtySession::start(started, args, inst.environment(), inst.dir());
    if (!job.keys.empty()) s->send(job.keys);
    std::optional<int> status;
    if (job.key_per_line) {
        const std::string spaces(64, ' ');
        while (s->running()) s->type_ahead(spaces);
    }
    status = s->wait_exit(120s);
    RunResult r;
    r.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    r.terminal_bytes = s->output().size();
    r.status = status ? *status : -1;
    if (r.status != 0) {
        std::cerr << exe.filename() << " " << (args.empty() ? "" : args.back()) << " terminó con " << r.status << "\n"
                  << s->dump();
        std::abort();
    }
    return r;
}

long count_syscalls(const fs::path& exe, const Job& job) {
    const Installation& inst = installation();
    inst.reset();
    fs::path report = inst.root / "strace.txt";
    run_once(exe, job, {"/usr/bin/strace", "-f", "-c", "-o", report.string()});
    std::istringstream in(slurp(report));
    std::string line;
    long calls = -1;
    while (std::getline(in, line)) {
        if (line.find(" total") == std::string::npos) continue;
        std::istringstream fields(line);
        std::string percent, seconds, usecs;
        fields >> percent >> seconds >> usecs >> calls;
    }
    return calls;
}

double mean_ms(const fs::path& exe, const Job& job, int runs) {
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        installation().reset();
        total += run_once(exe, job).ms;
    }
    return total / runs;
}

// The program and its floor take turns, so that whatever else the machine does weighs on
// both alike; one untimed run of each first, so that neither pays for a cold start alone.
void whole_process(benchmark::State& state, Job job, const char* floor_job, const char* literal_job) {
    const Installation& inst = installation();
    // ZEVRA_BENCH_PROGRAMS: another build's programs (an older one, to compare with).
    const char* other = std::getenv("ZEVRA_BENCH_PROGRAMS");
    const fs::path program = (other && *other ? fs::path(other) : inst.dir()) / job.program;
    Job floor = job;
    floor.args = {floor_job};
    floor.keys.clear();
    mean_ms(program, job, 1);
    mean_ms(ZEVRA_FLOOR_PATH, floor, 1);
    RunResult last;
    std::size_t printed = 0;
    double total = 0, floor_total = 0;
    int runs = 0;
    for (auto _ : state) {
        inst.reset();
        last = run_once(program, job);
        state.SetIterationTime(last.ms / 1000.0);
        printed = fs::file_size(inst.printout);
        total += last.ms;
        floor_total += mean_ms(ZEVRA_FLOOR_PATH, floor, 1);
        ++runs;
    }
    double program_ms = total / runs, floor_ms = floor_total / runs;
    state.counters["floor_ms"] = floor_ms;
    state.counters["x_floor"] = program_ms / floor_ms;
    state.counters["printed_bytes"] = static_cast<double>(printed);
    state.counters["terminal_bytes"] = static_cast<double>(last.terminal_bytes);
    if (literal_job) {
        Job literal = job;
        literal.args = {literal_job};
        double literal_ms = mean_ms(ZEVRA_LITERAL_PATH, literal, 1);
        state.counters["literal_ms"] = literal_ms;
        state.counters["literal_x"] = literal_ms / program_ms;
    }
    if (fs::exists("/usr/bin/strace")) state.counters["syscalls"] = static_cast<double>(count_syscalls(program, job));
}

void BM_PLUZVR(benchmark::State& s) { whole_process(s, {"PLUZVR", {}, ""}, "plu", "plu"); }
void BM_WTRZVR(benchmark::State& s) { whole_process(s, {"WTRZVR", {}, ""}, "wtr", nullptr); }
void BM_NMSZVR(benchmark::State& s) { whole_process(s, {"NMSZVR", {}, ""}, "nms", "nms"); }
// The manager key, then "1" to start the close.
void BM_YRCZVR(benchmark::State& s) { whole_process(s, {"YRCZVR", {}, "JEFE11"}, "yrc", nullptr); }
// The manager key, 1 January to 31 December, "1" to start, Esc to leave (followed by a key,
// so that it is not taken for the start of a sequence and waited on).
void BM_YRIZVR(benchmark::State& s) { whole_process(s, {"YRIZVR", {}, "JEFE1010131121\x1bX"}, "yri", nullptr); }
void BM_LSTZVR(benchmark::State& s) { whole_process(s, {"LSTZVR", {}, "", true}, "lst", nullptr); }

BENCHMARK(BM_PLUZVR)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WTRZVR)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_NMSZVR)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_YRCZVR)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_YRIZVR)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LSTZVR)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
