// The registry of this build, and the descriptor loops every table shares.
#include "registry.h"

#include "registry/names.h"

namespace tdump {

const Registry& Registry::get() {
    // Built on the first call and constant from then on; the lambda lets the registry be filled
    // before it becomes const.
    static const Registry r = [] {
        Registry x;
        register_pat(x);
        register_cat(x);
        register_pmt(x);
        register_rst(x);
        register_nit_bat(x);
        register_sdt(x);
        register_eit(x);
        register_tot(x);
        register_sis(x);
        register_atsc(x);
        return x;
    }();
    return r;
}

// The id is the array index and is not checked, so it must be below kFamilies; adding the same id
// again replaces the earlier entry.
void Registry::add(const TableFamily& f) { families_[f.id] = f; }

// Slots are tried in Fam order, so the lowest one wins if two accept a table_id. A null accepts
// marks a slot that was never registered.
const TableFamily* Registry::family_for(uint8_t table_id) const {
    for (const auto& f : families_)
        if (f.accepts && f.accepts(table_id)) return &f;
    return nullptr;
}

const char* family_label(Fam f) {
    // Indexed by Fam, so the order must follow the enum: kBat is 6 and picks "BAT". A family added
    // without a label here would yield a null pointer.
    static const char* const labels[kFamilies] = {"PAT", "CAT", "PMT", "RST", "NIT", "SDT", "BAT", "EIT",
                                                   "TDT/TOT", "splice info", "MGT", "VCT", "STT", "ATSC EIT", "ETT"};
    return f < kFamilies ? labels[f] : "?";
}

std::vector<std::string> Registry::table_names() const {
    std::vector<std::string> v;
    for (const auto& f : families_) {
        if (!f.accepts) continue;
        for (std::string& n : split_names(f.names)) v.push_back(std::move(n));
    }
    return v;
}

void describe_descriptors(Obj& o, const char* key, tabrix_descriptor_t* first, uint8_t ctx) {
    Arr list = o.arr(key);
    for (tabrix_descriptor_t* d = first; d; d = d->p_next) {
        Obj e = list.obj();
        e.node().style = Style::Descriptor;
        // The lookup takes the context as well as the tag, since one tag can mean different
        // descriptors in different systems.
        const Descriptor* p = descriptor(d->i_tag, ctx);
        e.hex("tag", d->i_tag, 2).plain("name", descriptor_name(d->i_tag, ctx)).u("length", d->i_length);
        if (d->i_length && d->p_data)
            e.bytes("raw", d->p_data, d->i_length);
        else
            e.bytes("raw", nullptr, 0);
        Obj dec = e.obj("decoded");
        // describe() may have added fields before refusing, so they are dropped and "decoded"
        // becomes null; the raw bytes above remain.
        if (!p || !p->describe || !p->describe(d, dec)) {
            dec.node().kind = Kind::Null;
            dec.node().kids.clear();
        }
    }
}

}  // namespace tdump
