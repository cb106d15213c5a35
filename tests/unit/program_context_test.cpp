#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/program_context.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;

// A print job that fails at its end reaches the program's handler like any printer failure,
// and the end is retried, whether the program ends or transfers.
TEST(ProgramContext, PrintJobThatFailsAtItsEndGoesToTheHandlerAndIsRetried) {
    for (bool transfer : {false, true}) {
        FakePlatform p;
        std::vector<int> handled;
        p.ctx.install_handler([&](ProgramContext&, const RuntimeError& e) { handled.push_back(e.number()); });
        p.printer.close_fail_with = errors::DEVICE_FAULT;
        p.printer.close_fail_times = 1;
        int status = p.run([&](ProgramContext& ctx) {
            ctx.printer().write("VENTAS\r\n");
            if (transfer) ctx.transfer("\\TOLZVR\\MNUZVR");
            ctx.end_program(3);
        });
        EXPECT_EQ(handled, std::vector<int>{errors::DEVICE_FAULT}) << transfer;
        EXPECT_EQ(p.printer.closes, 2) << transfer;
        EXPECT_EQ(status, transfer ? 0 : 3);
        EXPECT_EQ(p.transferred_to, transfer ? "\\TOLZVR\\MNUZVR" : "");
    }
}

TEST(ProgramContext, WithoutAHandlerAFailedPrintJobEndsTheProgramWithTheError) {
    FakePlatform p;
    p.printer.close_fail_with = errors::DEVICE_FAULT;
    p.printer.close_fail_times = 1;
    int number = 0;
    try {
        p.ctx.end_program(0);
    } catch (const RuntimeError& e) {
        number = e.number();
    } catch (const ProgramExit&) {
    }
    EXPECT_EQ(number, errors::DEVICE_FAULT);
}

// A printer that holds what it is given until it is flushed.
class HoldingPrinter : public Printer {
public:
    void write(std::string_view bytes) override { held += bytes; }
    void flush() override {
        ++flushes;
        if (fail_times > 0) {
            --fail_times;
            raise_error(errors::DEVICE_FAULT, "apagado");
        }
        printed += held;
        held.clear();
    }
    std::string held, printed;
    int flushes = 0, fail_times = 0;
};

struct HoldingPlatform {
    FakePlatform p;
    HoldingPrinter printer;
    ProgramContext ctx{Platform{p.screen, p.keyboard, printer, p.clock, p.starter, p.files, p.paths, p.settings}};
};

// What was printed is on paper while the user answers a question or another program runs; a
// look at the keyboard for the print pause sends nothing.
TEST(ProgramContext, PrinterIsFlushedBeforeAKeyWaitAndAChildStartNotAtAPoll) {
    HoldingPlatform h;
    h.ctx.printer().write("VENTAS\r\n");
    h.p.keyboard.push(testing::ScriptedKeyboard::NO_KEY);
    EXPECT_EQ(h.ctx.keyboard().poll(), std::nullopt);
    EXPECT_EQ(h.printer.printed, "");
    h.p.keyboard.type("x");
    h.ctx.keyboard().wait();
    EXPECT_EQ(h.printer.printed, "VENTAS\r\n");
    h.ctx.printer().write("HOJA 2\r\n");
    h.ctx.start_child("\\TOLZVR\\PLUZVR");
    EXPECT_EQ(h.printer.printed, "VENTAS\r\nHOJA 2\r\n");
}

// A flush that fails before a key wait goes to the handler, whose own wait for the user's key
// does not try the printer again: one message, one key, then the retry.
TEST(ProgramContext, FailedFlushBeforeAKeyWaitGoesToTheHandlerOnce) {
    HoldingPlatform h;
    int handled = 0;
    h.ctx.install_handler([&](ProgramContext& ctx, const RuntimeError& e) {
        EXPECT_EQ(e.number(), errors::DEVICE_FAULT);
        ++handled;
        ctx.keyboard().wait();  // "Verifique el impresor..." waits for a key
    });
    h.printer.fail_times = 1;
    h.ctx.printer().write("VENTAS\r\n");
    h.p.keyboard.type("ab");
    Key k = h.ctx.keyboard().wait();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(h.printer.flushes, 2);
    EXPECT_EQ(h.printer.printed, "VENTAS\r\n");
    EXPECT_EQ(k, Key::character('b'));  // the handler took the first key
}

}  // namespace
}  // namespace zevra
