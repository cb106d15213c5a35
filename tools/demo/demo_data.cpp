/*
 * Builds a complete set of sample data in memory from one seeded random generator and writes it
 * under the root given in the options. generate first settles the business day and the days open,
 * then makes the PLU records, whose sales add up into month and day sums. The daily totals and the
 * waiters' figures are derived from those sums, so the PLU step must run before both. The main
 * files are written together near the end, followed by the zipped day orders and the date in an
 * existing parameter file. An empty string means success, and other results are the message to
 * show.
 */
#include "demo/demo_data.h"

#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <vector>
#include <zip.h>

#include "console/dates.h"
#include "console/number_format.h"
#include "platform/cp437.h"
#include "records/drop_log_record.h"
#include "records/record_codec.h"
#include "records/statistics_records.h"

namespace zevra::demo {

namespace fs = std::filesystem;

namespace {

constexpr int DAYS_IN_MONTH[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Takes months 1 to 12; the table itself starts at 0, hence month - 1.
int days_in(int month, int year) { return month == 2 && year % 4 == 0 ? 29 : DAYS_IN_MONTH[month - 1]; }

// Fewer days of sales than this make no statistics worth a demo: the previous year is shown.
constexpr int MIN_SALES_DAYS = 180;

struct Day {
    int year, month, day;
};

// The calendar day `back` days before d.
Day days_before(Day d, int back) {
    namespace c = std::chrono;
    // Going through sys_days turns the date into a running day count, so the subtraction crosses
    // month and year ends by itself: 3 January less 7 days is 27 December of the year before.
    c::year_month_day ymd{c::sys_days{c::year{d.year} / d.month / d.day} - c::days{back}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Which days the restaurant opened, from 1 January to the last day: closed on about one day
// in eight and on 1 January, open on the last day.
std::array<std::array<bool, 32>, 13> opening_days(int year, int last_month, int last_day, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Sized 13 by 32 so that months and days index it directly from 1. Row 0, column 0, days past
    // a month's end and days after the last day stay false, which lets callers loop over 31 days
    // in all months.
    std::array<std::array<bool, 32>, 13> open{};
    for (int m = 1; m <= last_month; ++m)
        for (int d = 1; d <= days_in(m, year) && (m < last_month || d <= last_day); ++d)
            open[m][d] = !(m == 1 && d == 1) && unit(rng) > 0.12;
    // Set after the draws, because the last day may have come out closed, and the day figures of
    // the PLUs and waiters need sales on it.
    open[last_month][last_day] = true;
    return open;
}

int count_open(const std::array<std::array<bool, 32>, 13>& open) {
    int n = 0;
    for (const auto& month : open)
        for (bool d : month) n += d;
    return n;
}

// The names are chosen by a remainder on the list's size, so a list must not be empty. The two
// prices bound the random price of a PLU in the category.
struct Category {
    const char* label;
    std::vector<const char*> names;
    double price_low, price_high;
};

// Super-categories 1-5 are food and 6-8 beverages in the demo's class vector "AAAAABBB".
const std::array<Category, 8> CATEGORIES = {{
    {"ENTRADA", {"SOPA DE TORTILLA", "CREMA DE ELOTE", "CALDO TLALPENO", "ENSALADA CESAR", "COCTEL DE CAMARON",
                 "GUACAMOLE", "QUESO FUNDIDO", "SOPES SURTIDOS", "TOSTADAS DE TINGA", "CEVICHE"}, 45, 120},
    {"PLATO", {"FILETE A LA TAMPIQUENA", "ENCHILADAS SUIZAS", "MOLE POBLANO", "POLLO EN PIPIAN", "CARNE ASADA",
               "CHILES EN NOGADA", "PESCADO A LA VERACRUZANA", "TACOS AL PASTOR", "COCHINITA PIBIL",
               "CHILAQUILES VERDES", "ARRACHERA", "MILANESA DE RES"}, 90, 260},
    {"ANTOJO", {"QUESADILLA", "GORDITA", "TLACOYO", "PAMBAZO", "TORTA AHOGADA", "TAMAL OAXAQUENO",
                "FLAUTAS", "HUARACHE"}, 30, 85},
    {"POSTRE", {"FLAN NAPOLITANO", "PASTEL DE TRES LECHES", "ARROZ CON LECHE", "CHURROS", "HELADO",
                "BUNUELOS", "CAPIROTADA", "JERICALLA"}, 35, 90},
    {"GUARNICION", {"ARROZ ROJO", "FRIJOLES REFRITOS", "PAPAS FRITAS", "NOPALES", "ELOTE ASADO",
                    "TORTILLAS"}, 15, 45},
    {"REFRESCO", {"AGUA DE JAMAICA", "AGUA DE HORCHATA", "REFRESCO DE COLA", "AGUA MINERAL", "LIMONADA",
                  "NARANJADA", "JUGO DE NARANJA"}, 20, 45},
    {"CERVEZA", {"CERVEZA CLARA", "CERVEZA OSCURA", "MICHELADA", "CERVEZA DE BARRIL"}, 35, 70},
    {"VINO/LICOR", {"COPA VINO TINTO", "COPA VINO BLANCO", "TEQUILA REPOSADO", "MEZCAL", "MARGARITA",
                    "CAFE DE OLLA", "CAPUCHINO", "BRANDY"}, 40, 150},
}};

const char* const WAITER_NAMES[] = {
    "JUAN PEREZ", "MARIA LOPEZ", "JOSE GARCIA", "ANA MARTINEZ", "LUIS HERNANDEZ", "ROSA GONZALEZ",
    "CARLOS RAMIREZ", "LAURA TORRES", "PEDRO FLORES", "ELENA RIVERA", "MIGUEL GOMEZ", "SOFIA DIAZ",
    "JORGE CRUZ", "PATRICIA MORALES", "RAUL REYES", "CARMEN ORTIZ", "FERNANDO RUIZ", "LUCIA JIMENEZ",
    "ARTURO MENDOZA", "TERESA CASTILLO", "RICARDO VARGAS", "ISABEL ROMERO", "ALBERTO SANCHEZ",
    "GABRIELA NAVARRO", "HECTOR AGUILAR", "VERONICA SALAZAR", "ENRIQUE MEDINA", "MONICA CAMPOS",
    "SERGIO VEGA", "ADRIANA LEON", "ROBERTO SOTO", "CLAUDIA ROJAS", "FRANCISCO NUNEZ", "SILVIA PENA",
    "ANTONIO RIOS", "BEATRIZ CORTES", "MANUEL DELGADO", "ALICIA FUENTES", "JAVIER IBARRA", "NORMA ESTRADA"};

// Keeps the last two digits, so it serves for years as well as days and months: 2024 gives "24"
// and 5 gives "05".
std::string two(int v) {
    std::string s = std::to_string(v % 100);
    return s.size() < 2 ? "0" + s : s;
}

std::string mmddyy(int month, int day, int year) { return two(month) + two(day) + two(year); }

bool write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

double money(double v) { return std::round(v * 100.0) / 100.0; }

// A day's order file of the POS side: the header holds the file date, and the orders of the
// business day carry the mark "0" and the order date.
std::string order_file(int month, int day, int year, int orders, std::mt19937& rng) {
    std::string out;
    // Header and orders are all 128 bytes long, and field positions count from 1. A file of 60
    // orders is therefore 61 * 128 = 7808 bytes.
    std::string header(128, ' ');
    put_text(header, 1, 20, "ORDENES DEL DIA");
    put_text(header, 41, 6, mmddyy(month, day, year));
    out += header;
    std::uniform_int_distribution<int> table(1, 40);
    for (int i = 0; i < orders; ++i) {
        std::string r(128, ' ');
        put_text(r, 1, 8, "M" + std::to_string(table(rng)));
        put_text(r, 9, 1, "0");
        put_text(r, 10, 6, mmddyy(month, day, year));
        out += r;
    }
    return out;
}

// Returns an empty string on success, otherwise the message for the user. An archive already at
// that path is replaced.
std::string zip_one(const fs::path& archive, const std::string& member, const std::string& bytes) {
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return "no se puede crear " + archive.string();
    // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees it.
    // The data is read at zip_close, so bytes must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (!src || zip_file_add(z, member.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
        // A successful zip_file_add takes over the source; only after a failure is it still ours
        // to free.
        if (src) zip_source_free(src);
        zip_discard(z);
        return "no se puede añadir " + member + " a " + archive.string();
    }
    if (zip_close(z) != 0) {
        // A failed zip_close leaves the handle open, so it has to be discarded to release it.
        zip_discard(z);
        return "no se puede escribir " + archive.string();
    }
    return {};
}

}  // namespace

// Counts the PLU items plus one group record for every 25 PLUs begun, matching the k % 25 test in
// generate: 25 PLUs need 26 items, 26 need 28, and 0 need none. If that interval changes, this
// formula must change with it.
int items_for_plus(int plus) { return plus + (plus + 24) / 25; }

// The option limits are checked before anything is created. Later failures return at once and
// leave on disk what was already written.
std::string generate(const DemoOptions& o) {
    if (o.plus < 0 || o.plus > PLU_SLOTS) return "PLUs fuera de 0-" + std::to_string(PLU_SLOTS);
    if (o.waiters < 0 || o.waiters > WAITER_SLOTS) return "meseros fuera de 0-" + std::to_string(WAITER_SLOTS);
    // Zero items asks for the minimum, with no filler. Any other count must at least hold the PLU
    // items and their group records, which keeps the number of fillers from going negative.
    if (o.items != 0 && (o.items < items_for_plus(o.plus) || o.items > MAX_DEMO_ITEMS))
        return "articulos fuera de " + std::to_string(items_for_plus(o.plus)) + "-" + std::to_string(MAX_DEMO_ITEMS);
    // All random figures come from this one generator, so adding, removing or moving a draw
    // changes everything generated after it, even with the same seed.
    std::mt19937 rng(o.seed);
    fs::path dir = o.root / "TOLZVR";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::create_directories(o.root / "ORDERS", ec);
    if (!fs::is_directory(dir)) return "no existe " + dir.string();
    const Day today{o.today.year, o.today.month, o.today.day};
    // The business day: today, or 31 December when this year has too few days of sales yet.
    Day business = today;
    auto open = opening_days(business.year, business.month, business.day, rng);
    // With about 88 percent of days open, 180 open days take some 205 calendar days, so the
    // current year usually qualifies only from late July. Otherwise the whole calendar is drawn
    // again for the previous year, up to 31 December.
    if (count_open(open) < MIN_SALES_DAYS) {
        business = {today.year - 1, 12, 31};
        open = opening_days(business.year, business.month, business.day, rng);
    }
    const int year = business.year, last_month = business.month, last_day = business.day;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::array<int, 13> open_days{};
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) open_days[m] += open[m][d];

    // PLUs.
    std::string plu_file;
    std::string pos_items;
    // Indexed by month from 1, with cell 0 unused. The PLU loop fills these sums, and the daily
    // totals and the waiters then divide them up.
    std::array<double, 13> month_gross{};
    double day_gross = 0;
    // A larger item file: items of super-category 9, which no PLU record holds, and now and
    // then a group record, spread evenly between the PLUs' items, as a POS side that sells
    // more than the statistics keep.
    const int fillers = o.items == 0 ? 0 : o.items - items_for_plus(o.plus);
    int filled = 0;
    // The count is a running total, not a number to add: a call with a count already reached
    // appends nothing. The captured counter carries on between calls, so the numbering of the
    // fillers never restarts.
    auto fill_items_up_to = [&](int count) {
        for (; filled < count; ++filled) {
            const int k = filled;
            std::string item(128, ' ');
            // Every fourth filler is a group record, type "12"; the other three are items, type
            // "18".
            if (k % 4 == 3) {
                put_text(item, 1, 2, "12");
                put_text(item, 3, 5, "GRP" + two(k % 100));
                put_text(item, 23, 24, "GRUPO VARIOS");
            } else {
                // The four digits after the 9 count in base 9 but run from 1 to 9, so no zero
                // appears. Filler 0 gets "91111" and filler 10 gets "91122"; the sequence repeats
                // after 6561 fillers.
                put_text(item, 1, 2, "18");
                put_text(item, 3, 5, "9" + std::to_string(1 + k / 729 % 9) + std::to_string(1 + k / 81 % 9) +
                                         std::to_string(1 + k / 9 % 9) + std::to_string(1 + k % 9));
                put_text(item, 23, 24, "ARTICULO " + std::to_string(k + 1));
                put_text(item, 47, 8, "ART" + std::to_string(k % 10000));
            }
            pos_items += item;
        }
    };
    int made = 0;
    for (int k = 0; k < o.plus; ++k) {
        int cat = 1 + k % 8;
        const Category& c = CATEGORIES[static_cast<std::size_t>(cat - 1)];
        // Categories rotate with k, and variant counts the full rounds. For k = 100 the category
        // is 5 and variant is 12, whose three base-9 digits, each raised by one, are 1, 2 and 4.
        // With the last digit 100 % 7 + 1 = 3 the code is "51243".
        int variant = k / 8;
        PluStatsRecord r;
        r.status = 1;
        // Second and third characters never "0": the POS side's rule for PLU items.
        r.plu_code = std::to_string(cat) + std::to_string(1 + variant / 81 % 9) +
                     std::to_string(1 + variant / 9 % 9) + std::to_string(variant % 9 + 1) + std::to_string(k % 7 + 1);
        // When the rounds outrun the category's list, the names start over with a number. Variant
        // 12 of the six side dishes is again the first name, as "ARROZ ROJO 3".
        std::string name = c.names[static_cast<std::size_t>(variant) % c.names.size()];
        if (variant >= static_cast<int>(c.names.size())) name += " " + std::to_string(variant / c.names.size() + 1);
        // Cut first, then padded, so the field is exactly 24 characters whatever the length of the
        // name and its number.
        r.plu_name = name.substr(0, 24);
        r.plu_name.resize(24, ' ');
        r.short_name = name.substr(0, 8);
        r.short_name.resize(8, ' ');
        double price = money(c.price_low + (c.price_high - c.price_low) * unit(rng));
        // Cubing the draw makes slow sellers common and strong ones rare: a draw of 0.5 gives
        // 1.05, while 0.9 gives about 4.67. The result stays below 6.3.
        double popularity = 0.3 + 6.0 * std::pow(unit(rng), 3.0);
        for (int m = 1; m <= last_month; ++m) {
            double units = 0;
            int days = 0;
            for (int d = 1; d <= 31; ++d) {
                if (!open[m][d]) continue;
                // The day's demand varies from half to one and a half times the popularity, with
                // one extra unit on about 30 percent of days. At 0.3 an item sells nothing without
                // that extra, since 0.45 rounds down to 0.
                double u = std::floor(popularity * (0.5 + unit(rng)) + (unit(rng) < 0.3 ? 1 : 0));
                // Open days without a sale are skipped before the counter, so month_sale_days
                // holds the days this PLU sold, not the days the restaurant opened.
                if (u <= 0) continue;
                units += u;
                ++days;
                // The last day's sales fill the day fields and also remain in the month's units.
                if (m == last_month && d == last_day) {
                    r.day_units = u;
                    r.day_amount = money(u * price);
                    day_gross += r.day_amount;
                }
            }
            r.month_units[static_cast<std::size_t>(m - 1)] = units;
            r.month_amount[static_cast<std::size_t>(m - 1)] = money(units * price);
            r.month_sale_days[static_cast<std::size_t>(m - 1)] = static_cast<std::int16_t>(days);
            // Adds the same rounded amount that the record stores, so the month's sum agrees with
            // the PLU file.
            month_gross[static_cast<std::size_t>(m)] += money(units * price);
        }
        plu_file += r.encode();
        ++made;
        // The POS item file: the PLU item, and now and then a record of another type.
        std::string item(128, ' ');
        put_text(item, 1, 2, "18");
        put_text(item, 3, 5, r.plu_code);
        put_text(item, 8, 15, two(static_cast<int>(price)) + "00");
        put_text(item, 23, 24, r.plu_name);
        put_text(item, 47, 8, r.short_name);
        pos_items += item;
        if (k % 25 == 0) {
            std::string other(128, ' ');
            put_text(other, 1, 2, "12");
            put_text(other, 3, 5, "GRP" + two(k % 100));
            put_text(other, 23, 24, "GRUPO " + std::string(c.label));
            pos_items += other;
        }
        // Places the fillers in proportion to the PLUs done: 10 fillers over 4 PLUs reach 2, 5, 7
        // and 10. The product is taken as long before the division, and the last PLU brings the
        // count to the full number.
        fill_items_up_to(static_cast<int>(static_cast<long>(fillers) * (k + 1) / o.plus));
    }
    // Needed when there are no PLUs: the loop above never runs, and all the fillers are added
    // here.
    fill_items_up_to(fillers);
    // Unused slots are filled with empty records, so the file holds PLU_SLOTS records however many
    // PLUs were asked for.
    for (int k = made; k < PLU_SLOTS; ++k) plu_file += empty_plu_stats_image();

    // Daily totals: the PLU sales of each month spread over its open days, with courtesies.
    std::string totals;
    // A record is written for 31 days in all 12 months, even for closed days and dates such as 30
    // February. A day's record thus sits at (m - 1) * 31 + (d - 1): 1 March is number 62, counting
    // from 0.
    for (int m = 1; m <= 12; ++m) {
        std::vector<double> weight(32, 0.0);
        double sum = 0;
        for (int d = 1; d <= 31; ++d)
            if (open[m][d]) {
                // The busier days are picked by day number alone, 5, 6, 12, 13 and so on, not by
                // the real weekday.
                weight[static_cast<std::size_t>(d)] = 0.6 + unit(rng) + ((d % 7 == 5 || d % 7 == 6) ? 0.5 : 0);
                sum += weight[static_cast<std::size_t>(d)];
            }
        for (int d = 1; d <= 31; ++d) {
            DayTotalsRecord r;
            if (open[m][d] && sum > 0) {
                // The last day takes the sum of the PLUs' day amounts instead of a weighted share,
                // so its total matches their day fields.
                double gross = (m == last_month && d == last_day)
                                   ? day_gross
                                   : month_gross[static_cast<std::size_t>(m)] * weight[static_cast<std::size_t>(d)] / sum;
                r.gross_sales = money(gross);
                // Courtesies come to between 0.5 and 2.5 percent of the day's gross.
                r.courtesies = money(gross * (0.005 + 0.02 * unit(rng)));
            }
            totals += r.encode();
        }
    }

    // Waiters: the month's sales shared among those who worked.
    std::string waiters;
    for (int w = 0; w < o.waiters; ++w) {
        WaiterStatsRecord r;
        r.status = 1;
        std::string number = std::to_string(100 + w * 3);
        // Pads to four digits, so the first waiters are "0100", "0103" and "0106". The number must
        // not exceed four digits, or the unsigned subtraction would wrap round.
        r.waiter_number = std::string(4 - number.size(), '0') + number;
        // 40 is the length of WAITER_NAMES and must follow it. Later waiters repeat a name under a
        // different number.
        std::string name = WAITER_NAMES[w % 40];
        r.waiter_name = name.substr(0, 24);
        r.waiter_name.resize(24, ' ');
        r.category = static_cast<std::int16_t>(1 + w % 3);
        // Shares average 1 / waiters but are drawn independently, so together they only come close
        // to the month's sales. One share serves all months and the day, which keeps a waiter's
        // figures consistent.
        double share = (0.5 + unit(rng)) / o.waiters;
        for (int m = 1; m <= last_month; ++m) {
            int days = static_cast<int>(open_days[static_cast<std::size_t>(m)] * (0.6 + 0.4 * unit(rng)));
            r.month_work_days[static_cast<std::size_t>(m - 1)] = static_cast<std::int16_t>(days);
            r.month_sales[static_cast<std::size_t>(m - 1)] = money(month_gross[static_cast<std::size_t>(m)] * share);
        }
        r.day_sales = money(day_gross * share);
        waiters += r.encode();
    }
    for (int w = o.waiters; w < WAITER_SLOTS; ++w) waiters += empty_waiter_stats_image();

    // Two earlier removals in the log, as the waiter removal writes them: figures as
    // zero-padded number text, the date as day, month name and two-digit year.
    std::string log;
    auto log_entry = [&](int n, const char* from, const char* to, double sales, float days, int back,
                         const char* time) {
        Day when = days_before(business, back);
        DropLogRecord e;
        e.entry_number = zero_pad_number(static_cast<float>(n), 6, 4);
        e.emitter_number = from;
        e.receptor_number = to;
        e.transferred_sales = zero_pad_number(sales, 12, 8);
        e.transferred_days = zero_pad_number(days, 3, 4);
        // The month names lie end to end, three characters each, so March begins at offset 6.
        e.drop_date = two(when.day) + std::string(MONTH_NAMES + 3 * (when.month - 1), 3) + two(when.year);
        e.drop_time = time;
        log += e.encode();
    };
    // The receiving numbers are those of the first two generated waiters. The giving numbers lie
    // below 100, where no generated waiter is found, as fits someone already removed.
    log_entry(1, "0099", "0100", 12345.67, 45, 150, "18:42");
    log_entry(2, "0097", "0103", 8120.5, 31, 30, "11:05");

    // POS order files: ORDER1 is the business day, ORDER9 its spare copy, ORDER2-4 earlier
    // days; ORDER5-8 are left out, as on a machine that never used them.
    std::vector<std::pair<std::string, std::string>> files = {
        {"VTAPLU.QUE", plu_file}, {"VTATOT.QUE", totals}, {"VTAXME.QUE", waiters},
        {"BAJMES.LOG", log}, {"POS-B", pos_items},
    };
    auto earlier = [&](int back, int& m, int& d, int& y) {
        Day e = days_before(business, back);
        m = e.month;
        d = e.day;
        y = e.year;
    };
    // Built once and stored twice, because a second call would draw other table numbers and the
    // spare would no longer be a copy.
    std::string order1 = order_file(last_month, last_day, year, 60, rng);
    files.push_back({"ORDER1.QUE", order1});
    files.push_back({"ORDER9.QUE", order1});
    for (int n = 2; n <= 4; ++n) {
        int m, d, y;
        // ORDER2 is one day before the business day, ORDER3 two and ORDER4 three. These are
        // calendar days, whether or not the restaurant opened.
        earlier(n - 1, m, d, y);
        files.push_back({"ORDER" + std::to_string(n) + ".QUE", order_file(m, d, y, 40, rng)});
    }
    std::string sales(4096, '\0');
    for (auto& ch : sales) ch = static_cast<char>(rng() & 0xFF);
    files.push_back({"SALES", sales});

    // The last backup: TOLVAN.PRU names the stamp file FECHA + characters 9-12 of its first entry.
    std::string control(72, ' ');
    // The "0001" in positions 9-12 must match the end of the name FECHA0001 below; change both
    // together.
    put_text(control, 1, 12, "RESPALDO0001");
    files.push_back({"TOLVAN.PRU", control});
    {
        // Its age counts from today, which the warning compares it with.
        Day b = days_before(today, o.backup_days_ago);
        // Year first here, unlike the month-first dates of the order files: 5 March 2024 gives
        // "24030523:15".
        std::string stamp = two(b.year) + two(b.month) + two(b.day) + "23:15";
        files.push_back({"FECHA0001", stamp});
    }
    for (auto& [name, bytes] : files) {
        std::string file = name;
        while (!file.empty() && file.back() == ' ') file.pop_back();
        if (!write_file(dir / file, bytes)) return "no se puede escribir " + (dir / file).string();
    }

    // Day archives under \ORDERS: ORDEmmdd.ZIP holding ORDEmmdd.QUE, for the last week.
    for (int back = 1; back <= 7; ++back) {
        int m, d, y;
        earlier(back, m, d, y);
        std::string t = two(m) + two(d);
        std::string failure = zip_one(o.root / "ORDERS" / ("ORDE" + t + ".ZIP"), "ORDE" + t + ".QUE",
                                      order_file(m, d, y, 30, rng));
        if (!failure.empty()) return failure;
    }

    // The statistics date of the parameter record names the year the statistics hold.
    fs::path parameters = dir / PARAMETER_FILE;
    // A missing parameter file is not an error; this step is then skipped.
    if (fs::exists(parameters, ec)) {
        // Opening for both reading and writing keeps the existing contents, so only the seven
        // characters of the date are overwritten. Field positions count from 1 and stream offsets
        // from 0, hence the - 1 in the seek.
        std::fstream prm(parameters, std::ios::binary | std::ios::in | std::ios::out);
        prm.seekp(parameter_fields::statistics_date.pos - 1);
        // This is the business year, which is last year when the current one had too few days of
        // sales.
        std::string date = "01Ene" + two(year);
        prm.write(date.data(), static_cast<std::streamsize>(date.size()));
        if (!prm) return "no se puede escribir " + parameters.string();
    }
    return {};
}

}  // namespace zevra::demo
