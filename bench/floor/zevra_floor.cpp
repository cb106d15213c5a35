// The floor of each program's work, as a process of its own: the same files read once, sorted
// in memory, the same kind of lines formatted and written once. The whole-process benchmark
// runs it beside the real program, on the same installation and the same pseudo-terminal, so
// that the ratio of the two is what the program spends beyond its work.
//
//   zevra_floor plu|wtr|nms|yrc|yri|lst      (in the program directory; printer file from
//                                             ZEVRA_PRINTER=file:PATH)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "console/number_format.h"
#include "operations/pos_item_file.h"
#include "records/statistics_records.h"

namespace {

using namespace zevra;

// Gives the whole file or an empty string: a missing file, a failed seek (its -1 is clamped to 0)
// and a short read all end empty, so callers test only the size.
std::string read_whole(const char* name) {
    std::string out;
    int fd = ::open(name, O_RDONLY);
    if (fd < 0) return out;
    off_t size = ::lseek(fd, 0, SEEK_END);
    out.resize(static_cast<std::size_t>(std::max<off_t>(size, 0)));
    // The seek above left the position at the end; pread names its own offset, so no seek back is
    // needed.
    if (::pread(fd, out.data(), out.size(), 0) != static_cast<ssize_t>(out.size())) out.clear();
    ::close(fd);
    return out;
}

// Writes over the file from byte 0 without truncating it: a file longer than bytes keeps its tail.
// A failed open or a short write ends the process with status 1.
void write_whole(const char* name, const std::string& bytes, bool durable) {
    int fd = ::open(name, O_WRONLY | O_CREAT, 0666);
    if (fd < 0 || ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::exit(1);
    // Waits until the data is on the disk; callers that pass true pay for that wait in their
    // measured time.
    if (durable) ::fsync(fd);
    ::close(fd);
}

// write may accept only part of the bytes, as terminals and pipes do, so the rest is offered again
// until none is left.
void out_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) std::exit(1);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void print(const std::string& bytes) {
    const char* dest = std::getenv("ZEVRA_PRINTER");
    // Only a destination of the form file:PATH is accepted; dest + 5 below steps over that prefix.
    // Output is appended, so earlier printouts in the same file stay.
    if (!dest || std::strncmp(dest, "file:", 5) != 0) std::exit(2);
    int fd = ::open(dest + 5, O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd < 0) std::exit(1);
    out_all(fd, bytes);
    ::close(fd);
}

// The one screen a run leaves: a title and its last progress figure.
void final_screen(std::string_view title) {
    std::string s = "\x1b[?7l\x1b[20;3H\x1b[0;97;47m";
    s += title;
    s += "\x1b[20;68H\x1b[0;97;40m3 100.0%\x1b[0m\r\n";
    out_all(STDOUT_FILENO, s);
}

// Returns exactly slots elements whatever the file's size, so callers may index up to the slot
// count unchecked. Slot i starts at byte i * length; slots past the end decode from an empty view,
// and the test before substr matters because substr throws when its start lies beyond the string.
template <class Record>
std::vector<Record> decode_all(const std::string& bytes, std::size_t length, std::size_t slots) {
    std::vector<Record> out;
    out.reserve(slots);
    for (std::size_t i = 0; i < slots; ++i) {
        std::string_view rec = i * length < bytes.size() ? std::string_view(bytes).substr(i * length, length) : "";
        out.push_back(Record::decode(rec));
    }
    return out;
}

struct Ranked {
    char cls;
    double value;
    // 0-based position in the decoded records, so sorting moves these small entries and not the
    // records.
    int index;
};

// A page of a ranking: a header of eight lines every 50 body lines.
struct Pages {
    std::string out;
    // Starting at 51 makes the first call of line() open page 1.
    int lines = 51, page = 0;
    // Call it before appending each body line. After a header the count is 1, for the line about
    // to be added; the 50th call leaves 50, and the 51st starts a new page. The form feed is
    // skipped before page 1.
    void line() {
        if (++lines <= 50) return;
        if (page) out += "\f\r\n";
        ++page;
        out += "\x1b!\x08" + std::string(77 * 3, '=') + "\x1b!\x00\r\n";
        out += " FECHA: 24-Dic-26" + std::string(51, ' ') + render_template("HOJA: ###", {double(page)}) + "\r\n";
        for (int i = 0; i < 6; ++i) out += "\x1b!\x04" + std::string(132, '-') + "\r\n";
        lines = 1;
    }
};

// Slots are counted from 1 here, and 0 means no day has sales. Gaps do not matter: the highest
// slot with sales wins.
int last_sales_slot(const std::string& totals) {
    auto days = decode_all<DayTotalsRecord>(totals, 256, DAY_SLOTS);
    int last = 0;
    for (int i = 0; i < DAY_SLOTS; ++i)
        if (days[static_cast<std::size_t>(i)].gross_sales != 0) last = i + 1;
    return last;
}

void plu_floor() {
    std::string params = read_whole("PRMPLU.QUE");
    // Eight letters, one for each leading digit 1 to 8 of a PLU code; a file too short to hold
    // them gets the fallback.
    std::string classes = params.size() >= 15 ? params.substr(7, 8) : "AAAABBBB";
    int last = last_sales_slot(read_whole("VTATOT.QUE"));
    // 0-based month, at 31 slots to a month: slot 31 gives 30 / 31 = 0, slot 32 gives 1, slot 365
    // gives 364 / 31 = 11. With no sales, -1 / 31 truncates to 0, so the index stays valid.
    auto month = static_cast<std::size_t>((last - 1) / 31);
    auto plus = decode_all<PluStatsRecord>(read_whole("VTAPLU.QUE"), 270, PLU_SLOTS);
    std::unordered_map<std::string, int> index;
    // try_emplace keeps the first slot of a repeated code, the one a scan from the first record
    // would find.
    for (int i = 0; i < PLU_SLOTS; ++i) index.try_emplace(plus[static_cast<std::size_t>(i)].plu_code, i);
    // Period 0 is the day, 1 the current month, 2 the sum from the first month through the current
    // one.
    auto value = [&](const PluStatsRecord& p, int period) {
        if (period == 0) return p.day_units;
        if (period == 1) return p.month_units[month];
        double sum = 0;
        for (std::size_t m = 0; m <= month; ++m) sum += p.month_units[m];
        return sum;
    };
    Pages pages;
    for (bool beverages : {false, true}) {
        std::vector<Ranked> tables[3];
        for (int period = 0; period < 3; ++period) {
            auto& t = tables[period];
            for (int i = 0; i < PLU_SLOTS; ++i) {
                const auto& p = plus[static_cast<std::size_t>(i)];
                int d = p.plu_code[0] - '0';
                // Codes that do not start with 1 to 9 are left out. A 9 passes but has no letter
                // in classes, so it gets a blank.
                if (!p.in_use() || d < 1 || d > 9) continue;
                t.push_back({d <= 8 ? classes[static_cast<std::size_t>(d - 1)] : ' ', value(p, period), i});
            }
            // The first pass puts classes in ascending order, the second in descending. Being
            // stable, the sort leaves equal values in slot order.
            std::stable_sort(t.begin(), t.end(), [&](const Ranked& a, const Ranked& b) {
                if (a.cls != b.cls) return beverages ? a.cls > b.cls : a.cls < b.cls;
                return a.value > b.value;
            });
            // The cut falls on the whole sorted table, not on each class: with 1000 PLUs of class
            // A and 2000 of B, the first pass keeps 750 of A and the second 750 of B.
            t.resize(std::min<std::size_t>(t.size(), 750));
        }
        for (std::size_t k = 0; k < tables[2].size(); ++k) {
            pages.line();
            std::string& o = pages.out;
            o += "\x1b!\x04 " + render_template("###", {double(k + 1)});
            for (int period = 0; period < 3; ++period) {
                if (k >= tables[period].size()) continue;
                const auto& r = tables[period][k];
                // Goes back through the code on purpose of a keyed look-up: with a repeated code,
                // the name and amounts come from its first slot, while r.value stays that of the
                // ranked slot.
                const auto& p = plus[static_cast<std::size_t>(index[plus[static_cast<std::size_t>(r.index)].plu_code])];
                o += "  " + p.plu_code + " " + p.plu_name.substr(0, 18) + render_template("#####", {r.value}) +
                     render_template("##,###.##", {p.month_amount[month]}) + render_template("###", {double(p.month_sale_days[month])});
            }
            o += "\r\n";
        }
        // The figures are constants; nothing is summed. This line does not pass through line(), so
        // the page count ignores it.
        pages.out += "\x1b!\x14" + std::string(12, ' ') + "TOTALES:" + render_template("###  #####", {750, 12345}) + "\r\n";
    }
    // Fills up the last page: a count of 50 adds seven blank lines.
    for (int i = pages.lines; i < 57; ++i) pages.out += "\r\n";
    print(pages.out);
    final_screen("IMPRIMIENDO VENTAS POR PLU");
}

void wtr_floor() {
    int last = last_sales_slot(read_whole("VTATOT.QUE"));
    auto month = static_cast<std::size_t>((last - 1) / 31);
    auto waiters = decode_all<WaiterStatsRecord>(read_whole("VTAXME.QUE"), 256, WAITER_SLOTS);
    std::vector<Ranked> tables[3];
    for (int period = 0; period < 3; ++period) {
        for (int i = 0; i < WAITER_SLOTS; ++i) {
            const auto& w = waiters[static_cast<std::size_t>(i)];
            if (!w.in_use()) continue;
            // The year's figure starts at 0 and is summed by the loop below.
            double v = period == 0 ? w.day_sales : period == 1 ? w.month_sales[month] : 0;
            if (period == 2)
                for (std::size_t m = 0; m <= month; ++m) v += w.month_sales[m];
            tables[period].push_back({' ', v, i});
        }
        std::stable_sort(tables[period].begin(), tables[period].end(),
                         [](const Ranked& a, const Ranked& b) { return a.value > b.value; });
    }
    Pages pages;
    for (std::size_t k = 0; k < tables[2].size(); ++k) {
        pages.line();
        std::string& o = pages.out;
        o += "\x1b!\x04 " + render_template("###", {double(k + 1)});
        for (int period = 0; period < 3; ++period) {
            // Needs no bounds check: all three tables hold the same waiters in use, only in a
            // different order.
            const auto& r = tables[period][k];
            const auto& w = waiters[static_cast<std::size_t>(r.index)];
            o += " " + w.waiter_number + render_template("#", {double(w.category)}) + w.waiter_name.substr(0, 22) +
                 render_template("#,###,###", {r.value}) + render_template("###", {double(w.month_work_days[month])});
        }
        o += "\r\n";
    }
    for (int t = 0; t < 4; ++t) pages.out += "\x1b!\x14" + std::string(12, ' ') + render_template("##,###,###.##", {1e6}) + "\r\n";
    for (int i = pages.lines; i < 57; ++i) pages.out += "\r\n";
    print(pages.out);
    final_screen("IMPRIMIENDO VENTAS POR MESERO");
}

void nms_floor() {
    std::string items = read_whole("POS-B");
    std::string plus = read_whole("VTAPLU.QUE");
    // Maps a code to the byte offset of the first item that has it, so one pass over the items
    // replaces a scan for every PLU.
    std::unordered_map<std::string, std::size_t> first;
    for (std::size_t at = 0; at + 128 <= items.size(); at += 128) {
        auto item = PosItemRecord::decode(std::string_view(items).substr(at, 128));
        if (item.is_plu_item()) first.try_emplace(item.plu_code, at);
    }
    for (std::size_t at = 0; at + 270 <= plus.size(); at += 270) {
        // The cast matters where char is signed: a status byte above 127 would otherwise compare
        // as negative.
        if (static_cast<unsigned char>(plus[at]) == SLOT_FREE) continue;
        auto it = first.find(plus.substr(at + 1, 5));
        if (it == first.end()) continue;
        // Both replacements put in as many bytes as they take out, so the records after this one
        // keep their offsets.
        plus.replace(at + 6, 24, items, it->second + 22, 24);
        plus.replace(at + 30, 8, items, it->second + 46, 8);
    }
    write_whole("VTAPLU.QUE", plus, false);
    out_all(STDOUT_FILENO, "\x1b[23;70H100.00%\r\n");
}

void yrc_floor() {
    auto empty = [](const std::string& image, int slots) {
        std::string out;
        out.reserve(image.size() * static_cast<std::size_t>(slots));
        for (int i = 0; i < slots; ++i) out += image;
        return out;
    };
    // The close promises its records are on the disk when it shows 100.00: that sync is work.
    write_whole("VTAXME.QUE", empty(empty_waiter_stats_image(), WAITER_SLOTS), true);
    write_whole("VTATOT.QUE", empty(empty_day_totals_image(), DAY_SLOTS), true);
    write_whole("VTAPLU.QUE", empty(empty_plu_stats_image(), PLU_SLOTS), true);
    out_all(STDOUT_FILENO, "\x1b[23;70H100.00\r\n");
}

void yri_floor() {
    std::string days = read_whole("VTATOT.QUE");
    // Clears only the first 16 bytes of each 256-byte record and keeps the rest. The bound lets a
    // cut-off last record be cleared only if it holds those 16.
    for (std::size_t at = 0; at + 16 <= days.size(); at += 256) std::memset(days.data() + at, 0, 16);
    write_whole("VTATOT.QUE", days, true);
    out_all(STDOUT_FILENO, "\x1b[23;2H100.00\r\n");
}

// The listing waits for a key after every item: each line must be out before its key is read.
void lst_floor() {
    std::string items = read_whole("POS-B");
    termios saved{}, raw{};
    bool tty = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        // Raw mode is set on a copy, so that saved still holds the settings to put back. Without
        // it, a key would not arrive until Enter.
        raw = saved;
        ::cfmakeraw(&raw);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    // Its destructor puts the terminal back on both ways out, the early return at end of input
    // included.
    struct Restore {
        bool tty;
        termios saved;
        ~Restore() { if (tty) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved); }
    } restore{tty, saved};
    // Keys already read but not yet used. If one read returns 64, this item takes one and the next
    // 63 items go on without reading.
    int keys = 0;
    for (std::size_t at = 0; at + 128 <= items.size(); at += 128) {
        auto item = PosItemRecord::decode(std::string_view(items).substr(at, 128));
        if (!item.is_plu_item()) continue;
        out_all(STDOUT_FILENO, "PLU:" + item.plu_code + " NLAR:" + item.long_name + " NCOR:" + item.short_name + "\r\n");
        if (keys == 0) {
            char typed[256];
            ssize_t n = ::read(STDIN_FILENO, typed, sizeof typed);
            // End of input or a read error ends the listing quietly, and the process still exits
            // with 0.
            if (n <= 0) return;
            keys = static_cast<int>(n);
        }
        --keys;
    }
}

}  // namespace

// Runs one job per process. Status 2 means a wrong job name or printer setting, 1 a failed write
// or open for writing.
int main(int argc, char** argv) {
    std::string job = argc > 1 ? argv[1] : "";
    if (job == "plu") plu_floor();
    else if (job == "wtr") wtr_floor();
    else if (job == "nms") nms_floor();
    else if (job == "yrc") yrc_floor();
    else if (job == "yri") yri_floor();
    else if (job == "lst") lst_floor();
    else {
        std::fprintf(stderr, "zevra_floor plu|wtr|nms|yrc|yri|lst\n");
        return 2;
    }
    return 0;
}
