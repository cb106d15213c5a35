#include "waiters/drop_log_viewer.h"

#include "console/common_start.h"
#include "console/error_handler.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "records/installation_lock.h"
#include "records/record_file.h"

namespace zevra {

namespace {

constexpr const char* MAIN_MENU = "\\TOLZVR\\MNUZVR";
constexpr int FIRST_LIST_ROW = 6;
constexpr int LAST_LIST_ROW = 21;
constexpr int ROWS_PER_WAIT = 15;

// Columns of the table's inner rules, the same on the heads' row, the entries and the bottom rule.
constexpr int RULE_COLUMNS[] = {8, 13, 18, 31, 36, 46, 52};

struct ColumnHead {
    int col;
    const char* text;
};

// Row 5, in colour pair 2.
constexpr ColumnHead COLUMN_HEADS[] = {
    {2, "REGIST"}, {9, "ENV "},       {14, "REC "}, {19, " VENTA TRANF"},
    {32, "DIAS"},  {37, "  FECHA  "}, {47, "HORA "}, {53, "                           "},
};

// Ten million or more does not fit the sales template: its "%" form would push the rest of the
// row past column 80, where it wraps and breaks the table. Such a figure is listed in the same
// twelve columns without its cents, as the rankings print their large amounts.
constexpr const char* SALES_TEMPLATE = "#,###,###.##";

constexpr const char* LIST_PROMPT = " <CR> para continuar   <C> para cancelar";
constexpr const char* END_PROMPT = "Fin de archivo...  <C> para continuar ";

std::string repeated(const char* utf8, int count) {
    std::string one = utf8_to_cp437(utf8);
    std::string out;
    for (int i = 0; i < count; ++i) out += one;
    return out;
}

std::string cp(const char* utf8) { return utf8_to_cp437(utf8); }

// Every way out gives the screen back its whole scrolling region, the error handler's end too.
struct ScrollRegionReset {
    TextScreen& screen;
    ~ScrollRegionReset() { screen.set_scroll_region(1, 24); }
};

[[noreturn]] void leave(ConsoleState& s) {
    s.screen().set_scroll_region(1, 24);
    s.ctx.transfer(MAIN_MENU);
}

bool is_cancel(Key key) { return key == Key::character('C') || key == Key::character('c'); }

void draw_log_screen(ConsoleState& s) {
    s.screen().set_scroll_region(1, 24);
    clear_screen(s);

    set_color_preset(s, 14, 0);
    write_text_at(s, 1, 1, cp("┌") + repeated("─", 78) + cp("┐"));
    for (int row = 2; row <= 3; ++row) {
        write_text_at(s, row, 1, cp("│"));
        write_text_at(s, row, 80, cp("│"));
    }
    write_text_at(s, 22, 1, repeated("─", 80));
    write_text_at(s, 4, 1, cp("├") + repeated("─", 78) + cp("┤"));
    for (int col : RULE_COLUMNS) write_text_at(s, 4, col, cp("┬"));
    write_text_at(s, 5, 1, cp("│"));
    for (int col : RULE_COLUMNS) write_text_at(s, 5, col, cp("│"));
    write_text_at(s, 5, 80, cp("│"));

    set_title_band_color(s);
    for (int row = 2; row <= 3; ++row) write_text_at(s, row, 2, repeated("█", 78));

    s.system_title = "SISTEMA ZEVRA";
    s.program_title = "Bajas de Meseros";
    draw_header(s);

    set_color_pair(s, 2);
    for (const auto& head : COLUMN_HEADS) write_text_at(s, 5, head.col, cp(head.text));

    set_color_pair(s, 5);
    write_text_at(s, 23, 2, cp(LIST_PROMPT));
    set_color_preset(s, 7, 0);

    // The entries scroll inside the table, the newest at the bottom.
    s.screen().set_scroll_region(FIRST_LIST_ROW, LAST_LIST_ROW);
    locate(s, FIRST_LIST_ROW, 1);
}

// A blank as the key, or the key read at every 15th row.
Key page_wait(ConsoleState& s, int& page_counter) {
    Key last = Key::character(' ');
    if (page_counter < ROWS_PER_WAIT) {
        ++page_counter;
        return last;
    }
    last = s.keyboard().wait();
    page_counter = 1;
    return last;
}

std::string bottom_rule() {
    // Segments between the rules: columns 2-7, 9-12, 14-17, 19-30, 32-35, 37-45, 47-51, 53-79.
    std::string out = cp("└");
    int col = 1;
    for (int rule : RULE_COLUMNS) {
        out += repeated("─", rule - col - 1) + cp("┴");
        col = rule;
    }
    return out + repeated("─", 80 - col - 1) + cp("┘");
}

void end_of_listing(ConsoleState& s) {
    write_text(s, bottom_rule());
    s.screen().set_scroll_region(1, 24);
    const std::string blanks(78, ' ');
    for (;;) {
        write_text_at(s, 23, 2, blanks);
        set_color_pair(s, 5);
        write_text_at(s, 23, 2, cp(END_PROMPT));
        set_color_preset(s, 7, 0);
        if (is_cancel(s.keyboard().wait())) {
            write_text_at(s, 23, 2, blanks);
            return;
        }
        beep(s);
    }
}

void list_drop_log(ConsoleState& s, RecordFile& log) {
    draw_log_screen(s);
    int page_counter = 1;
    for (std::int64_t k = 1;; ++k) {
        log.read(k);
        // A partial last record is not an entry: the listing ends before it.
        if (log.at_end()) break;
        if (is_cancel(page_wait(s, page_counter))) leave(s);
        set_color_preset(s, 14, 0);
        write_line(s, drop_log_row(DropLogRecord::decode(log.buffer())));
    }
    end_of_listing(s);
}

}  // namespace

std::string drop_log_row(const DropLogRecord& e) {
    const std::string bar = cp("│");
    const std::string& d = e.drop_date;
    const double sales = text_to_number(e.transferred_sales);
    return bar + e.entry_number + bar + e.emitter_number + bar + e.receptor_number + bar +
           render_template(template_fitting(SALES_TEMPLATE, sales), {sales}) + bar +
           render_template("###", {text_to_number(e.transferred_days)}) + " " + bar +
           d.substr(0, 2) + "-" + d.substr(2, 3) + "-" + d.substr(5, 2) + bar + e.drop_time + bar +
           std::string(27, ' ') + bar;
}

void drop_log_viewer_main(ProgramContext& ctx) {
    ConsoleState s(ctx);
    ScrollRegionReset reset{s.screen()};
    run_common_start(s, StartVariant::full, common_error_handler(s));
    RecordFile log(ctx);
    read_whole_files(ctx, {{log, DROP_LOG_FILE, DROP_LOG_RECORD_LENGTH}});
    list_drop_log(s, log);
    leave(s);
}

}  // namespace zevra
