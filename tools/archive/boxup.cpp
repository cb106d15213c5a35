// BOXUP NAME FILE...: packs the files that exist into NAME.ZIP, under their plain names, and
// says which ones were not there. The archive of last week is replaced only once the new one is
// complete, so a failure never leaves a broken backup where a good one was.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zip.h>

#include "archive_names.h"
#include "platform/runtime_error.h"

namespace fs = std::filesystem;
using namespace zevra;
using namespace zevra::archive;

namespace {

struct Member {
    std::string name;  // as stored: the plain name the caller wrote
    fs::path file;
};

std::string zip_message(zip_t* za) { return zip_error_strerror(zip_get_error(za)); }

int pack(const fs::path& archive, const std::string& archive_name, const std::vector<Member>& members) {
    // Hidden, beside the final file, so the rename never crosses file systems.
    std::string hidden = ".";
    hidden += archive.filename().string();
    hidden += ".XXXXXX";
    std::string temp = (archive.parent_path() / hidden).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        complain("No se puede crear " + archive_name + ": " + std::strerror(errno));
        return 1;
    }
    ::close(fd);

    int error = 0;
    zip_t* za = zip_open(temp.c_str(), ZIP_TRUNCATE, &error);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        complain("No se puede crear " + archive_name + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        ::unlink(temp.c_str());
        return 1;
    }
    for (const auto& m : members) {
        zip_source_t* src = zip_source_file(za, m.file.c_str(), 0, -1);
        if (!src || zip_file_add(za, m.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW) < 0) {
            complain("No se puede agregar " + m.name + ": " + zip_message(za));
            if (src) zip_source_free(src);
            zip_discard(za);
            ::unlink(temp.c_str());
            return 1;
        }
    }
    // The files are read here, at the close.
    if (zip_close(za) != 0) {
        complain("No se puede escribir " + archive_name + ": " + zip_message(za));
        zip_discard(za);
        ::unlink(temp.c_str());
        return 1;
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp.c_str(), 0666 & ~mask);
    if (::rename(temp.c_str(), archive.c_str()) != 0) {
        complain("No se puede reemplazar " + archive_name + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        complain("Uso: BOXUP NOMBRE ARCHIVO...");
        return 2;
    }
    auto paths = installation_paths("BOXUP");
    if (!paths) return 2;
    try {
        std::string archive_name = with_zip_extension(argv[1]);
        fs::path archive = paths->resolve(archive_name);

        std::vector<Member> members;
        for (int i = 2; i < argc; ++i) {
            std::string name = argv[i];
            fs::path file = paths->resolve(name);
            std::error_code ec;
            if (fs::is_regular_file(file, ec) && !plain_name(name).empty()) {
                members.push_back({plain_name(name), file});
            } else {
                complain("No existe: " + name);
            }
        }
        if (members.empty()) {
            complain("Ningún archivo que agregar: " + archive_name + " no se modificó");
            return 1;
        }
        if (int status = pack(archive, archive_name, members)) return status;
        say(archive_name + ": " + std::to_string(members.size()) + " archivo(s) agregado(s)");
        return 0;
    } catch (const RuntimeError& e) {
        complain("BOXUP: nombre no válido (" + e.detail() + ")");
        return 2;
    }
}
