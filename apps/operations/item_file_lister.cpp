#include "operations/item_file_lister.h"

#include "operations/pos_item_file.h"
#include "records/record_file.h"

namespace zevra {

void item_file_lister_main(ProgramContext& ctx) {
    RecordFile items(ctx);
    items.open(POS_ITEM_FILE, POS_ITEM_RECORD_LENGTH);
    TextScreen& screen = ctx.screen();
    // Started from a prompt on the bottom row, where a line end never scrolls: the region's
    // last row is taken after making room, as a console would, so the items go on scrolling.
    if (screen.cursor_row() > screen.scroll_bottom()) {
        screen.locate(screen.scroll_bottom(), 1);
        screen.line_end();
    }
    for (std::int64_t n = 1;; ++n) {
        items.read(n);
        if (items.at_end()) break;
        auto item = PosItemRecord::decode(items.buffer());
        if (!item.is_plu_item()) continue;
        screen.write("PLU:" + item.plu_code + " NLAR:" + item.long_name + " NCOR:" + item.short_name);
        screen.line_end();
        if (ctx.keyboard().wait() == Key::character('C')) break;
    }
    ctx.close_all_files();
}

}  // namespace zevra
