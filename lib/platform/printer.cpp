// Placeholder until the printer destinations land: appends to a file.
#include "platform/printer.h"

#include <cstdio>

#include "platform/runtime_error.h"

namespace zevra {

namespace {
class FilePrinter : public Printer {
public:
    explicit FilePrinter(std::string path) : path_(std::move(path)) {}
    ~FilePrinter() override { if (f_) std::fclose(f_); }
    void write(std::string_view bytes) override {
        if (!f_) f_ = std::fopen(path_.c_str(), "ab");
        if (!f_) raise_error(errors::DEVICE_FAULT, path_);
        std::fwrite(bytes.data(), 1, bytes.size(), f_);
    }
    void close() override { if (f_) { std::fclose(f_); f_ = nullptr; } }
private:
    std::string path_;
    std::FILE* f_ = nullptr;
};
}  // namespace

std::unique_ptr<Printer> make_printer(const std::string& destination) {
    std::string path = destination.rfind("file:", 0) == 0 ? destination.substr(5) : destination;
    return std::make_unique<FilePrinter>(path);
}

}  // namespace zevra
