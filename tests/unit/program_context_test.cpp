#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zevra
