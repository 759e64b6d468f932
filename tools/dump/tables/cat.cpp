// CAT: the conditional access descriptors of the transport stream.
#include "family.h"

#if __has_include(<tabrix/tables/cat.h>)
#include <tabrix/tables/cat.h>

namespace tdump {

namespace {

// The CAT has no table id extension, so -1 goes to table_node in its place and the key uses 0. The
// table is freed only after its descriptors have been written and the node delivered.
void on_cat(void* data, tabrix_cat_t* cat) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "CAT", 0x01, -1, cat->i_version, cat->b_current_next);
    Obj o(n);
    describe_descriptors(o, "descriptors", cat->p_first_descriptor, kMpeg);
    s.dumper->deliver(s, {kCat, 0x01, 0}, std::move(n));
    tabrix_cat_delete(cat);
}

bool attach(tabrix_t* h, Slot* s, uint16_t) { return tabrix_cat_attach(h, &on_cat, s); }

}  // namespace

void register_cat(Registry& r) {
    TableFamily f{kCat, "cat", [](uint8_t t) { return t == 0x01; }, true, false, false};
    f.attach = &attach;
    f.detach = &tabrix_cat_detach;
    f.gather = &tabrix_cat_sections_gather;
    r.add(f);
}

}  // namespace tdump

#else
// Without the library header registration does nothing, so callers need no condition of their own.
void tdump::register_cat(Registry&) {}
#endif
