/*
 * Runs the day's backup and the backup warning from start to end on a fake platform and checks the
 * commands started, the screen, the log and the keys taken. A backup test sets the key hash,
 * writes ORDER1.QUE and queues the keys before p.run, and the starter records each command line in
 * p.starter.starts. The warning tests fix the clock at 24 December 2026, so the day counts don't
 * depend on when the tests run.
 */
#include <gtest/gtest.h>

#include "operations/backup_warning.h"
#include "operations/day_backup.h"
#include "platform/key_hash.h"
#include "records/record_codec.h"
#include "support/fakes.h"

namespace zevra {
namespace {

using testing::FakePlatform;
namespace fs = std::filesystem;

// The static hashes the key on the first call and lives until the process ends, so the returned
// reference stays valid.
const std::string& accumulation_hash() {
    static const std::string hash = hash_key("ACUMULA");
    return hash;
}

// One 128-byte header with MMDDYY in columns 41 to 46, counted from 1. No orders follow, so the
// header date is the only source for the business day.
std::string order_file_of(const std::string& mmddyy) {
    std::string header(128, ' ');
    put_text(header, 41, 6, mmddyy);
    return header;
}

std::vector<std::string> commands_of(const FakePlatform& p) {
    std::vector<std::string> out;
    for (auto& s : p.starter.starts) out.push_back(s.program);
    return out;
}

TEST(DayBackup, TheBusinessDaysWeekdayNamesTheArchiveAndTheDay) {
    // The day runs from 1 for Monday to 7 for Sunday: 27 December 2026 gives BACK-SU and 7, not 0.
    // 022928 and 030128 cross the end of a leap February, from a Tuesday to a Wednesday.
    struct Case { std::string order_date; std::string archive; std::string day; } cases[] = {
        {"122426", "BACK-TH", "4"}, {"090126", "BACK-TU", "2"}, {"083126", "BACK-MO", "1"},
        {"022928", "BACK-TU", "2"}, {"030128", "BACK-WE", "3"}, {"122726", "BACK-SU", "7"},
    };
    for (auto& c : cases) {
        FakePlatform p;
        p.settings.accumulation_key_hash = accumulation_hash();
        p.install.write_file("ORDER1.QUE", order_file_of(c.order_date));
        p.keyboard.type("ACUMULA");
        EXPECT_EQ(p.run(day_backup_main), 0);
        // The order matters: the first DEL clears last week's archive of the same name before
        // packing, and the second removes the local one once COPY has put it in \DDRIVE.
        std::vector<std::string> expected = {
            "DEL " + c.archive + ".ZIP",
            "BOXUP " + c.archive + " ORDER1.QUE SALES SALES.XXX POS-B POS-B.XXX",
            "COPY " + c.archive + ".ZIP \\DDRIVE",
            "DEL " + c.archive + ".ZIP",
            "ACUMFIL2 -F SALES -DW " + c.day,
        };
        EXPECT_EQ(commands_of(p), expected) << c.order_date;
    }
}

TEST(DayBackup, AFailedPackingOrCopyStillAccumulatesButEndsInFailureNamingTheStep) {
    struct Case {
        const char* failing;  // the command word whose step fails
        int status;           // 0: the backup was made
        std::string shown;
    } cases[] = {
        {"BOXUP", 1, "Respaldo no hecho: falló BOXUP (estado 1)"},
        {"COPY", 1, "Respaldo no hecho: falló COPY (estado 1)"},
        {"DEL", 0, ""},       // no archive of last week to delete is no failure
        {"ACUMFIL2", 0, ""},  // the POS side's accumulation says for itself how it went
    };
    for (const auto& c : cases) {
        FakePlatform p;
        p.settings.accumulation_key_hash = accumulation_hash();
        p.install.write_file("ORDER1.QUE", order_file_of("122426"));
        p.keyboard.type("ACUMULA");
        // Matching at position 0 compares the command word, so "DEL" makes both deletions fail.
        // The 1 returned here is the number shown as "estado 1".
        p.starter.on_start = [&](const testing::StartRecord& r) { return r.program.rfind(c.failing, 0) == 0 ? 1 : 0; };
        EXPECT_EQ(p.run(day_backup_main) != 0, c.status != 0) << c.failing;
        // ASSERT, because back() on an empty list is undefined.
        ASSERT_EQ(p.starter.starts.size(), 5u) << c.failing;  // every step ran, the accumulation last
        EXPECT_EQ(p.starter.starts.back().program, "ACUMFIL2 -F SALES -DW 4");
        EXPECT_EQ(p.screen.text(23, 2, 1 + static_cast<int>(c.shown.size())), c.shown) << c.failing;
        const fs::path log = p.install.program_dir() / "ZEVRA.LOG";
        if (c.status == 0) {
            EXPECT_FALSE(fs::exists(log)) << c.failing;
        } else {
            std::string logged = testing::read_file_bytes(log);
            EXPECT_NE(logged.find("ACCZVR respaldo no hecho: falló " + std::string(c.failing) + " BACK-TH"),
                      std::string::npos) << logged;
        }
    }
}

TEST(DayBackup, AWrongKeyOrNoValidDateStartsNothing) {
    {
        FakePlatform p;
        p.settings.accumulation_key_hash = accumulation_hash();
        p.install.write_file("ORDER1.QUE", order_file_of("122426"));
        // The key is case-sensitive: lower case gives another hash. A refused key still ends with
        // status 0.
        p.keyboard.type("acumula");
        EXPECT_EQ(p.run(day_backup_main), 0);
        EXPECT_TRUE(p.starter.starts.empty());
    }
    {
        FakePlatform p;
        p.settings.accumulation_key_hash = accumulation_hash();
        p.install.write_file("ORDER1.QUE", order_file_of("133226"));
        p.keyboard.type("ACUMULA");
        EXPECT_EQ(p.run(day_backup_main), 0);
        EXPECT_TRUE(p.starter.starts.empty());
    }
    {
        FakePlatform p;  // no ORDER1.QUE at all
        p.settings.accumulation_key_hash = accumulation_hash();
        p.keyboard.type("ACUMULA");
        EXPECT_EQ(p.run(day_backup_main), 0);
        EXPECT_TRUE(p.starter.starts.empty());
    }
}

TEST(DayBackup, AKeyThatIsNotSetStopsBeforeTheKeyBox) {
    FakePlatform p;
    p.install.write_file("ORDER1.QUE", order_file_of("122426"));
    p.keyboard.type("ACUMULA");
    try {
        p.run(day_backup_main);
        ADD_FAILURE() << "the program went on without its key";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("accumulation_key_hash"), std::string::npos) << e.what();
    }
    // Seven keys were queued, so a count of 0 shows that the check comes before any input; the
    // blank rows below show that neither box was drawn.
    EXPECT_EQ(p.keyboard.keys_read(), 0);
    EXPECT_EQ(p.row(6, 28, 49), std::string(22, ' '));
    EXPECT_EQ(p.row(11, 22, 54), std::string(33, ' '));
    EXPECT_TRUE(p.starter.starts.empty());
}

TEST(DayBackup, TheKeyPromptIsPutBackAfterTheSevenKeys) {
    FakePlatform p;
    p.settings.accumulation_key_hash = accumulation_hash();
    p.install.write_file("ORDER1.QUE", order_file_of("122426"));
    bool prompt_seen = false;
    p.keyboard.type("ACUMULA");
    // The box is gone when run returns, so it is looked for during the run, just before a key is
    // read. One match is enough, since the flag is never cleared.
    p.keyboard.before_each_key = [&] {
        if (p.row(6, 28, 49) == testing::cp437("│ Clave de acceso: █ │") &&
            p.row(11, 22, 54) == testing::cp437("│ CUIDADO...                    │"))
            prompt_seen = true;
    };
    p.run(day_backup_main);
    EXPECT_TRUE(prompt_seen);
    EXPECT_EQ(p.row(6, 28, 49), std::string(22, ' '));
}

std::string control_record() {
    std::string r(72, ' ');
    put_text(r, 1, 12, "RESPALDO0001");
    return r;
}

// Start state for the warning: a fixed clock, a control record and a stamp in the form
// YYMMDDHH:MM, so 26122118:30 is 21 December 2026 at 18:30. The constructor writes both files, so
// they are in place before a test calls run.
struct Warning {
    FakePlatform p{DateTime{2026, 12, 24, 9, 0, 0}};
    explicit Warning(const std::string& stamp) {
        p.install.write_file("TOLVAN.PRU", control_record());
        p.install.write_file("FECHA0001", stamp);
    }
};

TEST(BackupWarning, TwoDaysShowNothingThreeDaysShowTheCount) {
    {
        // Calendar dates count, not hours: 22 to 24 December is 2 days and stays silent. From the
        // 21st at 18:30 to the 24th at 9:00 is less than 72 hours, yet it counts as 3 days and
        // warns.
        Warning w("26122218:30");
        EXPECT_EQ(w.p.run(backup_warning_main), 0);
        EXPECT_EQ(w.p.row(9), std::string(80, ' '));
        EXPECT_EQ(w.p.keyboard.keys_read(), 0);
    }
    {
        Warning w("26122118:30");
        w.p.keyboard.push(Key::character(13));
        EXPECT_EQ(w.p.run(backup_warning_main), 0);
        EXPECT_EQ(w.p.row(9, 10, 73),
                  testing::cp437("La última fecha en que respaldó sus archivos fué hace:    3 DIAS"));
        EXPECT_EQ(w.p.row(14, 53, 61), "21-Dic-26");
        EXPECT_EQ(w.p.row(14, 64, 68), "18:30");
        EXPECT_EQ(w.p.screen.at(14, 53).foreground(), 14);
        EXPECT_TRUE(w.p.screen.at(14, 53).blink());
        EXPECT_EQ(w.p.row(2, 3, 11), "24-Dic-26");
        EXPECT_EQ(w.p.row(2, 30, 50), "SISTEMAS DE OPERACION");
        EXPECT_EQ(w.p.row(23, 2, 22), "ENTER para continuar ");
        EXPECT_EQ(w.p.row(11, 8, 24), "AVISO IMPORTANTE:");
        EXPECT_EQ(w.p.keyboard.keys_read(), 1);
    }
}

TEST(BackupWarning, AFutureDateOrMissingFilesShowNothing) {
    {
        Warning w("26123018:30");
        EXPECT_EQ(w.p.run(backup_warning_main), 0);
        EXPECT_EQ(w.p.keyboard.keys_read(), 0);
    }
    {
        FakePlatform p{DateTime{2026, 12, 24, 9, 0, 0}};
        EXPECT_EQ(p.run(backup_warning_main), 0);
        EXPECT_EQ(p.keyboard.keys_read(), 0);
        EXPECT_TRUE(std::filesystem::exists(p.install.file("TOLVAN.PRU")));
    }
    {
        // A stamp of garbage reads as 930101, a day far in the future.
        Warning w("XXYYZZ:::::");
        EXPECT_EQ(w.p.run(backup_warning_main), 0);
        EXPECT_EQ(w.p.keyboard.keys_read(), 0);
    }
}

// The count stands right-aligned in four columns before DIAS: "   3" in the earlier test, " 722"
// here. The blank pushed as the key shows that ENTER isn't the only one that closes the warning.
TEST(BackupWarning, ManyDaysStillFitTheTemplate) {
    Warning w("25010100:00");
    w.p.keyboard.push(Key::character(' '));
    w.p.run(backup_warning_main);
    // 1 January 2025 to 24 December 2026: 722 days.
    EXPECT_EQ(w.p.row(9, 65, 73), " 722 DIAS");
}

}  // namespace
}  // namespace zevra
