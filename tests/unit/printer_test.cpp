#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <vector>

#include "platform/printer.h"
#include "platform/runtime_error.h"
#include "support/fakes.h"

namespace zevra {
namespace {

namespace fs = std::filesystem;
using testing::TempInstallation;

using testing::error_of;

// What a report sends: condensed mode, CP437 box and accented bytes, CR LF, a form feed, and
// bytes that a text layer would mangle (NUL, Ctrl-Z).
const std::string REPORT_BYTES = std::string("\x1b!\x04" "VENTAS \xa4\xa5 \xc4\xc4\r\n\0\x1a\x0c", 19);

TEST(Printer, FileDestinationsAppendTheBytesExactly) {
    TempInstallation install;
    for (std::string destination : std::vector<std::string>{("file:IMPRESOR.PRN"), "IMPRESOR.PRN", "file:" + install.file("IMPRESOR.PRN").string()}) {
        install.write_file("IMPRESOR.PRN", "ANTES\r\n");
        {
            auto printer = make_printer(destination);
            printer->write(REPORT_BYTES);
            printer->write("");
            printer->write("FIN\r\n");
            printer->close();
            printer->write("OTRO\r\n");  // a second job goes after the first
        }
        EXPECT_EQ(install.read_file("IMPRESOR.PRN"), "ANTES\r\n" + REPORT_BYTES + "FIN\r\nOTRO\r\n") << destination;
    }
}

TEST(Printer, NothingPrintedLeavesNoFile) {
    TempInstallation install;
    make_printer("file:NADA.PRN")->close();
    EXPECT_FALSE(fs::exists(install.file("NADA.PRN")));
}

TEST(Printer, DestinationThatCannotBeOpenedIsDeviceFault) {
    TempInstallation install;
    for (std::string destination : std::vector<std::string>{("file:/no/such/dir/IMPRESOR.PRN"), "/no/such/dir/IMPRESOR.PRN",
                                    "device:/dev/no-such-printer", "device:" + install.file("NOESTA").string(),
                                    "command:/no/such/program -o raw", "command:", "file:"}) {
        auto printer = make_printer(destination);
        EXPECT_EQ(error_of([&] { printer->write("x"); }), errors::DEVICE_FAULT) << destination;
    }
    // A device is never created by the attempt.
    EXPECT_FALSE(fs::exists(install.file("NOESTA")));
}

TEST(Printer, CommandDestinationIsOneJobThroughAPipe) {
    TempInstallation install;
    auto printer = make_printer("command:tee SALIDA.PRN");
    std::string big(200000, 'x');  // more than a pipe holds
    printer->write(REPORT_BYTES);
    printer->write(big);
    printer->write("FIN\r\n");
    printer->close();
    // tee truncates its file when it starts: a second job would have lost the first bytes.
    EXPECT_EQ(install.read_file("SALIDA.PRN"), REPORT_BYTES + big + "FIN\r\n");
}

TEST(Printer, FailedCommandIsDeviceFault) {
    TempInstallation install;
    auto failing = make_printer("command:false");
    int at_write = error_of([&] { failing->write("x"); });
    int at_close = error_of([&] { failing->close(); });
    EXPECT_EQ(at_write ? at_write : at_close, errors::DEVICE_FAULT);

    // A command that stops reading: the program gets error 25, not a SIGPIPE that kills it.
    auto early_end = make_printer("command:head -c 1");
    std::string big(1 << 20, 'y');
    int first = error_of([&] { early_end->write(big); });
    int second = error_of([&] { early_end->write(big); });
    EXPECT_EQ(first ? first : second, errors::DEVICE_FAULT);
}

// The handler's way with a printer error: the user puts the printer right (here: the file OK
// appears) and the same statement runs again.
void retried(TempInstallation& install, const std::function<void()>& statement, int& failures) {
    for (int attempt = 0;; ++attempt) {
        try {
            statement();
            return;
        } catch (const RuntimeError& e) {
            ASSERT_EQ(e.number(), errors::DEVICE_FAULT);
            ASSERT_LT(attempt, 3) << "the retry did not recover";
            ++failures;
            install.write_file("OK", "");
        }
    }
}

TEST(Printer, CommandJobThatFailedIsSentWholeByTheRetry) {
    struct Case {
        const char* what;
        std::string command;
    } cases[] = {
        // Refuses the job before reading it (no queue): the failure shows at a write or at the end.
        {"refuses at once", "command:sh -c \"test -e OK || exit 1; cat >> SALIDA.PRN\""},
        // Takes the whole job and then fails (a queue that does not accept jobs), as lp does.
        {"fails at the end",
         "command:sh -c \"cat > JOB.TMP; test -e OK || { echo sin cola >&2; exit 1; }; cat JOB.TMP >> SALIDA.PRN\""},
    };
    for (const auto& c : cases) {
        TempInstallation install;
        auto printer = make_printer(c.command);
        const std::string head = "\x1b!\x08" "VENTAS POR MESERO\r\n";
        const std::string body(100000, 'x');  // more than a pipe holds
        int failures = 0;
        retried(install, [&] { printer->write(head); }, failures);
        retried(install, [&] { printer->write(body); }, failures);
        retried(install, [&] { printer->write("\f"); }, failures);
        retried(install, [&] { printer->close(); }, failures);
        EXPECT_EQ(failures, 1) << c.what;
        // Compared whole but reported short: the job is too big to print in a message.
        const std::string printed = install.read_file("SALIDA.PRN");
        EXPECT_TRUE(printed == head + body + "\f")
            << c.what << ": " << printed.size() << " bytes, starting \"" << printed.substr(0, 20) << "\"";
    }
}

TEST(Printer, CommandJobEndsOnceItWentWell) {
    TempInstallation install;
    auto printer = make_printer("command:sh -c \"cat >> SALIDA.PRN\"");
    printer->write("UNO\r\n");
    printer->close();
    printer->close();  // nothing left to end: no second run of the command
    printer->write("DOS\r\n");
    printer->close();
    EXPECT_EQ(install.read_file("SALIDA.PRN"), "UNO\r\nDOS\r\n");
}

// A file size limit stops a write part way, as a disk that fills up does (SIGXFSZ ignored),
// until it is lifted.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &old_);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { lift(); }
    void lift() {
        if (lifted_) return;
        lifted_ = true;
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &old_, nullptr);
    }

private:
    struct sigaction old_ {};
    rlimit saved_ {};
    bool lifted_ = false;
};

TEST(Printer, RetryAfterAFailurePartWaySendsOnlyTheRest) {
    // The handler retries the same statement once there is room again.
    TempInstallation install;
    FileSizeLimit limit(10);
    auto printer = make_printer("file:IMPRESOR.PRN");
    const std::string line = "0123456789ABCDEFGHIJ\r\n";
    int error = error_of([&] { printer->write(line); });
    limit.lift();
    EXPECT_NE(error, 0);
    printer->write(line);
    printer->write("FIN");
    printer->close();
    EXPECT_EQ(install.read_file("IMPRESOR.PRN"), line + "FIN");
}

TEST(Printer, FullDeviceIsOutOfPaper) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    auto printer = make_printer("device:/dev/full");
    EXPECT_EQ(error_of([&] { printer->write(REPORT_BYTES); }), errors::OUT_OF_PAPER);
    // The handler retries the same statement: it fails the same way, it does not crash.
    EXPECT_EQ(error_of([&] { printer->write(REPORT_BYTES); }), errors::OUT_OF_PAPER);
}

// A destination that keeps what it takes and refuses its writes from the n-th on, `times`
// times, taking nothing of them.
class RecordingDestination : public Printer {
public:
    void write(std::string_view bytes) override {
        ++attempts;
        if (attempts >= fail_from && failures < times) {
            ++failures;
            raise_error(errors::DEVICE_FAULT, "sin papel");
        }
        writes.emplace_back(bytes);
        taken.append(bytes);
    }
    void close() override { ++closes; }
    std::vector<std::string> writes;
    std::string taken;
    int attempts = 0, fail_from = 1000000, times = 0, failures = 0, closes = 0;
};

TEST(BufferedPrinter, AJobGoesOutInLargeWritesAndWhole) {
    auto dest = std::make_unique<RecordingDestination>();
    RecordingDestination& d = *dest;
    BufferedPrinter printer(std::move(dest));
    std::string job;
    for (int i = 0; i < 10000; ++i) {
        std::string line = "LINEA " + std::to_string(i) + "\r\n";
        printer.write(line);
        job += line;
    }
    printer.close();
    EXPECT_EQ(d.taken, job);
    EXPECT_EQ(d.closes, 1);
    // 10,000 lines of about 11 bytes: two writes, the first of a full buffer.
    ASSERT_EQ(d.writes.size(), 2u);
    EXPECT_GE(d.writes[0].size(), BufferedPrinter::CAPACITY);
}

TEST(BufferedPrinter, NothingGoesOutBeforeAFlushAndAllAtIt) {
    auto dest = std::make_unique<RecordingDestination>();
    RecordingDestination& d = *dest;
    BufferedPrinter printer(std::move(dest));
    printer.write("\x1b!\x08VENTAS\r\n");
    printer.write("FIN\r\n");
    EXPECT_EQ(d.attempts, 0);
    printer.flush();
    printer.flush();  // nothing held: no empty write
    EXPECT_EQ(d.writes, std::vector<std::string>{"\x1b!\x08VENTAS\r\nFIN\r\n"});
}

// The handler retries the statement that failed, whichever it was: the write that filled the
// buffer, a flush (before a key wait, a child start) or the end of the job. The printout comes
// out whole and once.
TEST(BufferedPrinter, FailedStatementRetriedSendsTheWholeUnwrittenPartOnce) {
    enum class Failing { filling_write, flush, close };
    for (Failing failing : {Failing::filling_write, Failing::flush, Failing::close}) {
        auto dest = std::make_unique<RecordingDestination>();
        RecordingDestination& d = *dest;
        d.times = 2;  // the printer stays faulty for one retry
        d.fail_from = 1;
        BufferedPrinter printer(std::move(dest));
        const std::string head = "\x1b!\x28VENTAS POR PLU\r\n";
        const std::string body(BufferedPrinter::CAPACITY, 'x');
        int handled = 0;
        auto retried = [&](const std::function<void()>& statement) {
            for (int attempt = 0; attempt < 5; ++attempt) {
                try {
                    statement();
                    return;
                } catch (const RuntimeError& e) {
                    ASSERT_EQ(e.number(), errors::DEVICE_FAULT);
                    ++handled;
                }
            }
            FAIL() << "the retry did not recover";
        };
        retried([&] { printer.write(head); });
        if (failing == Failing::filling_write) retried([&] { printer.write(body); });
        if (failing == Failing::flush) retried([&] { printer.flush(); });
        retried([&] { printer.write("\f\r\n"); });
        retried([&] { printer.close(); });
        const std::string expected = head + (failing == Failing::filling_write ? body : "") + "\f\r\n";
        EXPECT_EQ(handled, 2) << static_cast<int>(failing);
        EXPECT_TRUE(d.taken == expected) << static_cast<int>(failing) << ": " << d.taken.size() << " bytes";
        EXPECT_EQ(d.closes, 1);
    }
}

// A disk that fills up part way through a large write: the retry of the flush sends the rest.
TEST(BufferedPrinter, FlushFailingPartWayIsCompletedByItsRetry) {
    TempInstallation install;
    BufferedPrinter printer(make_printer("file:IMPRESOR.PRN"));
    std::string job;
    for (int i = 0; i < 50; ++i) job += "RENGLON " + std::to_string(i) + "\r\n";
    printer.write(job);
    FileSizeLimit limit(100);
    int error = error_of([&] { printer.flush(); });
    limit.lift();
    EXPECT_NE(error, 0);
    printer.flush();
    printer.close();
    EXPECT_EQ(install.read_file("IMPRESOR.PRN"), job);
}

}  // namespace
}  // namespace zevra
