// UNBOX [-O] ARCHIVE FILE: takes one file out of ARCHIVE.ZIP into the current directory; -O
// replaces a file that is already there. Only the plain name asked for is ever written, so a
// member named "../X" or "DIR/X" in a foreign archive cannot reach outside the directory.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

#include "archive_names.h"
#include "platform/fd_io.h"
#include "platform/runtime_error.h"

namespace fs = std::filesystem;
using namespace zevra;
using namespace zevra::archive;

namespace {

// The largest member taken out. The day's POS files are a few megabytes at most; an archive
// that unpacks to more is not one of ours and would fill the disk.
constexpr zip_uint64_t MAX_MEMBER_BYTES = 64ull * 1024 * 1024;
const char* const MAX_MEMBER_TEXT = "64 MB";

// Writes the member beside the target and renames it over the target only when every byte
// came out and its CRC matched.
int extract(zip_t* za, zip_uint64_t index, const fs::path& target, const std::string& name) {
    // Hidden, beside the final file, so the rename never crosses file systems.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string temp = (target.parent_path() / hidden).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        complain("No se puede crear " + name + ": " + std::strerror(errno));
        return 1;
    }
    auto fail = [&](const std::string& why) {
        complain("No se puede extraer " + name + ": " + why);
        ::close(fd);
        ::unlink(temp.c_str());
        return 1;
    };
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf) return fail(zip_error_strerror(zip_get_error(za)));
    std::vector<char> buffer(65536);
    zip_uint64_t written = 0;
    for (;;) {
        zip_int64_t n = zip_fread(zf, buffer.data(), buffer.size());
        if (n < 0) {
            std::string why = zip_error_strerror(zip_file_get_error(zf));
            zip_fclose(zf);
            return fail(why);
        }
        if (n == 0) break;
        // The size the archive declares was checked; its data may still say otherwise.
        written += static_cast<zip_uint64_t>(n);
        if (written > MAX_MEMBER_BYTES) {
            zip_fclose(zf);
            return fail(std::string("ocupa más de ") + MAX_MEMBER_TEXT);
        }
        if (!write_all(fd, buffer.data(), static_cast<std::size_t>(n))) {
            std::string why = std::strerror(errno);
            zip_fclose(zf);
            return fail(why);
        }
    }
    if (int e = zip_fclose(zf)) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, e);
        std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return fail(why);
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME)) {
        struct timespec times[2] = {{0, UTIME_OMIT}, {st.mtime, 0}};
        ::futimens(fd, times);
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        complain("No se puede extraer " + name + ": " + why);
        return 1;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        complain("No se puede extraer " + name + ": " + why);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool overwrite = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.size() > 1 && a[0] == '-') {
            if (same_ignoring_case(a, "-O")) {
                overwrite = true;
                continue;
            }
            complain("UNBOX: opción no válida: " + a);
            return 2;
        }
        names.push_back(a);
    }
    if (names.size() != 2) {
        complain("Uso: UNBOX [-O] ARCHIVO NOMBRE");
        return 2;
    }
    const std::string& wanted = names[1];
    if (!is_plain_name(wanted)) {
        complain("UNBOX: nombre de archivo no válido: " + wanted);
        return 2;
    }
    auto paths = installation_paths("UNBOX");
    if (!paths) return 2;
    try {
        std::string archive_name = with_zip_extension(names[0]);
        fs::path archive = paths->resolve(archive_name);
        std::error_code ec;
        if (!fs::is_regular_file(archive, ec)) {
            complain("No existe el archivo: " + archive_name);
            return 1;
        }
        int error = 0;
        zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &error);
        if (!za) {
            complain(archive_name + " no es un archivo ZIP válido");
            return 1;
        }
        zip_int64_t found = -1;
        std::string stored;  // the member's own spelling, a plain name since it matched one
        zip_int64_t count = zip_get_num_entries(za, 0);
        for (zip_int64_t i = 0; i < count && found < 0; ++i) {
            const char* member = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            if (member && same_ignoring_case(member, wanted)) {
                found = i;
                stored = member;
            }
        }
        if (found < 0) {
            complain("No existe " + wanted + " en " + archive_name);
            zip_discard(za);
            return 1;
        }
        // A file already there under another case is the one replaced, not given a twin.
        fs::path target = find_case_insensitive(fs::current_path(), stored);
        if (fs::exists(fs::symlink_status(target, ec)) && !overwrite) {
            complain("Ya existe: " + wanted + " (use -O para reemplazarlo)");
            zip_discard(za);
            return 1;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(found), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size > MAX_MEMBER_BYTES) {
            complain("No se puede extraer " + stored + ": ocupa más de " + MAX_MEMBER_TEXT);
            zip_discard(za);
            return 1;
        }
        int status = extract(za, static_cast<zip_uint64_t>(found), target, stored);
        zip_discard(za);
        if (status == 0) say("Extraído: " + stored);
        return status;
    } catch (const RuntimeError& e) {
        complain("UNBOX: nombre no válido (" + e.detail() + ")");
        return 2;
    }
}
