#include "menu/main_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "console/common_start.h"
#include "console/console_state.h"
#include "console/function_key_bar.h"
#include "console/popup_menu.h"
#include "console/screen.h"
#include "console/screen_buffer.h"
#include "platform/cp437.h"

namespace zevra {

namespace {

constexpr std::string_view SYSTEM_TITLE = "SISTEMA ZEVRA";
constexpr std::string_view PROGRAM_TITLE = "Menú Principal";

// The work area between the title band and the foot of the frame.
constexpr int BACKGROUND_FIRST_ROW = 5;
constexpr int BACKGROUND_LAST_ROW = 20;
constexpr int BACKGROUND_COL = 3;
constexpr int BACKGROUND_WIDTH = 75;
constexpr int BAR_ROW = 22;
// The reports write their title and progress on this row, so it is painted again when one
// returns.
constexpr int REPORT_PROGRESS_ROW = 20;

enum class StartKind { child, transfer };

struct Dispatch {
    StartKind how;
    const char* program;
};

struct PopupLayout {
    int top, left, bottom, right;
};

// Both pop-ups have a single-line frame.
constexpr int POPUP_STYLE = box_style::SINGLE;

constexpr PopupLayout MAIN_POPUP{8, 10, 13, 33};
constexpr std::array<std::string_view, 4> MAIN_ITEMS = {
    "1) Ventas por Mesero",
    "2) Ventas por PLU",
    "3) Ventas Anuales",
    "4) Mantenimiento",
};
constexpr int MAINTENANCE_ITEM = 4;
// Items 1 to 3; item 4 opens the maintenance submenu.
constexpr std::array<Dispatch, 3> MAIN_DISPATCH = {{
    {StartKind::child, "\\TOLZVR\\WTRZVR"},
    {StartKind::child, "\\TOLZVR\\PLUZVR"},
    {StartKind::child, "\\TOLZVR\\ANUZVR"},
}};

constexpr PopupLayout MAINTENANCE_POPUP{11, 26, 19, 47};
constexpr std::array<std::string_view, 7> MAINTENANCE_ITEMS = {
    "1) Baja de meseros",
    "2) Consulta bajas",
    "3) Parámetros",
    "4) Modifica claves",
    "5) Cierre zevra",
    "6) Respaldar",
    "7) Cierre anual",
};
constexpr std::array<Dispatch, 7> MAINTENANCE_DISPATCH = {{
    {StartKind::transfer, "\\TOLZVR\\DRPZVR"},
    {StartKind::transfer, "\\TOLZVR\\DLGZVR"},
    {StartKind::transfer, "\\TOLZVR\\SETZVR"},
    {StartKind::transfer, "\\TOLZVR\\KEYZVR"},
    {StartKind::transfer, "\\POS\\STACUM"},
    {StartKind::transfer, "\\POS\\BAKZVR"},
    {StartKind::transfer, "\\TOLZVR\\YRCZVR"},
}};

constexpr std::array<std::string_view, 8> FUNCTION_KEY_LABELS = {
    "Ventas,x Mesero", "Ventas,x PLU",     "Ventas,Anuales",     "Baja de,Meseros",
    "Paráme-,tros",    "Claves de,Acceso", "Respaldar,diskette", "Salir del,Sistema",
};
// F1 to F7 transfer to these programs whatever their labels say: F5 ends the system through
// INIZVR, F6 is the backup and F7 the close, and the reports are transferred to, not started
// as children. F8 ends the menu.
constexpr std::array<const char*, 7> FUNCTION_KEY_TRANSFERS = {
    "\\TOLZVR\\WTRZVR", "\\TOLZVR\\PLUZVR", "\\TOLZVR\\ANUZVR", "\\TOLZVR\\DRPZVR",
    "\\TOLZVR\\INIZVR", "\\POS\\BAKZVR",     "\\POS\\STACUM",
};
constexpr int EXIT_SELECTION = FUNCTION_KEY_SELECTION_BASE + 8;

// What the old command interpreter wrote when a child's program was not there; the menu goes
// on as after any child.
constexpr std::string_view CHILD_NOT_FOUND = "Comando o nombre de archivo incorrecto";

struct PopupState {
    int selection = 1;
    int redraw_flag = 0;
    int exit_key = 0;
};

struct MainMenu {
    explicit MainMenu(ProgramContext& ctx) : s(ctx) {}

    ConsoleState s;
    MenuItems menu_items;
    PopupState main_popup;
    PopupState maintenance_popup;
    TextScreenBuffer saved_screen;
};

template <std::size_t N>
void put_items(MainMenu& m, const std::array<std::string_view, N>& items) {
    m.menu_items.clear();
    for (std::string_view item : items) m.menu_items.push_back(utf8_to_cp437(item));
}

void run_popup(MainMenu& m, const PopupLayout& at, int item_count, PopupState& state) {
    run_popup_menu(m.s, m.menu_items, at.top, at.left, at.bottom, at.right, item_count, POPUP_STYLE,
                   state.selection, state.redraw_flag, state.exit_key);
    state.redraw_flag = 0;
    // The cursor is left visible at the start of row 2, where a child's own output begins.
    locate(m.s, 1, 1);
    write_line(m.s, "");
}

void draw_menu_screen(MainMenu& m) {
    ConsoleState& s = m.s;
    clear_screen(s);
    draw_menu_frame(s);
    s.system_title = utf8_to_cp437(SYSTEM_TITLE);
    s.program_title = utf8_to_cp437(PROGRAM_TITLE);
    draw_header(s);
    s.fill_first_row = BACKGROUND_FIRST_ROW;
    s.fill_last_row = BACKGROUND_LAST_ROW;
    s.fill_col = BACKGROUND_COL;
    s.fill_width = BACKGROUND_WIDTH;
    fill_background(s);

    FunctionKeyLabels labels;
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = utf8_to_cp437(FUNCTION_KEY_LABELS[i]);
    draw_function_key_bar(s, BAR_ROW, labels);
}

[[noreturn]] void end_menu(MainMenu& m) {
    m.s.ctx.close_all_files();
    clear_screen(m.s);
    m.s.ctx.end_program(0);
}

// A report runs as a child with the menu's files left open; when it ends, the row it showed its
// progress on is painted again and the caller draws the pop-up again. Anything else the report
// left on the screen stays.
void start_report(MainMenu& m, const char* program) {
    try {
        m.s.ctx.start_child(program);
    } catch (const RuntimeError& e) {
        if (e.number() != errors::FILE_NOT_FOUND) throw;
        write_line(m.s, utf8_to_cp437(CHILD_NOT_FOUND));
    }
    m.s.screen().set_colors(7, 0);
    locate(m.s, REPORT_PROGRESS_ROW, BACKGROUND_COL);
    write_line(m.s, std::string(BACKGROUND_WIDTH, '\xB0'));  // ░
}

// A transfer closes all files and ends the menu; the menu does not look for the program first,
// so one that is not there is a run-time error that ends the menu.
void dispatch(MainMenu& m, const Dispatch& d) {
    if (d.how == StartKind::child)
        start_report(m, d.program);
    else
        m.s.ctx.transfer(d.program);
}

[[noreturn]] void dispatch_function_key(MainMenu& m, int selection) {
    if (selection == EXIT_SELECTION) end_menu(m);
    m.s.ctx.transfer(FUNCTION_KEY_TRANSFERS[selection - FUNCTION_KEY_SELECTION_BASE - 1]);
}

// Returns when the user leaves the submenu with Esc, with the screen as it was before it.
void maintenance_submenu(MainMenu& m) {
    save_text_screen(m.s.screen(), COPY_WITHOUT_RETRACE_WAIT, m.saved_screen);
    put_items(m, MAINTENANCE_ITEMS);
    run_popup(m, MAINTENANCE_POPUP, static_cast<int>(MAINTENANCE_ITEMS.size()), m.maintenance_popup);
    const PopupState& state = m.maintenance_popup;
    if (state.exit_key == POPUP_EXIT_ESC) {
        restore_text_screen(m.s.screen(), COPY_WITHOUT_RETRACE_WAIT, m.saved_screen);
        // The restored screen shows the main pop-up already: only its highlight is written.
        m.main_popup.redraw_flag = 1;
        return;
    }
    if (state.selection > FUNCTION_KEY_SELECTION_BASE) dispatch_function_key(m, state.selection);
    dispatch(m, MAINTENANCE_DISPATCH[state.selection - 1]);
}

}  // namespace

void main_menu_main(ProgramContext& ctx) {
    MainMenu m(ctx);
    run_common_start(m.s, StartVariant::menu);
    draw_menu_screen(m);

    for (;;) {
        put_items(m, MAIN_ITEMS);
        run_popup(m, MAIN_POPUP, static_cast<int>(MAIN_ITEMS.size()), m.main_popup);
        const PopupState& state = m.main_popup;
        if (state.exit_key == POPUP_EXIT_ESC) end_menu(m);
        if (state.selection > FUNCTION_KEY_SELECTION_BASE) dispatch_function_key(m, state.selection);
        if (state.selection == MAINTENANCE_ITEM)
            maintenance_submenu(m);
        else
            dispatch(m, MAIN_DISPATCH[state.selection - 1]);
    }
}

}  // namespace zevra
