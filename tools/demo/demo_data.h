#pragma once
// A demo installation's data: at least half a year of plausible statistics up to a given day,
// order files, item file and day archives, a removal log and the last-backup control files.
// The same seed and day give the same bytes.
#include <filesystem>
#include <string>

#include "platform/clock.h"

namespace zevra::demo {

struct DemoOptions {
    std::filesystem::path root;  // installation root; files go to ROOT/TOLZVR and ROOT/ORDERS
    // Today: its day is the last with sales (the business day), unless the year is too young
    // for a demo's statistics, when the previous year is shown whole. No file holds a later date.
    DateTime today{2026, 12, 24, 22, 0, 0};
    unsigned seed = 1997;
    int plus = 320;     // PLU records in use, at most PLU_SLOTS
    int waiters = 40;   // waiter records in use, at most WAITER_SLOTS
    int items = 0;      // records of the POS item file; 0: the PLUs' own items only
    int backup_days_ago = 4;
};

constexpr int MAX_DEMO_ITEMS = 20000;

// The number of item-file records the PLUs themselves take (their items and the group records
// between them); a larger `items` is filled up with items the statistics do not hold.
int items_for_plus(int plus);

// Returns an empty text on success, or the message of the failure.
std::string generate(const DemoOptions& options);

}  // namespace zevra::demo
