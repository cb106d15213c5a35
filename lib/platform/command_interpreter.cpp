/*
 * Runs one command line already split into words: COPY, DEL and EDIT are handled here, and any
 * other first word is started as a program. File names of the built-in commands are resolved
 * through the paths object, whose exceptions are turned into a message and status 1 at the single
 * entry point. Every branch reports its own failure and returns a status, so the caller needs no
 * error handling for these cases.
 */
#include "platform/command_interpreter.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/command_words.h"
#include "platform/fd_io.h"
#include "platform/process_spawn.h"
#include "platform/runtime_error.h"

namespace zevra {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// accented bytes can be where char is signed.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Flushes at once, so the text is out before any program started later writes to the same
// terminal.
void say(std::FILE* stream, const std::string& text) {
    std::fputs(text.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// The command interpreter's own wording for the common failures.
std::string reason(int e) {
    switch (e) {
    case ENOENT: return "No se encuentra el archivo";
    case ENOTDIR: return "No se encuentra la ruta de acceso";
    case EACCES: case EPERM: return "Acceso denegado";
    case EBUSY: case ETXTBSY: return "El archivo está en uso";
    case ENOSPC: case EDQUOT: case EFBIG: return "Espacio insuficiente en disco";
    case EROFS: return "Disco protegido contra escritura";
    case EISDIR: return "Es un directorio";
    case ENAMETOOLONG: return "Nombre de archivo demasiado largo";
    case EIO: return "Error de lectura o escritura en la unidad";
    default: return std::strerror(e);
    }
}

// Copies the bytes in place, as the old COPY did (a program holding the destination open sees
// the new bytes), and keeps the source's date. Returns 0 or the errno of the failure; a
// file left half written is removed, so no truncated file looks like a good copy (a device
// given as the destination is never removed).
int copy_bytes(const fs::path& from, const fs::path& to) {
    // The source is opened before the destination is created, so a source that cannot be read
    // leaves an existing destination untouched.
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        int e = errno;
        ::close(in);
        return e;
    }
    // O_TRUNC empties an existing destination here, so the caller must already have ruled out that
    // both names are the same file.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (out < 0) {
        int e = errno;
        ::close(in);
        return e;
    }
    int failure = 0;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            // A signal that arrives before any byte is read is no failure; the read is repeated.
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        if (n == 0) break;
        if (!write_all(out, buffer, static_cast<std::size_t>(n))) {
            failure = errno;
            break;
        }
    }
    if (!failure) {
        // Set after the last write, since a later write would move the modification time again.
        // The result is ignored: a copy whose date cannot be set still counts as a good copy.
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    struct stat written {};
    // Asked of the open descriptor, so it describes what was really written to, and it must come
    // before the close.
    bool regular = ::fstat(out, &written) == 0 && S_ISREG(written.st_mode);
    // Some file systems report a failed write only at close. An earlier failure is kept, as it is
    // the first cause.
    if (::close(out) != 0 && !failure) failure = errno;
    ::close(in);
    if (failure && regular) ::unlink(to.c_str());
    return failure;
}

bool on_search_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    for (const auto& dir : split_dir_list(path, ":"))
        if (is_executable_file(fs::path(dir) / program)) return true;
    return false;
}

// The installation's own choice first, then the user's; an operator who set nothing gets nano,
// which shows its keys on the screen, where it is installed, and vi only where nothing else is.
std::vector<std::string> editor_words(const Settings& settings) {
    // The setting may carry options: "nano -w" gives two words, and the file names are added after
    // them. A setting of blanks alone gives no words and falls through to the next choice.
    if (auto words = split_command_words(settings.editor); !words.empty()) return words;
    for (const char* var : {"VISUAL", "EDITOR"}) {
        if (const char* v = std::getenv(var); v && *v) {
            auto words = split_command_words(v);
            if (!words.empty()) return words;
        }
    }
    if (on_search_path("nano")) return {"nano"};
    return {"vi"};
}

}  // namespace

CommandInterpreter::CommandInterpreter(const Paths& paths, const Settings& settings, ProgramLookup find_program)
    : paths_(paths), settings_(settings), find_program_(std::move(find_program)) {}

// The one place where RuntimeError is caught; the command methods below let it pass, so a refused
// name ends the whole command, even a DEL with names still to go.
int CommandInterpreter::run(const std::vector<std::string>& words) {
    try {
        return run_words(words);
    } catch (const RuntimeError& e) {
        // A name that Paths refuses: the interpreter says so and the caller goes on.
        if (e.number() == errors::DEVICE_UNAVAILABLE)
            say(stderr, "Especificación de unidad no válida: " + e.detail());
        else if (e.number() == errors::BAD_FILE_NAME)
            say(stderr, "Nombre de archivo no válido");
        else
            say(stderr, e.what());
        return 1;
    }
}

int CommandInterpreter::run_words(const std::vector<std::string>& words) {
    // Needs at least one word. Only this copy is put in capitals, so "copy" and "Copy" both match
    // while the arguments and a program's name stay as typed.
    std::string command = upper(words[0]);
    std::vector<std::string> args(words.begin() + 1, words.end());
    if (command == "COPY") return copy_command(args);
    if (command == "DEL" || command == "ERASE") return del_command(args);
    if (command == "EDIT") return edit_command(args);
    return program_command(words);
}

int CommandInterpreter::copy_command(const std::vector<std::string>& args) {
    if (args.empty()) {
        say(stderr, "Falta un parámetro necesario");
        return 1;
    }
    if (args.size() > 2) {
        say(stderr, "Demasiados parámetros - " + args[2]);
        return 1;
    }
    fs::path source = paths_.resolve(args[0]);
    std::error_code ec;
    // The overload with an error code gives false for a missing file instead of throwing;
    // directories and devices are refused here too.
    if (!fs::is_regular_file(source, ec)) {
        say(stderr, "No se encuentra el archivo: " + args[0]);
        return 1;
    }
    // With one argument the copy goes to the current directory under the source's own name.
    fs::path target = args.size() == 2 ? paths_.resolve(args[1]) : fs::current_path(ec);
    const std::string& target_name = args.size() == 2 ? args[1] : ".";
    // A directory as destination means a file inside it; the look-up that ignores case is there so
    // that an existing file whose name differs only in capitals can be matched.
    if (fs::is_directory(target, ec)) target = find_case_insensitive(target, source.filename().string());
    // Also catches two names of one file, such as a hard link, which comparing the paths would
    // miss. A target that does not exist yet gives false, and the copy goes on.
    if (fs::equivalent(source, target, ec)) {
        say(stderr, "El archivo no puede copiarse sobre sí mismo");
        return 1;
    }
    // The source was found just above, so a missing file or path at this point is taken to be the
    // destination's directory.
    if (int e = copy_bytes(source, target)) {
        if (e == ENOENT || e == ENOTDIR)
            say(stderr, "No se encuentra la ruta de acceso: " + target_name);
        else
            say(stderr, reason(e) + ": " + target_name);
        say(stdout, "        0 archivo(s) copiado(s)");
        return 1;
    }
    say(stdout, "        1 archivo(s) copiado(s)");
    return 0;
}

int CommandInterpreter::del_command(const std::vector<std::string>& args) {
    if (args.empty()) {
        say(stderr, "Falta un parámetro necesario");
        return 1;
    }
    // One failed name does not stop the others: DEL A B with A missing still deletes B and returns
    // 1.
    int status = 0;
    for (const auto& name : args) {
        fs::path p = paths_.resolve(name);
        struct stat st {};
        // lstat looks at a link itself, so a link whose target is gone can still be deleted, and a
        // link to a directory is removed as a link.
        if (::lstat(p.c_str(), &st) != 0) {
            say(stderr, "No se encuentra el archivo: " + name);
            status = 1;
        } else if (S_ISDIR(st.st_mode)) {
            say(stderr, "Acceso denegado: " + name);
            status = 1;
        } else if (::unlink(p.c_str()) != 0) {
            say(stderr, reason(errno) + ": " + name);
            status = 1;
        }
    }
    return status;
}

int CommandInterpreter::edit_command(const std::vector<std::string>& args) {
    std::vector<std::string> argv = editor_words(settings_);
    // Names are resolved before the editor starts, so a refused name leaves nothing running.
    for (const auto& name : args) argv.push_back(paths_.resolve(name).string());
    SpawnOptions options;
    options.search_path = true;
    // Declared before the start and destroyed only after wait_process has returned, so it covers
    // the child's whole run.
    InteractiveSignalsIgnored signals;
    pid_t pid = 0;
    if (int e = spawn_process(argv[0], argv, options, pid)) {
        say(stderr, "No se puede iniciar el editor " + argv[0] + ": " + reason(e));
        return 127;
    }
    return wait_process(pid);
}

// Unlike EDIT, the arguments are handed over exactly as typed; only the program word is replaced
// by the path found for it.
int CommandInterpreter::program_command(const std::vector<std::string>& words) {
    auto path = find_program_(words[0]);
    if (!path) {
        say(stderr, "Comando o nombre de archivo incorrecto: " + words[0]);
        return 127;
    }
    std::vector<std::string> argv = words;
    argv[0] = path->string();
    InteractiveSignalsIgnored signals;
    pid_t pid = 0;
    if (int e = spawn_process(argv[0], argv, SpawnOptions{}, pid)) {
        say(stderr, "No se puede ejecutar " + words[0] + ": " + reason(e));
        // As in a shell, 126 means found but not startable, and 127 above means not found.
        return 126;
    }
    return wait_process(pid);
}

}  // namespace zevra
