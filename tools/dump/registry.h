// What the dumper knows how to decode: one entry per table family, and the
// descriptor loops every table shares (each descriptor as the registry,
// registry/descriptors.h, describes it).
//
// A table family tells how to attach its decoder (to a handle of its own, or
// as a subtable decoder under a demultiplexer) and turns each delivered
// table into a Node. Families are registered by the files under tables/,
// each only when the library it is built with has that table, so that adding
// one is a file of its own and one line in registry.cpp.
#pragma once

#include <tabrix/demux.h>
#include <tabrix/descriptor.h>

#include <cstdint>
#include <string>
#include <vector>

#include "registry/descriptors.h"
#include "registry/node.h"

namespace tdump {

using namespace tabrix::registry;

struct Slot;

enum Fam : uint8_t {
    kPat, kCat, kPmt, kRst,                 // attached to a handle of their own
    kNit, kSdt, kBat, kEit, kTot, kSis,     // subtables of a demultiplexer
    kMgt, kVct, kStt, kAtscEit, kEtt,       // ATSC subtables
    kFamilies
};
using FamMask = uint32_t;
constexpr FamMask fam_bit(Fam f) { return FamMask(1) << f; }

struct TableFamily {
    Fam id;
    const char* names;               // lower-case table names it delivers, comma-separated
    bool (*accepts)(uint8_t table_id);
    bool direct;                     // a decoder of its own on a handle (else a subtable decoder)
    bool short_key;                  // subtable decoder keyed (table_id, 0) whatever the extension
    bool unversioned;                // its sections keep one version whatever they carry
    // Direct families.
    bool (*attach)(tabrix_t*, Slot*, uint16_t program) = nullptr;
    void (*detach)(tabrix_t*) = nullptr;
    void (*gather)(tabrix_t*, tabrix_psi_section_t*) = nullptr;
    // Subtable families.
    bool (*attach_sub)(tabrix_t*, uint8_t table_id, uint16_t extension, Slot*) = nullptr;
};

class Registry {
public:
    // Every family and printer of this build.
    static const Registry& get();

    void add(const TableFamily& f);

    const TableFamily* family(Fam f) const { return families_[f].accepts ? &families_[f] : nullptr; }
    const TableFamily* family_for(uint8_t table_id) const;
    // Lower-case names of the tables this build decodes.
    std::vector<std::string> table_names() const;

private:
    TableFamily families_[kFamilies] = {};
};

// A descriptor list as the list field `key` of o: each entry carries tag,
// name, length, raw bytes and the decoded form (null when there is no codec
// or it refuses the descriptor).
void describe_descriptors(Obj& o, const char* key, tabrix_descriptor_t* first, uint8_t ctx);

// The family's name in the summary.
const char* family_label(Fam f);

// Registration functions, one per file (empty when the library lacks it).
void register_pat(Registry&);
void register_cat(Registry&);
void register_pmt(Registry&);
void register_rst(Registry&);
void register_nit_bat(Registry&);
void register_sdt(Registry&);
void register_eit(Registry&);
void register_tot(Registry&);
void register_sis(Registry&);
void register_atsc(Registry&);

}  // namespace tdump
