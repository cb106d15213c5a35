/*
 * Checks how "key = value" text becomes a Settings value, how a bad line is reported, and how
 * loading combines zevra.conf with the environment. parse_settings works on text alone and uses
 * the name it is given in its messages, while load_settings looks for the file under an
 * installation root.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/settings.h"
#include "support/fakes.h"

namespace zevra {
namespace {

namespace fs = std::filesystem;

TEST(Settings, GoodFiles) {
    // The hash itself contains "=" signs, so a line must be split at its first "=" and the rest
    // kept whole.
    const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2g";
    // The text mixes a byte order mark, CRLF and LF line ends, blank lines, an indented comment
    // and blanks around "=", none of which may end up in a value. The lower-case "drive.d" is
    // stored under 'D'.
    Settings s = parse_settings("\xEF\xBB\xBF# configuración de la tienda\r\n"
                                "\n"
                                "   printer   =   command:lp -o raw  \r\n"
                                "path=/opt/pos:\\POS\n"
                                "drive.d = /mnt/respaldo\n"
                                "drive.E=DATOS\n"
                                "editor = nano -w\n"
                                "\t# operations\n"
                                "operations_key_hash = " + hash + "\n"
                                "accumulation_key_hash =" + hash + "x\n"
                                "path = /otra\n",
                                "/z/zevra.conf");
    EXPECT_EQ(s.printer, "command:lp -o raw");
    EXPECT_EQ(s.path, "/otra");  // the last line of a key holds
    EXPECT_EQ(s.drives, (std::map<char, std::string>{{'D', "/mnt/respaldo"}, {'E', "DATOS"}}));
    EXPECT_EQ(s.editor, "nano -w");
    EXPECT_EQ(s.operations_key_hash, hash);
    EXPECT_EQ(s.accumulation_key_hash, hash + "x");

    Settings empty = parse_settings("", "zevra.conf");
    EXPECT_EQ(empty.printer, "");
    EXPECT_TRUE(empty.drives.empty());
}

TEST(Settings, BadLinesNameTheFileAndTheLine) {
    struct Case {
        std::string text;
        std::string message;  // part of the message
    } cases[] = {
        {"printer = x\nimpresora\n", "/z/zevra.conf, línea 2: falta \"=\""},
        {"impresora = LPT1\n", "/z/zevra.conf, línea 1: clave desconocida \"impresora\""},
        {"# a\n\n = x\n", "/z/zevra.conf, línea 3: falta el nombre"},
        {"drive.D =\n", "/z/zevra.conf, línea 1: directorio vacío para drive.D"},
        {"drive.1 = /x\n", "línea 1: clave desconocida \"drive.1\""},
        {"drive.DE = /x\n", "línea 1: clave desconocida \"drive.DE\""},
        {"Printer = x\n", "línea 1: clave desconocida \"Printer\""},
    };
    for (const auto& c : cases) {
        try {
            parse_settings(c.text, "/z/zevra.conf");
            ADD_FAILURE() << c.text;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Settings, LoadingFromTheRootWithTheEnvironmentOnTop) {
    testing::TempInstallation install;
    ::unsetenv("ZEVRA_PRINTER");
    EXPECT_EQ(load_settings(install.root()).printer, "");  // no file: all defaults

    {
        std::ofstream out(install.root() / "zevra.conf");
        // The first line is valid, yet the bad second line makes the whole load fail. The inner
        // block closes the stream, so the text is on disk before it is read.
        out << "printer = device:/dev/usb/lp0\nbad line\n";
    }
    try {
        load_settings(install.root());
        ADD_FAILURE();
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find((install.root() / "zevra.conf").string() + ", línea 2"),
                  std::string::npos) << e.what();
    }
    {
        std::ofstream out(install.root() / "zevra.conf");
        out << "printer = device:/dev/usb/lp0\n";
    }
    EXPECT_EQ(load_settings(install.root()).printer, "device:/dev/usb/lp0");
    ::setenv("ZEVRA_PRINTER", "file:/tmp/x.prn", 1);
    EXPECT_EQ(load_settings(install.root()).printer, "file:/tmp/x.prn");
    ::unsetenv("ZEVRA_PRINTER");

    // There but unreadable is not "no settings".
    fs::remove(install.root() / "zevra.conf");
    // A directory of that name exists but cannot be read as a file, even by root, whom file
    // permissions would not stop.
    fs::create_directory(install.root() / "zevra.conf");
    EXPECT_THROW(load_settings(install.root()), SettingsError);
}

}  // namespace
}  // namespace zevra
