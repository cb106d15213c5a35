/*
 * Injects failures into the fake files, printer and keyboard, and checks what the error handler
 * installed on the context makes of them. A file in use is retried after a pause, a printer
 * failure is retried after a key, and other errors show a message and end the program. The handler
 * must be installed before the failing statement runs. Results are read from the screen, the key
 * snapshots, the sleeps counted by the fake clock and the exit status, which Console::run takes
 * from ProgramExit.
 */
#include "console/error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "console/screen.h"
#include "records/record_file.h"
#include "unit/console_fixture.h"

namespace zevra::testing {
namespace {

// The place before a number holds its minus sign or a blank, and one blank follows it. That is why
// 53 has two blanks before it and -1 only one.
TEST(ErrorLine, NumbersWithTheirSignPositionAndOneBlankAfter) {
    EXPECT_EQ(data_error_line(53, 120), "Error en los datos  53  Linea  120 . Llame a TOLVAN.");
    EXPECT_EQ(data_error_line(61, 0), "Error en los datos  61  Linea  0 . Llame a TOLVAN.");
    EXPECT_EQ(data_error_line(-1, 7), "Error en los datos -1  Linea  7 . Llame a TOLVAN.");
}

TEST(ErrorHandler, FileInUseRetriedAfterAPauseUntilItClears) {
    Console con;
    con.ctx.install_handler(common_error_handler(con.s));
    set_color_preset(con.s, 7, 1);
    con.p.files.open_error = errors::PERMISSION_DENIED;
    // Three opens fail and the fourth succeeds, so three pauses are expected, and no key is read.
    con.p.files.open_error_times = 3;
    con.s.row = 12;
    con.s.col = 40;
    RecordFile file(con.ctx);
    file.open("VTATOT.QUE", 256);
    EXPECT_TRUE(file.is_open());
    EXPECT_EQ(con.s.row, 12);  // the program's next position is not disturbed
    EXPECT_EQ(con.s.col, 40);
    EXPECT_EQ(con.screen().text(23, 1, 5), "pd...");
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(con.screen().at(23, c).attr, attr(30, 1)) << c;
    // Foreground 30 stays in force, the background as it was.
    EXPECT_EQ(con.screen().foreground(), 30);
    EXPECT_EQ(con.screen().background(), 1);
    EXPECT_EQ(con.p.clock.sleeps, 3);
    EXPECT_EQ(con.p.clock.slept, 3 * FILE_IN_USE_PAUSE);
    EXPECT_EQ(con.keys.keys_read(), 0);
}

// These three causes do not clear by waiting, so they must map to error 75 and not to the
// file-in-use error, which would be retried without end. The error number is also the exit status.
TEST(ErrorHandler, AFileRefusedByItsPermissionsOrItsDiskEndsTheProgramInsteadOfARetryForEver) {
    for (int e : {EACCES, EPERM, EROFS}) {
        Console con;
        con.ctx.install_handler(common_error_handler(con.s));
        con.p.files.open_error = error_number_for_errno(e);  // every open, for good
        RecordFile file(con.ctx);
        EXPECT_EQ(con.run([&] { file.open("VTATOT.QUE", 256); }), errors::FILE_ACCESS_ERROR) << e;
        EXPECT_EQ(con.screen().text(23, 1, 24), "Error en los datos  75  ") << e;
        EXPECT_EQ(con.p.clock.sleeps, 0) << e;
    }
}

TEST(ErrorHandler, ARetriedStatementFindsTheCursorWhereItLeftIt) {
    // A listing writes each row at the cursor: after a retry the next row must come where the
    // last one ended, not under the message on row 23.
    struct Case {
        const char* name;
        int error;
        bool visible;
    };
    for (const Case c : {Case{"file in use", errors::PERMISSION_DENIED, true},
                         Case{"printer", errors::DEVICE_FAULT, false}}) {
        Console con;
        con.ctx.install_handler(common_error_handler(con.s));
        // Only the printer case reads this key; the file-in-use case pauses and leaves it in the
        // queue.
        con.keys.type("k");
        // The message row 23 lies outside the scroll region of rows 6 to 21. Were the cursor left
        // there, the line end after "ROW" could not bring it to row 10.
        con.screen().set_scroll_region(6, 21);
        con.screen().locate(9, 1);
        con.screen().show_cursor(c.visible);
        int attempts = 0;
        guard(con.ctx, [&] {
            // Only the first attempt fails, so exactly two attempts show that the whole statement
            // was run again once.
            if (++attempts == 1) raise_error(c.error);
        });
        EXPECT_EQ(attempts, 2) << c.name;
        EXPECT_EQ(con.screen().cursor_row(), 9) << c.name;
        EXPECT_EQ(con.screen().cursor_col(), 1) << c.name;
        EXPECT_EQ(con.screen().cursor_visible(), c.visible) << c.name;
        con.screen().write("ROW");
        con.screen().line_end();
        EXPECT_EQ(con.screen().text(9, 1, 3), "ROW") << c.name;
        EXPECT_EQ(con.screen().cursor_row(), 10) << c.name;
    }
}

TEST(ErrorHandler, PrinterErrorShownAKeyThenTheWriteRetried) {
    for (int error : {errors::DEVICE_TIMEOUT, errors::DEVICE_FAULT, errors::OUT_OF_PAPER}) {
        Console con;
        con.ctx.install_handler(common_error_handler(con.s));
        con.p.printer.fail_with = error;
        // Two failed writes use up the keys "a" and "b", and the third write gets through. The
        // bytes hold "HOJA" once, so failed attempts leave nothing behind.
        con.p.printer.fail_times = 2;
        con.keys.type("ab");
        guard(con.ctx, [&] { con.ctx.printer().write("HOJA"); });
        EXPECT_EQ(con.p.printer.bytes, "HOJA") << error;
        ASSERT_EQ(con.keys.at_key.size(), 2u) << error;  // one key per failed attempt
        // The snapshots are taken as a key is handed out, so they show the message still up. It
        // covers columns 2 to 79, and this range must be blank again after the key.
        for (const auto& waiting : con.keys.at_key) {
            EXPECT_EQ(waiting.text(23, 2, 25), "Verifique el impresor...") << error;
            for (int c = 2; c <= 79; ++c) EXPECT_EQ(waiting.at(23, c).attr, attr(30, 4)) << error << " " << c;
        }
        EXPECT_EQ(con.screen().text(23, 2, 79), std::string(78, ' '));
        EXPECT_EQ(con.screen().foreground(), 7);
    }
}

// The first key, Esc, counts as any key and leads to a second attempt; the second key, Ctrl+C,
// stops the program from inside the wait. One of the three failures is then still pending, so the
// write never succeeded and the printer's failure must stay on record as unresolved.
TEST(ErrorHandler, CtrlCAtThePrinterMessageStopsTheProgramWithTheCauseKeptAndLoggedOnce) {
    Console con;
    con.ctx.set_program_name("PLUZVR");
    con.ctx.install_handler(common_error_handler(con.s));
    con.p.printer.fail_with = errors::DEVICE_FAULT;
    con.p.printer.fail_times = 3;
    con.keys.push(Key::character(27));
    con.keys.push(Key::character(3));
    EXPECT_THROW(guard(con.ctx, [&] { con.ctx.printer().write("HOJA"); }), ProgramStop);
    EXPECT_EQ(con.p.printer.bytes, "");
    EXPECT_EQ(con.keys.at_key.size(), 2u);
    EXPECT_TRUE(con.ctx.unresolved_printer_failure());
    EXPECT_NE(con.ctx.unresolved_failure().find("error 25"), std::string::npos) << con.ctx.unresolved_failure();
    // Two failures of the same cause make one line of the log.
    std::string log = read_file_bytes(con.p.install.program_dir() / "ZEVRA.LOG");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(" PLUZVR impresor: error 25"), std::string::npos) << log;
}

// When the wait for a key itself fails, the keyboard's error is the one that reaches the caller,
// while the context must still name the printer's error as the cause.
TEST(ErrorHandler, ATerminalClosedAtThePrinterMessageEndsTheProgramWithTheCauseKept) {
    struct ClosedKeyboard : Keyboard {
        std::optional<Key> read_key(bool) override { raise_error(errors::DEVICE_IO_ERROR, "terminal cerrada"); }
    } closed;
    FakePlatform p;
    // The context is built by hand because Console is tied to its own SnapshotKeyboard.
    ProgramContext ctx{Platform{p.screen, closed, p.printer, p.clock, p.starter, p.files, p.paths, p.settings}};
    ConsoleState s{ctx};
    ctx.install_handler(common_error_handler(s));
    p.printer.fail_with = errors::DEVICE_TIMEOUT;
    p.printer.fail_times = 1;
    try {
        guard(ctx, [&] { ctx.printer().write("HOJA"); });
        ADD_FAILURE() << "the wait for a key came back";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::DEVICE_IO_ERROR);
    }
    EXPECT_TRUE(ctx.unresolved_printer_failure());
    // An rfind limited to position 0 finds the text only at the very start.
    EXPECT_EQ(ctx.unresolved_failure().rfind("error 24", 0), 0u) << ctx.unresolved_failure();
}

// With the soft keys assigned, F10 arrives as character 3, the same value Ctrl+C has. The first
// wait must hand it over as a key, and only the typed Ctrl+C makes the second wait throw.
TEST(ErrorHandler, CtrlCAtAnyWaitStopsButF10AsSoftKeyIsAKey) {
    Console con;
    con.keys.assign_soft_keys();
    con.keys.push(Key::extended(scan::F10));
    con.keys.push(Key::character(3));
    EXPECT_EQ(con.keys.wait(), Key::character(3));
    EXPECT_THROW(con.keys.wait(), ProgramStop);
    EXPECT_TRUE(con.ctx.unresolved_failure().empty());
}

// Unlike the common message, this one takes the full row: 2 blanks, 24 characters of text and 54
// blanks make 80. Writing column 80 must not wrap or scroll, hence the look at row 24. After the
// key the row is blanked in 7 on 0.
TEST(ErrorHandler, OperationsPrinterMessageFillsRowTwentyThreeInRed) {
    Console con;
    con.ctx.install_handler(make_error_handler(con.s, handler_variants::operations()));
    con.p.printer.fail_with = errors::DEVICE_FAULT;
    con.p.printer.fail_times = 1;
    con.keys.type("x");
    guard(con.ctx, [&] { con.ctx.printer().write("X"); });
    EXPECT_EQ(con.p.printer.bytes, "X");
    const auto& waiting = con.keys.at_key.at(0);
    EXPECT_EQ(waiting.text(23), "  Verifique el impresor..." + std::string(54, ' '));
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(waiting.at(23, c).attr, attr(30, 4)) << c;
    // Nothing spills onto row 24.
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(waiting.at(24, c), Cell{}) << c;
    EXPECT_EQ(con.screen().text(23), std::string(80, ' '));
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(con.screen().at(23, c).attr, attr(7, 0)) << c;
}

// Opens a file that fails to open with the error, on line 120 (at the end of this file).
void open_failing_at_line_120(RecordFile& file);

// What is left after the program ended: its exit status, and whether a file unrelated to the error
// was still open.
struct Ending {
    int status;
    bool other_file_open;
};

// Opens one file successfully, then lets a second open fail under a handler made from the options.
// The handler must already be in place, as the second open is what calls on it.
Ending run_until_the_end(Console& con, ErrorHandlerOptions options, int error) {
    con.ctx.install_handler(make_error_handler(con.s, std::move(options)));
    RecordFile colours(con.ctx);
    colours.open("COLORS.ZVR", 40);
    RecordFile failing(con.ctx);
    // Set only now, so that the first file opens normally.
    con.p.files.open_error = error;
    const int status = con.run([&] { open_failing_at_line_120(failing); });
    // Asked while the RecordFile is still in scope, so a closed file was closed by the ending and
    // not by its destructor.
    return {status, colours.is_open()};
}

TEST(ErrorHandler, OtherErrorShowsNumberAndLineClosesAllFilesAndEnds) {
    Console con;
    // The 'x' cells show which part of the row the message leaves alone: it is 52 characters long,
    // so columns 53 to 80 keep theirs.
    con.fill('x', 2, 0);
    set_color_preset(con.s, 7, 0);
    const Ending end = run_until_the_end(con, {}, errors::FILE_NOT_FOUND);
    const std::string line = "Error en los datos  53  Linea  120 . Llame a TOLVAN.";
    EXPECT_EQ(con.screen().text(23, 1, 52), line);
    for (int c = 1; c <= 52; ++c) EXPECT_EQ(con.screen().at(23, c).attr, attr(7, 0)) << c;
    EXPECT_EQ(con.screen().text(23, 53, 80), std::string(28, 'x'));  // the rest of row 23 is not cleared
    EXPECT_NE(end.status, 0);
    EXPECT_FALSE(end.other_file_open);
    EXPECT_EQ(con.keys.keys_read(), 0);
}

// The single snapshot proves the order: the message is on the screen before the key is read, and
// the program ends after it.
TEST(ErrorHandler, VariantsThatWaitForAKeyBeforeTheEnd) {
    const std::pair<const char*, ErrorHandlerOptions> variants[] = {
        {"range reset", handler_variants::range_reset()},
        {"annual close", handler_variants::annual_close()},
        {"operations", handler_variants::operations()},
    };
    for (const auto& [name, options] : variants) {
        Console con;
        con.keys.type("k");
        const Ending end = run_until_the_end(con, options, errors::DISK_FULL);
        ASSERT_EQ(con.keys.at_key.size(), 1u) << name;
        EXPECT_EQ(con.keys.at_key[0].text(23, 1, 52), "Error en los datos  61  Linea  120 . Llame a TOLVAN.")
            << name;
        EXPECT_NE(end.status, 0) << name;
        EXPECT_FALSE(end.other_file_open) << name;
    }
}

// The silence belongs to this error number only; with a full disk the same variant shows its
// message and waits for a key.
TEST(ErrorHandler, AnnualCloseEndsSilentlyOnAMissingProgram) {
    Console con;
    con.fill('x', 2, 0);
    const Ending end = run_until_the_end(con, handler_variants::annual_close(), errors::FILE_NOT_FOUND);
    EXPECT_EQ(con.screen().text(23), std::string(80, 'x'));
    EXPECT_EQ(con.keys.keys_read(), 0);
    EXPECT_NE(end.status, 0);
    EXPECT_FALSE(end.other_file_open);
}

// The two rows are written on 23 and 24 and then move up with the scroll, so they are looked for
// on 22 and 23.
TEST(ErrorHandler, AnnualReportFormRingsAndWritesTwoUpperCaseRows) {
    Console con;
    const Ending end = run_until_the_end(con, handler_variants::annual_report(), errors::FILE_NOT_FOUND);
    EXPECT_EQ(con.out.bells, 1);
    // The line end after row 24 scrolls rows 1 to 24 up by one, as on the old console.
    EXPECT_EQ(con.out.scrolls, 1);
    EXPECT_EQ(con.screen().text(22, 2, 23), "ERROR  53   LINEA 120 ");
    EXPECT_EQ(con.screen().text(23, 1, 35), ".. LLAME A TOLVAN...               ");
    EXPECT_EQ(con.screen().at(22, 2).attr, attr(30, 0));
    EXPECT_EQ(con.keys.keys_read(), 0);
    EXPECT_NE(end.status, 0);
    EXPECT_FALSE(end.other_file_open);
}

}  // namespace
}  // namespace zevra::testing

// Kept last: the #line below renumbers the rest of the file.
namespace zevra::testing {
namespace {
// The directive gives the line right after it the number 120, which the expected messages contain.
// The open call must stay directly below it, with no comment or blank line between. Code placed
// further down is renumbered too.
void open_failing_at_line_120(RecordFile& file) {
#line 120
    file.open("VTAXME.QUE", 256);
}
}  // namespace
}  // namespace zevra::testing
