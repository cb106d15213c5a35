/*
 * Builds or updates an installation in a fixed order: directories and a write probe, refusal of
 * existing data files, checks of the values, copying of the programs, and last the settings file
 * and the two records. The first failure ends run_setup with its message, and what earlier steps
 * made stays in place. The check functions share one convention, an empty text for an accepted
 * value, so callers can use them ahead of run_setup, which applies them again. The record builders
 * do no checking of their own and rely on values that passed.
 */
#include "setup/installation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/fd_io.h"
#include "platform/key_hash.h"
#include "records/parameter_record.h"
#include "records/record_codec.h"

namespace zevra::install {

namespace fs = std::filesystem;

namespace {

// The names looked for in programs_from. One that is not there is skipped by run_setup, so a
// partial build can be installed.
const char* const PROGRAMS[] = {"MNUZVR", "TOLZVR", "PWDZVR", "PWXZVR", "INIZVR", "PLUZVR", "WTRZVR",
                                "ANUZVR", "DRPZVR", "DLGZVR", "YRIZVR", "YRCZVR", "SETZVR", "KEYZVR",
                                "OPSZVR", "ACCZVR", "BKWZVR", "NMSZVR", "LSTZVR", "BOXUP",  "UNBOX"};

// Taken from the record layout, so the check and the field written cannot drift apart.
constexpr std::size_t COMPANY_WIDTH = parameter_fields::company_name.width;

bool write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// For the files that hold keys or their hashes: closed to others (and `mode` at most) whatever
// the umask, before a byte of them is written.
bool write_private_file(const fs::path& path, const std::string& bytes, mode_t mode) {
    // The mode given to open counts only when the file is created; a file replaced with --force
    // keeps its old mode until the fchmod below.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // The umask can only be read by setting it, so the second call puts the process's value back
    // at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // Mode 0660 under umask 022 becomes 0640. The mode is set before the write, and if that fails
    // nothing is written.
    bool ok = ::fchmod(fd, mode & ~mask) == 0 && write_all(fd, bytes.data(), bytes.size());
    // The close comes first in the condition so that the descriptor is released even after a
    // failed write; an error reported by close counts as a failure too.
    return ::close(fd) == 0 && ok;
}

// Whatever the umask, no directory made here, the missing parents included, lets others put
// files in it or take them away; one that was there already is left as it is.
bool make_directory(const fs::path& dir, std::error_code& ec) {
    // Grows one component at a time: for /srv/zevra it is /, then /srv, then /srv/zevra. That way
    // each parent made here gets its permissions adjusted, which a single create_directories call
    // would not do.
    fs::path step;
    for (const fs::path& part : dir) {
        step /= part;
        if (fs::exists(step, ec)) continue;
        // create_directory also returns false, with no error set, when the directory has appeared
        // in the meantime; only a real error ends the walk.
        if (!fs::create_directory(step, ec) && ec) return false;
        // Under umask 000 a new directory has mode 0777 and becomes 0775; under 022 it is 0755 and
        // stays so.
        fs::permissions(step, fs::perms::others_write, fs::perm_options::remove, ec);
        if (ec) return false;
    }
    return true;
}

}  // namespace

std::vector<fs::path> data_files(const fs::path& root) {
    // Must name the same files that run_setup writes at its end: one left out here would be
    // replaced without --force.
    return {root / "zevra.conf", root / "TOLZVR" / COLOUR_FILE, root / "TOLZVR" / PARAMETER_FILE};
}

std::string check_key(const std::string& key, std::size_t min_len, std::size_t max_len) {
    // Lengths are counted in bytes and tested before the characters, so an accented letter in
    // UTF-8 counts as two and may be refused for its length first.
    if (key.size() < min_len || key.size() > max_len) {
        if (min_len == max_len) return "debe tener exactamente " + std::to_string(min_len) + " caracteres";
        return "debe tener de " + std::to_string(min_len) + " a " + std::to_string(max_len) + " caracteres";
    }
    // Read as unsigned, the bytes of a UTF-8 letter are above 126 and are refused; as signed
    // values they would be negative. The blank, 32, is accepted.
    for (unsigned char c : key)
        if (c < 32 || c > 126) return "sólo admite letras, cifras y signos visibles";
    return {};
}

std::string check_company(const std::string& name) {
    std::string refused;
    // The width is measured after conversion because the field holds CP437, one byte a character:
    // an Ñ takes two bytes in UTF-8 but one in the record.
    std::string cp437 = utf8_to_cp437(name, &refused);
    if (!refused.empty())
        return "el nombre de la empresa tiene caracteres que no existen en el juego de caracteres "
               "del sistema (CP437): " + refused;
    if (cp437.size() > COMPANY_WIDTH)
        return "el nombre de la empresa tiene " + std::to_string(cp437.size()) + " caracteres; caben " +
               std::to_string(COMPANY_WIDTH);
    return {};
}

std::string check_printer(const std::string& destination) {
    // Something must follow the prefix: "file:" alone is refused. Only the form is checked, not
    // whether the path or the command exists.
    for (const char* form : {"file:", "device:", "command:"})
        if (destination.rfind(form, 0) == 0 && destination.size() > std::strlen(form)) return {};
    return "impresor \"" + destination +
           "\" desconocido; las formas son file:RUTA (se añade al archivo), device:RUTA (por "
           "ejemplo device:/dev/usb/lp0) y command:ORDEN (por ejemplo command:lp -o raw)";
}

std::string check_statistics_year(int year) {
    // The header widens two-digit years with the pivot 80.
    if (year < 1980 || year > 2079) return "el año de la estadística debe estar entre 1980 y 2079";
    return {};
}

std::string default_colour_record() {
    // pair 1: the title band (its background), pair 2: labels, pair 3: values and entry boxes,
    // pair 4: unused, pair 5: prompt lines, pair 6: unused.
    std::string r = "1501" "1401" "1500" "0700" "1404" "0700";
    // Four characters a pair, in pair order, make 24; blanks fill the record to its fixed length.
    r.resize(COLOUR_RECORD_LENGTH, ' ');
    return r;
}

// Both keys go into the record as plain text, which is why run_setup writes it with
// write_private_file. The company name is expected to have passed check_company.
std::string initial_parameter_record(const std::string& company, const std::string& manager_key,
                                     const std::string& access_key, int statistics_year) {
    using namespace parameter_fields;
    // Starting from blanks leaves each field that is not set below blank rather than zero.
    std::string r(PARAMETER_RECORD_LENGTH, ' ');
    // Places a value by the field's position and width. The two key fields are named with their
    // namespace below because the parameters of the same names hide them.
    auto set = [&](FieldPos f, const std::string& v) { put_text(r, f.pos, f.width, v); };
    set(close_print_waiter_sales, "1");
    set(close_print_plu_sales, "1");
    set(max_plus_per_class, "0050");
    set(page_break_per_class, "1");
    set(class_vector, "AAAAABBB");
    set(hard_disk_drive, "C");
    set(company_name, utf8_to_cp437(company));
    set(parameter_fields::manager_key, manager_key);
    set(parameter_fields::access_key, access_key);
    // Two digits are needed to fill the date: 2005 gives "5", padded to "01Ene05".
    std::string yy = std::to_string(statistics_year % 100);
    set(statistics_date, "01Ene" + std::string(2 - yy.size(), '0') + yy);
    set(vat_percent, "16.00");
    set(vat_in_plu_prices, "0");
    set(reserved_flag, "0");
    return r;
}

std::string run_setup(const SetupOptions& o) {
    // sodium_init returns 1 when the library is already initialised, so only a negative value is a
    // failure.
    if (sodium_init() < 0) return "no se pudo iniciar libsodium";
    std::error_code ec;
    if (o.root.empty()) return "falta el directorio de la instalación";
    make_directory(o.root, ec);
    // The directory test catches a root that names an existing plain file, which make_directory
    // passes over as already there.
    if (ec || !fs::is_directory(o.root))
        return "no se puede crear el directorio " + o.root.string() + (ec ? " (" + ec.message() + ")" : "");
    for (const char* dir : {"TOLZVR", "POS", "ORDERS", "DDRIVE"}) {
        if (!make_directory(o.root / dir, ec)) return "no se puede crear " + (o.root / dir).string() + " (" + ec.message() + ")";
    }
    {
        // A root we cannot write into is reported now, not half-way through.
        fs::path probe = o.root / "TOLZVR" / ".zevra-setup-probe";
        if (!write_file(probe, "x")) return "no se puede escribir en " + (o.root / "TOLZVR").string();
        fs::remove(probe, ec);
    }

    // With programs_only the keys may be empty and existing data files are no obstacle, since the
    // run returns before any of them is written.
    if (!o.programs_only) {
        if (!o.force) {
            // All the existing files are gathered so that one message names them all.
            std::string existing;
            for (auto& f : data_files(o.root))
                if (fs::exists(f)) existing += "\n  " + f.string();
            if (!existing.empty())
                return "la instalación ya tiene archivos de datos (use --force para reemplazarlos):" + existing;
        }
        // The bounds are inclusive and match the prompts of zevra-setup; they are tested again
        // here for callers that did not ask through it. The keys are held by reference, so no
        // further copies are made.
        struct { const std::string& key; std::size_t lo, hi; const char* name; } checks[] = {
            {o.access_key, 1, 5, "la clave de acceso"},
            {o.manager_key, 1, 5, "la clave del gerente"},
            {o.operations_key, 6, 6, "la clave de operaciones"},
            {o.accumulation_key, 7, 7, "la clave de acumulación"},
        };
        for (auto& c : checks)
            if (auto why = check_key(c.key, c.lo, c.hi); !why.empty()) return std::string(c.name) + " " + why;
        if (auto why = check_company(o.company); !why.empty()) return why;
        if (!o.printer.empty())
            if (auto why = check_printer(o.printer); !why.empty()) return why;
        // Year 0 means the current one, so there is nothing to check.
        if (o.statistics_year != 0)
            if (auto why = check_statistics_year(o.statistics_year); !why.empty()) return why;
    }

    if (!o.programs_from.empty()) {
        int copied = 0;
        for (const char* p : PROGRAMS) {
            fs::path src = o.programs_from / p;
            if (!fs::exists(src)) continue;
            fs::path dst = o.root / "TOLZVR" / p;
            // The copy is made under a temporary name in the same directory and then renamed over
            // the program. A failed copy leaves the installed program whole, and one that is
            // running can be replaced, which writing into its file would not allow.
            fs::path tmp = dst;
            tmp += ".new";
            fs::copy_file(src, tmp, fs::copy_options::overwrite_existing, ec);
            // The rename runs only after a good copy, so the single test below covers both steps.
            if (!ec) fs::rename(tmp, dst, ec);
            if (ec) return "no se puede copiar " + src.string() + " (" + ec.message() + ")";
            ++copied;
        }
        // No known name found points to a wrong directory, so this is an error rather than an
        // empty success.
        if (copied == 0) return "no hay programas en " + o.programs_from.string();
    }
    if (o.programs_only) return {};

    // Both hashes are computed before any data file is touched; an empty one means failure and
    // must not reach zevra.conf.
    std::string ops = hash_key(o.operations_key), acc = hash_key(o.accumulation_key);
    if (ops.empty() || acc.empty()) return "no se pudo calcular el resumen de las claves";
    // Directories relative to the root, so that a moved or copied installation keeps its
    // backups and POS programs where it lands.
    std::string conf =
        "# ZEVRA: ajustes de la instalación\n"
        "# printer = file:RUTA | device:RUTA | command:ORDEN (por omisión IMPRESOR.PRN)\n"
        "# Las rutas relativas parten del directorio de este archivo.\n" +
        (o.printer.empty() ? std::string() : "printer = " + o.printer + "\n") +
        "path = POS\n"
        "drive.D = DDRIVE\n" +
        "operations_key_hash = " + ops + "\n" +
        "accumulation_key_hash = " + acc + "\n";
    if (!write_private_file(o.root / "zevra.conf", conf, 0600)) return "no se puede escribir zevra.conf";
    // This record holds only colours, so the ordinary umask decides its permissions.
    if (!write_file(o.root / "TOLZVR" / COLOUR_FILE, default_colour_record()))
        return "no se puede escribir COLORS.ZVR";
    // Every program reads and writes it, as the installation's group allows.
    if (!write_private_file(o.root / "TOLZVR" / PARAMETER_FILE,
                            initial_parameter_record(o.company, o.manager_key, o.access_key,
                                                     o.statistics_year ? o.statistics_year
                                                                       : SystemClock().now().year),
                            0660))
        return "no se puede escribir PRMPLU.QUE";
    return {};
}

}  // namespace zevra::install
