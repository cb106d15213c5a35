#pragma once
// Laying out an installation root: the directories, the settings file with the program keys as
// password hashes, and the two configuration records the programs read at their start.
#include <filesystem>
#include <string>
#include <vector>

namespace zevra::install {

struct SetupOptions {
    std::filesystem::path root;
    std::filesystem::path programs_from;  // the built programs (TOLZVR/ of a build or install)
    std::string company = "RESTAURANTE DEMOSTRACION";
    std::string access_key;        // 1-5 characters, stored blank-padded in PRMPLU.QUE
    std::string manager_key;       // 1-5 characters
    std::string operations_key;    // exactly 6 characters, stored as a hash
    std::string accumulation_key;  // exactly 7 characters, stored as a hash
    std::string printer;           // empty: IMPRESOR.PRN in the program directory
    int statistics_year = 0;       // the year of the statistics date; 0: this year
    bool force = false;            // overwrite existing data files
    bool programs_only = false;    // only (re)install the programs
};

// The data files setup writes; an existing one is refused unless forced.
std::vector<std::filesystem::path> data_files(const std::filesystem::path& root);

// Empty when the key is acceptable, otherwise why not.
std::string check_key(const std::string& key, std::size_t min_len, std::size_t max_len);
// Empty when the company name (UTF-8) fits its field of the parameter record, otherwise why
// not, naming what does not fit: its length, the characters without a CP437 code.
std::string check_company(const std::string& name);
// Empty for a printer destination of one of the forms the programs know, otherwise why not.
std::string check_printer(const std::string& destination);
// Empty for a year the two-digit statistics date can hold, otherwise why not.
std::string check_statistics_year(int year);

// Performs the setup; returns an empty text on success or the message of the failure.
std::string run_setup(const SetupOptions& options);

// COLORS.ZVR record 1 with a readable palette for the six pairs.
std::string default_colour_record();
// PRMPLU.QUE record 1 with the initial parameters; the statistics date is 1 January of the
// year ("01Ene27" for 2027).
std::string initial_parameter_record(const std::string& company, const std::string& manager_key,
                                     const std::string& access_key, int statistics_year);

}  // namespace zevra::install
