/*
 * Runs the message, prompt and pause routines on a fresh Console and checks the screen while they
 * wait, the screen they leave, and the colours the caller gets back. Keys are queued beforehand;
 * at_key holds one record for each key read, so it shows prompts that are wiped later. now() gives
 * the final screen in a form the same helpers accept. What appears and vanishes without a key read
 * in between is looked up in the log of writes. Most of the routines work on row 23, columns 2 to
 * 79.
 */
#include "console/message_line.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "unit/console_fixture.h"

namespace zevra::testing {
namespace {

// Foreground 30 is yellow, 14, plus 16 for blinking; background 4 is red.
const std::uint8_t RED_BLINK = attr(30, 4);

// Row 23 columns first..last all hold blanks in the colours.
void expect_blank_run(const ScreenSnapshot& snap, int first, int last, std::uint8_t colours) {
    // Whole cells are compared, so a blank in the wrong colours fails as surely as a leftover
    // letter. Both ends of the range are included.
    for (int c = first; c <= last; ++c) EXPECT_EQ(snap.at(23, c), (Cell{' ', colours})) << "col " << c;
}

// The values are given by position and must follow the order of the members of ScreenSnapshot.
ScreenSnapshot now(Console& con) {
    const auto& sc = con.screen();
    return {sc.cells(), sc.cursor_row(), sc.cursor_col(), sc.cursor_visible(), sc.cursor_shape(),
            sc.foreground(), sc.background()};
}

// The trailing blanks belong to the texts: they are drawn in the message colours and decide where
// the cursor stops. cp437 turns each accented letter into one byte, so a length in bytes is also a
// width in columns: 43 characters from column 2 reach column 44.
TEST(MessageTexts, ExactWithTheirTrailingBlanks) {
    struct Case { const char* text; std::string expected; std::size_t length; };
    const Case cases[] = {
        {messages::CHECK_PRINTER, "Verifique el impresor...", 24},
        {messages::NOT_FOUND, "No existe...", 12},
        {messages::INVALID, "Invalido...", 11},
        {messages::NO_SALES, "No tiene ventas...            ", 30},
        {messages::PRINTING, cp437("Está imprimiendo, Favor de esperar...      "), 43},
        {messages::PRINT_CANCELLED, cp437("La impresión fué cancelada...              "), 43},
        {messages::MOVEMENTS_IN_YEAR, cp437("Tiene movimientos en el año..."), 30},
        {messages::CALCULATING_STATS, cp437("Calculando estadística, Favor de esperar..."), 43},
        {messages::CREATING_EBARRA, cp437("Está creando archivo EBARRA.ING, Favor de esperar...    "), 56},
        {messages::PRINTING_DONE, cp437("La impresión terminó, Gracias...           "), 43},
        {messages::PROCESS_DONE, cp437("El proceso terminó, Gracias...             "), 43},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(c.text), c.expected);
        // The length is written out separately because a blank too many or too few is hard to see
        // in the literal.
        EXPECT_EQ(std::string(c.text).size(), c.length) << c.expected;
    }
}

TEST(ErrorMessage, TextAndBlankRedOverTheColoursInForceThenABlackLine) {
    Console con;
    set_color_preset(con.s, 15, 0);  // as a field edit leaves them
    con.keys.type("x");
    msg_invalid(con.s);
    // A fatal check, since the next line indexes the first record.
    ASSERT_EQ(con.keys.at_key.size(), 1u);
    const auto& waiting = con.keys.at_key[0];
    EXPECT_EQ(waiting.text(23, 2, 12), "Invalido...");
    // The 11 characters fill columns 2 to 12 and the blank after them column 13, so the cursor
    // waits on 14.
    for (int c = 2; c <= 13; ++c) EXPECT_EQ(waiting.at(23, c).attr, RED_BLINK) << c;
    expect_blank_run(waiting, 14, 79, attr(15, 0));  // only the text and its blank are red
    EXPECT_EQ(waiting.col, 14);
    EXPECT_TRUE(waiting.cursor_visible);
    EXPECT_EQ(con.out.bells, 1);

    EXPECT_EQ(con.s.answer_key, Key::character('x'));
    // The last clear is made in 7 on 0, not in the 15 on 0 that was in force at the start.
    expect_blank_run(now(con), 2, 79, attr(7, 0));
    EXPECT_EQ(con.screen().foreground(), 7);
    EXPECT_EQ(con.screen().background(), 0);
}

// The stored text is 30 characters, blanks included, and one more blank follows. That makes 31 red
// cells, columns 2 to 32, with the cursor on 33.
TEST(ErrorMessage, NoSalesShowsItsTrailingBlanksAndOneMore) {
    Console con;
    con.keys.type(" ");
    msg_no_sales(con.s);
    const auto& waiting = con.keys.at_key.at(0);
    EXPECT_EQ(waiting.text(23, 2, 32), "No tiene ventas...             ");
    for (int c = 2; c <= 32; ++c) EXPECT_EQ(waiting.at(23, c).attr, RED_BLINK) << c;
    EXPECT_EQ(waiting.col, 33);
}

// Unlike the other error messages tested here, this one has red out to column 79. The text itself
// takes 24 columns, 2 to 25, so everything from 26 on must come from the clear.
TEST(ErrorMessage, CheckPrinterLeavesTheWholeLineRedWhileItWaits) {
    Console con;
    set_color_preset(con.s, 15, 0);
    con.keys.push(Key::extended(scan::F1));  // any key ends the wait
    msg_check_printer(con.s);
    const auto& waiting = con.keys.at_key.at(0);
    EXPECT_EQ(waiting.text(23, 2, 26), "Verifique el impresor... ");
    expect_blank_run(waiting, 26, 79, RED_BLINK);  // the blank after the text included
    // The key is kept as it was pressed; an extended key is not turned into a character here.
    EXPECT_EQ(con.s.answer_key, Key::extended(scan::F1));
    expect_blank_run(now(con), 2, 79, attr(7, 0));
    EXPECT_EQ(con.screen().foreground(), 7);
}

TEST(StatusMessage, StaysInRedAndLeavesWhiteOnBlack) {
    Console con;
    // Colours unlike both the message's and the final ones, so that each stage can be told apart
    // on the screen.
    set_color_preset(con.s, 14, 1);
    msg_printing(con.s);
    const auto after = now(con);
    EXPECT_EQ(after.text(23, 2, 44), cp437("Está imprimiendo, Favor de esperar...      "));
    for (int c = 2; c <= 44; ++c) EXPECT_EQ(after.at(23, c).attr, RED_BLINK) << c;
    expect_blank_run(after, 45, 79, attr(14, 1));  // the first clear was made in the colours in force
    EXPECT_EQ(after.foreground, 7);
    EXPECT_EQ(after.background, 0);
    // A status message must not wait or swallow a key: one typed ahead has to remain for the pause
    // check.
    EXPECT_EQ(con.keys.keys_read(), 0);
}

TEST(TimedMessage, FourThousandDotsAtColumnSeventyPacedToAboutOneAndAHalfSeconds) {
    Console con;
    set_color_preset(con.s, 14, 1);
    // The routine takes its text from the state, so this must be set before the call.
    con.s.message_text = "Listo";
    show_timed_message(con.s);
    int dots = 0;
    bool text_first = false;
    // The dots all land on one cell and are wiped at the end, so only the log of writes can count
    // them. The text counts as first if its L is written at column 2 while no dot has been seen
    // yet.
    for (const auto& w : con.out.writes) {
        if (w.row == 23 && w.col == 70 && w.cell == Cell{'.', attr(14, 1)}) ++dots;
        if (w.row == 23 && w.col == 2 && w.cell.ch == 'L' && dots == 0) text_first = true;
    }
    EXPECT_TRUE(text_first);
    EXPECT_EQ(dots, 4000);
    // The pause goes through the clock in small steps, not one long sleep.
    EXPECT_EQ(con.p.clock.slept, std::chrono::milliseconds(1500));
    // With 1500 ms in all, ten sleeps or more keep the average step at 150 ms or less.
    EXPECT_GE(con.p.clock.sleeps, 10);
    // Cleared in the colours in force, then 7 on 0 for the caller.
    expect_blank_run(now(con), 2, 79, attr(14, 1));
    EXPECT_EQ(con.screen().foreground(), 7);
    EXPECT_EQ(con.screen().background(), 0);
}

TEST(PlainMessage, BlinkingYellowOnRedWithoutClearingThenWhiteOnBlack) {
    Console con;
    // A screen full of x in known colours makes any cell the routine touches stand out.
    con.fill('x', 2, 0);
    show_plain_entry(con.s, messages::PLEASE_WAIT);
    const auto after = now(con);
    EXPECT_EQ(con.s.message_text, "Favor de esperar...");
    // The 19 characters take columns 2 to 20. The 60 cells from 21 to 80 must still hold the x.
    EXPECT_EQ(after.text(23, 2, 20), "Favor de esperar...");
    for (int c = 2; c <= 20; ++c) EXPECT_EQ(after.at(23, c).attr, RED_BLINK) << c;
    // Nothing else of the line is touched.
    EXPECT_EQ(after.text(23, 21, 80), std::string(60, 'x'));
    EXPECT_EQ(after.at(23, 21).attr, attr(2, 0));
    EXPECT_EQ(after.foreground, 7);
    EXPECT_EQ(after.background, 0);
    EXPECT_EQ(con.out.bells, 0);
}

// The whole line is coloured, not just the 13 characters of the text. The foreground left behind
// is 15, where the messages above leave 7.
TEST(HelpLine, YellowOnRedLineLeavesBrightWhiteOnBlack) {
    Console con;
    con.s.help_text = "Teclee el dia";
    show_help_line(con.s);
    const auto after = now(con);
    EXPECT_EQ(after.text(23, 2, 14), "Teclee el dia");
    for (int c = 2; c <= 79; ++c) EXPECT_EQ(after.at(23, c).attr, attr(14, 4)) << c;
    EXPECT_EQ(after.foreground, 15);
    EXPECT_EQ(after.background, 0);
}

struct PauseCase {
    const char* name;
    std::vector<Key> keys;
    // 1 is cancelled, 2 is paused and then continued, 3 is no pause at all.
    int status;
    // Going on puts the printing message back; cancelling leaves blanks, and without a pause the
    // line was never written.
    std::string row23_after;  // columns 2..44
    std::size_t keys_left;
};

// One call takes at most one key to decide whether to pause. With p and then P queued, the p is
// read and dropped, the status is 3 and the P stays for a later call. Once paused, only a capital
// C gives 1; c, Enter, Esc and F8 all give 2, and Backspace is passed over while the wait goes on.
TEST(PrintPause, OnlyACapitalPPausesAndOnlyACapitalCCancels) {
    const std::string printing = cp437("Está imprimiendo, Favor de esperar...      ");
    const std::string blank(43, ' ');
    const Key ENTER = Key::character(13), ESC = Key::character(27), BS = Key::character(8);
    const std::vector<PauseCase> cases = {
        {"no key", {}, 3, blank, 0},
        {"small p dropped", {Key::character('p'), Key::character('P')}, 3, blank, 1},
        {"P then small c", {Key::character('P'), Key::character('c')}, 2, printing, 0},
        {"P then C", {Key::character('P'), Key::character('C')}, 1, blank, 0},
        {"P then Enter", {Key::character('P'), ENTER}, 2, printing, 0},
        {"P then Esc", {Key::character('P'), ESC}, 2, printing, 0},
        {"P then F8", {Key::character('P'), Key::extended(scan::F8)}, 2, printing, 0},
        {"Backspace ignored", {Key::character('P'), BS, Key::character('C')}, 1, blank, 0},
    };
    for (const auto& c : cases) {
        Console con;
        for (auto k : c.keys) con.keys.push(k);
        check_print_pause(con.s);
        EXPECT_EQ(con.s.pause_status, c.status) << c.name;
        EXPECT_EQ(now(con).text(23, 2, 44), c.row23_after) << c.name;
        EXPECT_EQ(con.keys.remaining(), c.keys_left) << c.name;
        // Without a pause there is no second key read, so at(1) would throw. Record 0 belongs to
        // the P and record 1 to the answer.
        if (c.status != 3) {
            // The prompt on a red bar while it waits; the key echoed at column 44.
            const auto& prompt = con.keys.at_key.at(1);
            // The prompt is 42 characters long, columns 2 to 43, which puts the answer on column
            // 44.
            EXPECT_EQ(prompt.text(23, 2, 43), "<CR> para continuar    <C > para cancelar ");
            for (int col = 2; col <= 79; ++col) EXPECT_EQ(prompt.at(23, col).attr, attr(14, 4)) << c.name << col;
            EXPECT_EQ(prompt.col, 44) << c.name;
            EXPECT_EQ(con.screen().foreground(), 7) << c.name;
            EXPECT_EQ(con.screen().background(), 0) << c.name;
        }
    }
}

TEST(PrintPause, NoPauseChangesNothingOnTheScreen) {
    Console con;
    // Not the usual 7 on 0, so that a needless reset of the colours would show.
    set_color_preset(con.s, 14, 1);
    check_print_pause(con.s);
    EXPECT_TRUE(con.out.writes.empty());
    EXPECT_EQ(con.screen().foreground(), 14);
    EXPECT_EQ(con.screen().background(), 1);
}

TEST(PrintPause, CancelRingsAndShowsTheCancelledMessageThenABlackLine) {
    Console con;
    con.keys.type("PC");
    check_print_pause(con.s);
    EXPECT_EQ(con.out.bells, 1);
    bool shown = false;
    const std::string text = cp437("La impresión fué cancelada...");
    // The message is gone by the time the call returns, so its first letter is sought in the log
    // at column 2 in 7 on 0. The prompt starts with another character and cannot match. Adding on
    // the left of the comparison avoids an unsigned subtraction that would wrap if the log were
    // shorter than the text.
    for (std::size_t i = 0; i + text.size() <= con.out.writes.size(); ++i) {
        const auto& w = con.out.writes[i];
        if (w.row == 23 && w.col == 2 && w.cell == Cell{static_cast<std::uint8_t>(text[0]), attr(7, 0)}) shown = true;
    }
    EXPECT_TRUE(shown);
    expect_blank_run(now(con), 2, 79, attr(7, 0));
    // The cancelled message stays up for the same 1500 ms as a timed message.
    EXPECT_EQ(con.p.clock.slept, std::chrono::milliseconds(1500));
}

// Each answer is tried on its own Console, with a Backspace in front that must not count as an
// answer.
TEST(TransmitKey, PromptInYellowOnRedKeyEchoedInWhiteOnBlack) {
    for (Key k : {Key::character('1'), Key::character(27), Key::character('C'), Key::extended(scan::F9)}) {
        Console con;
        con.keys.push(Key::character(8));  // Backspace first is ignored
        con.keys.push(k);
        ask_transmit_key(con.s);
        // F9 comes back as character 2, as it does from the key field; plain characters come back
        // unchanged.
        const Key expected = k.is_extended() ? Key::character(2) : k;
        EXPECT_EQ(con.s.answer_key, expected);
        const auto& waiting = con.keys.at_key.at(0);
        EXPECT_EQ(waiting.text(23, 2, 22), " <1> para transmitir ");
        for (int c = 2; c <= 22; ++c) EXPECT_EQ(waiting.at(23, c).attr, attr(14, 4)) << c;
        EXPECT_EQ(waiting.col, 23);
        // The colours have already changed while the prompt waits, so the echo comes out in 7 on 0
        // although the prompt is 14 on 4.
        EXPECT_EQ(waiting.foreground, 7);
        // The line is blank again at the end, so the echo can be found only in the log.
        if (k == Key::character('1')) {
            bool echoed = false;
            for (const auto& w : con.out.writes)
                if (w.row == 23 && w.col == 23 && w.cell == Cell{'1', attr(7, 0)}) echoed = true;
            EXPECT_TRUE(echoed);
        }
        expect_blank_run(now(con), 2, 79, attr(7, 0));
        EXPECT_EQ(con.screen().foreground(), 7);
        EXPECT_EQ(con.screen().background(), 0);
        EXPECT_TRUE(con.keys.soft_keys_assigned());
    }
}

TEST(PlainMessage, ClearingTheLineWritesBlanksInTheColoursInForce) {
    Console con;
    con.fill('x', 2, 0);
    set_color_preset(con.s, 14, 4);
    clear_message_line(con.s);
    const auto after = now(con);
    // The state's text is replaced too: 78 blanks, one for each column from 2 to 79. A caller that
    // still needs its message must set it again.
    EXPECT_EQ(con.s.message_text, std::string(78, ' '));
    expect_blank_run(after, 2, 79, attr(14, 4));
    EXPECT_EQ(after.text(23, 1, 1), "x");  // columns 1 and 80 lie outside the line
    EXPECT_EQ(after.text(23, 80, 80), "x");
    EXPECT_EQ(after.foreground, 7);
    EXPECT_EQ(after.background, 0);
}

// This entry expects the text already in the state and does no clearing before it writes. After
// the key it puts the printing message back, so the line does not end up blank.
TEST(ErrorMessage, TheEntryWithTheBellWritesOverTheLineThenGoesBackToPrinting) {
    Console con;
    con.fill('x', 2, 0);
    set_color_preset(con.s, 15, 1);
    con.s.message_text = messages::ALREADY_EXISTS;
    con.keys.type("k");
    msg_error_entry_with_bell(con.s);
    EXPECT_EQ(con.out.bells, 1);
    const auto& waiting = con.keys.at_key.at(0);
    // Twelve characters and one blank take columns 2 to 14, which leaves the cursor on 15.
    EXPECT_EQ(waiting.text(23, 2, 14), "Ya existe... ");
    // Only the foreground is set to 30; the background stays at the 1 that was in force. RED_BLINK
    // would therefore be the wrong value here.
    for (int c = 2; c <= 14; ++c) EXPECT_EQ(waiting.at(23, c).attr, attr(30, 1)) << c;  // foreground only
    EXPECT_EQ(waiting.text(23, 15, 80), std::string(66, 'x'));  // nothing cleared first
    EXPECT_EQ(waiting.col, 15);
    EXPECT_EQ(con.s.answer_key, Key::character('k'));
    const auto after = now(con);
    EXPECT_EQ(after.text(23, 2, 44), cp437("Está imprimiendo, Favor de esperar...      "));
    for (int c = 2; c <= 44; ++c) EXPECT_EQ(after.at(23, c).attr, RED_BLINK) << c;
    // These blanks are 7 on 0, not 15 on 1, so the colours were reset before the line was cleared.
    expect_blank_run(after, 45, 79, attr(7, 0));
    EXPECT_EQ(after.foreground, 7);
    EXPECT_EQ(after.background, 0);
}

// The two pauses of the continue-or-cancel family: only a capital P pauses, only a capital C
// cancels, and any other answer goes on after a line end.
TEST(ContinueCancel, ThePausesAnswerLikeThePrintPause) {
    const Key ENTER = Key::character(13);
    struct Case {
        const char* name;
        std::vector<Key> keys;
        int status;
        std::size_t keys_left;
    } cases[] = {
        {"no key", {}, 3, 0},
        {"small p dropped", {Key::character('p'), Key::character('P')}, 3, 1},
        {"P then C", {Key::character('P'), Key::character('C')}, 1, 0},
        {"P then small c", {Key::character('P'), Key::character('c')}, 2, 0},
        {"P then Enter", {Key::character('P'), ENTER}, 2, 0},
    };
    // Both routines have the same signature and must give the same status for the same keys; how
    // their prompts differ is checked in the tests below.
    for (auto pause : {ask_continue_cancel_pause, ask_continue_cancel_pause_blue})
        for (const auto& c : cases) {
            Console con;
            for (auto k : c.keys) con.keys.push(k);
            // Away from row 23, because one of the two prompts on the line below the cursor.
            locate(con.s, 10, 5);
            pause(con.s);
            EXPECT_EQ(con.s.pause_status, c.status) << c.name;
            EXPECT_EQ(con.keys.remaining(), c.keys_left) << c.name;
            // Without a capital P nothing may be written at all, not even a clear.
            if (c.status == 3) {
                EXPECT_TRUE(con.out.writes.empty()) << c.name;
            }
        }
}

TEST(ContinueCancel, ThePauseWithoutFieldPromptsOnTheNextLine) {
    // The second character is the answer: C cancels, x goes on.
    for (const char* answer : {"PC", "Px"}) {
        Console con;
        con.keys.type(answer);
        locate(con.s, 10, 5);
        ask_continue_cancel_pause(con.s);
        const auto& waiting = con.keys.at_key.at(1);
        // The prompt starts at column 1 of the row below, not on the message line. Its 18
        // characters leave the cursor on column 19.
        EXPECT_EQ(waiting.text(11, 1, 18), "<C> para cancelar ");
        for (int c = 1; c <= 18; ++c) EXPECT_EQ(waiting.at(11, c).attr, attr(14, 1)) << c;
        EXPECT_EQ(waiting.row, 11);
        EXPECT_EQ(waiting.col, 19);
        // Column 19 is where an echo would have landed.
        EXPECT_EQ(now(con).text(11, 19, 19), " ");  // the key is not echoed
        EXPECT_EQ(con.screen().foreground(), 7);
        EXPECT_EQ(con.screen().background(), 0);
        // Going on ends the line; cancelling leaves the cursor after the prompt.
        EXPECT_EQ(con.screen().cursor_row(), answer[1] == 'C' ? 11 : 12) << answer;
        EXPECT_EQ(con.screen().cursor_col(), answer[1] == 'C' ? 19 : 1) << answer;
    }
}

// This form prompts on row 23 and does echo the answer. It leaves 15 on 0, where the other pause
// leaves 7 on 0.
TEST(ContinueCancel, ThePauseInBlueEchoesInWhiteAndLeavesBrightWhite) {
    Console con;
    con.fill('x', 2, 0);
    set_color_preset(con.s, 15, 0);
    con.keys.push(Key::character('P'));
    con.keys.push(Key::character(8));  // Backspace first is ignored by the field
    con.keys.push(Key::character('x'));
    ask_continue_cancel_pause_blue(con.s);
    EXPECT_EQ(con.s.pause_status, 2);
    // Record 1 is taken at the Backspace, the first key offered after the P, so the answer field
    // is still empty.
    const auto& waiting = con.keys.at_key.at(1);
    EXPECT_EQ(waiting.text(23, 2, 43), "<CR> para continuar    <C > para cancelar ");
    for (int c = 2; c <= 43; ++c) EXPECT_EQ(waiting.at(23, c).attr, attr(14, 1)) << c;
    expect_blank_run(waiting, 44, 79, attr(15, 0));  // the first clear in the colours in force
    EXPECT_EQ(waiting.col, 44);
    bool echoed = false;
    // The final clear wipes the echoed x, so the log has to show that it was there.
    for (const auto& w : con.out.writes)
        if (w.row == 23 && w.col == 44 && w.cell == Cell{'x', attr(7, 0)}) echoed = true;
    EXPECT_TRUE(echoed);
    const auto after = now(con);
    expect_blank_run(after, 2, 79, attr(15, 0));  // no message follows
    EXPECT_EQ(con.out.scrolls, 0);  // the line ended once, by the clear
    EXPECT_EQ(after.foreground, 15);
    EXPECT_EQ(after.background, 0);
}

// Any single key ends these prompts and is stored as it came: Enter, Esc and even 7 are not
// filtered, so telling them apart is left to the caller.
TEST(ContinueCancel, TheTwoPromptsReadOneKeyAtTheirField) {
    struct Case {
        void (*prompt)(ConsoleState&);
        std::string text;
        // The key is read three columns past the last character of the text: 35 characters end on
        // column 36 and the key is at 39, 46 end on column 47 and the key is at 50.
        int key_col;
    } cases[] = {
        {ask_continue_cancel, " <CR> para continuar   <C> cancelar", 39},
        {ask_continue_cancel_back, "<CR> continuar   <C> cancelar   <ESC> regresar", 50},
    };
    for (const auto& c : cases)
        for (Key k : {Key::character('C'), Key::character(13), Key::character(27), Key::character('7')}) {
            Console con;
            set_color_preset(con.s, 14, 1);
            con.keys.push(k);
            c.prompt(con.s);
            EXPECT_EQ(con.s.answer_key, k) << c.text;
            const auto& waiting = con.keys.at_key.at(0);
            // The text starts at column 2, so its last column is its length plus 1.
            const int last = 1 + static_cast<int>(c.text.size());
            EXPECT_EQ(waiting.text(23, 2, last), c.text);
            for (int col = 2; col <= last; ++col) EXPECT_EQ(waiting.at(23, col).attr, attr(14, 4)) << col;
            EXPECT_EQ(waiting.row, 23);
            EXPECT_EQ(waiting.col, c.key_col);
            expect_blank_run(now(con), 2, 79, attr(15, 0));
            EXPECT_EQ(con.screen().foreground(), 15);
            EXPECT_EQ(con.screen().background(), 0);
        }
}

}  // namespace
}  // namespace zevra::testing
