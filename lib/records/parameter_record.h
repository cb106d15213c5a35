#pragma once
// Record 1 of PRMPLU.QUE (128 bytes, all text) and record 1 of COLORS.ZVR (40 characters).
// Positions are the 1-based byte numbers of the layout; a writer sets only its own fields and
// the rest of the record keeps the bytes read.
namespace zevra {

constexpr const char* PARAMETER_FILE = "PRMPLU.QUE";
constexpr int PARAMETER_RECORD_LENGTH = 128;
constexpr const char* COLOUR_FILE = "COLORS.ZVR";
constexpr int COLOUR_RECORD_LENGTH = 40;

struct FieldPos {
    int pos;
    int width;
};

namespace parameter_fields {
constexpr FieldPos close_print_waiter_sales{1, 1};
constexpr FieldPos close_print_plu_sales{2, 1};
constexpr FieldPos max_plus_per_class{3, 4};
constexpr FieldPos page_break_per_class{7, 1};
constexpr FieldPos class_vector{8, 8};
constexpr FieldPos hard_disk_drive{16, 1};
constexpr FieldPos company_name{17, 35};
constexpr FieldPos manager_key{52, 5};
constexpr FieldPos access_key{57, 5};
constexpr FieldPos statistics_date{62, 7};
constexpr FieldPos vat_percent{69, 5};
constexpr FieldPos vat_in_plu_prices{74, 1};
constexpr FieldPos reserved_flag{75, 1};
constexpr FieldPos filler{76, 53};
}  // namespace parameter_fields

// COLORS.ZVR holds six pairs of four characters: pair n (1 to 6) is a two-digit foreground at
// characters 4n - 3 and 4n - 2 and a two-digit background at 4n - 1 and 4n, each read with the
// text-to-number rule.
namespace colour_fields {
constexpr FieldPos colour_text{1, 40};
constexpr int PAIRS = 6;
constexpr FieldPos pair_foreground(int n) { return {4 * n - 3, 2}; }
constexpr FieldPos pair_background(int n) { return {4 * n - 1, 2}; }
}  // namespace colour_fields

}  // namespace zevra
