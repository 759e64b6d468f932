// The table families: one entry each, written with designated initializers
// over the family's own table type, and erased to a Family.
//
// To add a family: its description (a function of the table building the
// dumper's Node), its entry, and its line in kFamilies in the place the
// dumper lists it.
#include "registry/tables.h"

#include <tabrix/all.h>

#include "registry/describe.h"
#include "registry/scte35.h"
#include "registry/table_fields.h"

namespace tabrix::registry {

// Starts the node of a table that has only a dumper description, such as the ATSC ones below. The
// header goes through the same Writer calls as the tables of registry/table_fields.h, so both
// kinds of node open alike. A negative version or current_next means the table has none.
Node table_node(uint16_t pid, const char* name, uint8_t table_id, long extension, int version, int current_next) {
    Node n;
    // The Writer's constructor asks for a StreamSystem; a default one is enough here, as only
    // header fields are written and no descriptors.
    StreamSystem none;
    Writer w(n, pid, none);
    w.head(name, table_id, extension);
    // Zero is a real version number, so only a negative value counts as none, and the cast to
    // uint8_t is never reached with one.
    if (version >= 0)
        w.version(uint8_t(version));
    else
        w.null_field("version");
    // Three states in one int: negative for absent, 0 for false, and a positive value for true.
    if (current_next >= 0)
        w.current_next(current_next != 0);
    else
        w.null_field("current_next");
    return n;
}

namespace {

// The shape of callback the library's attach functions take; Erase<E>::deliver has it for E's
// table type.
template <class T>
using Callback = void (*)(void* data, T* table);

// One family over its table type T: what a Family says, typed.
template <class T>
struct Typed {
    using table_t = T;
    const char* name;
    // One name or several separated by commas, as in "tdt,tot".
    const char* tables;
    // Further names, in the same comma-separated form; empty when there are none.
    const char* aliases = "";
    // Asked by family_for() to find the family of a table_id, and handed to the Reader by
    // Erase::read().
    bool (*accepts)(uint8_t table_id);
    // Goes with how attach uses its arguments: the own_handle entries ignore table_id and
    // extension, the programs entry takes the extension as the program number, and the subtable
    // entries pass both on to the library.
    Attach attach_by;
    // Stays kNoPid for the PMT and the splice information, which have no fixed PID: pat_names()
    // and pmt_names() report theirs.
    uint16_t pid = kNoPid;
    // Copied unchanged into the Family, like the three flags after it; none of the functions in
    // Typed or Erase reads them.
    bool short_key = false;
    bool unversioned = false;
    bool late_version = false;
    bool scanned = false;
    // Has no default, and Erase calls it without a test, so every entry must give it. The same
    // holds for accepts, detach, destroy and describe.
    bool (*attach)(tabrix_t*, uint8_t table_id, uint16_t extension, Callback<T>, void* data);
    void (*detach)(tabrix_t*, uint8_t table_id, uint16_t extension);
    // Given by the PAT, CAT, PMT and RST entries, the ones not attached as subtables; null in the
    // others.
    void (*gather)(tabrix_t*, tabrix_psi_section_t*) = nullptr;
    void (*destroy)(T*);
    // Null for a family that can be dumped but not generated, as the ATSC ones are;
    // Erase::family() keeps that null visible.
    tabrix_psi_section_t* (*generate)(tabrix_t*, T*) = nullptr;
    bool (*generable)(const T*) = nullptr;
    Node (*describe)(const T*, uint16_t pid, StreamSystem& system);
    // Reports the PIDs a table points to, each with the table_id and extension to expect there;
    // given for the PAT, PMT and MGT.
    void (*names)(const T*, PidFound, void* ctx) = nullptr;
};

// The table_ids a family takes.
template <uint8_t... Ids>
bool ids(uint8_t t) {
    // The fold compares t with each listed id in turn: ids<0x42, 0x46> takes 0x42 and 0x46 but not
    // 0x43.
    return ((t == Ids) || ...);
}
template <uint8_t First, uint8_t Last>
bool id_range(uint8_t t) {
    // Both ends are included.
    return t >= First && t <= Last;
}

// The dumper's description of a table whose fields are described for both
// directions (registry/table_fields.h).
template <class T>
Node described(const T* table, uint16_t pid, StreamSystem& system) {
    // The table is const here, so fields() is instantiated for writing. The compiler's Reader runs
    // the same description, so a change to one of those functions alters what is read as well as
    // what is dumped.
    Node n;
    Writer w(n, pid, system);
    fields(w, table);
    return n;
}

// Whether an optional function of an entry is given.
template <class F>
constexpr bool given(F f) {
    return f != nullptr;
}

// The entry of families() whose attach function is this one.
const Family& entry_attaching(bool (*attach)(tabrix_t*, uint8_t, uint16_t, Receiver*));

// The Family of a typed entry E: its functions called through ones of the
// erased types. Each table is handed over with E's entry of families().
template <const auto& E>
struct Erase {
    using T = typename std::remove_cvref_t<decltype(E)>::table_t;

    // The callback given to the library for E. The data pointer is the Receiver that attach()
    // passed in, and the table is not deleted here: it goes to the receiver together with its
    // Family, whose destroy fits its type.
    static void deliver(void* data, T* table) {
        // Looked up on the first delivery and then kept. The address of attach identifies the
        // entry, since each E has its own instance of it; kFamilies is defined further down, hence
        // the search through a function declared earlier.
        static const Family& f = entry_attaching(&attach);
        auto* r = static_cast<Receiver*>(data);
        r->take(*r, f, table);
    }
    // The receiver is registered as the callback's data, so it has to stay alive for as long as
    // tables can be delivered.
    static bool attach(tabrix_t* h, uint8_t table_id, uint16_t extension, Receiver* r) {
        return E.attach(h, table_id, extension, &deliver, r);
    }
    // The cast is unchecked, here and in the functions below: the pointer must be a table of this
    // very family, so a table has to travel with the Family it was delivered with.
    static void destroy(void* t) { E.destroy(static_cast<T*>(t)); }
    static tabrix_psi_section_t* generate(tabrix_t* h, void* t) { return E.generate(h, static_cast<T*>(t)); }
    static bool generable(const void* t) { return E.generable(static_cast<const T*>(t)); }
    static Node describe(const void* t, uint16_t pid, StreamSystem& system) {
        return E.describe(static_cast<const T*>(t), pid, system);
    }
    static void names(const void* t, PidFound found, void* ctx) { E.names(static_cast<const T*>(t), found, ctx); }
    // True when a fields() overload takes a Reader and this record type, as for the MPEG-2, DVB
    // and SCTE 35 tables. The ATSC records have only a describe function, so it is false for them.
    static constexpr bool readable = requires(Reader& r, T* t) { fields(r, t); };
    static void* blank() {
        // The if constexpr keeps new_table<T>() from being instantiated for records that have no
        // specialization of it. The result may itself be null if the library could not create the
        // record.
        if constexpr (readable) return new_table<T>();
        return nullptr;
    }
    static void discard(void* t) {
        // A record the compiler filled may need another release than a decoded one. Where a
        // discard_table() overload exists, as for tabrix_scte35_t, it is used; a PAT, which has
        // none, goes to tabrix_pat_delete.
        if constexpr (requires(T* p) { discard_table(p); })
            discard_table(static_cast<T*>(t));
        else
            E.destroy(static_cast<T*>(t));
    }
    static void read(Reader& r, void* t) {
        // Set before fields() runs, because the descriptions begin with head(), which is where the
        // table_id is handled.
        r.accepts = E.accepts;
        if constexpr (readable) fields(r, static_cast<T*>(t));
    }

    static constexpr Family family() {
        // A wrapper's address is never null, even when the function it calls is. Each optional one
        // is therefore replaced by nullptr when E lacks it, so that users of a Family can test the
        // pointer. For the MGT, generate, generable, blank, read and discard all come out null.
        return Family{
            .name = E.name,
            .tables = E.tables,
            .aliases = E.aliases,
            .accepts = E.accepts,
            .attach_by = E.attach_by,
            .pid = E.pid,
            .short_key = E.short_key,
            .unversioned = E.unversioned,
            .late_version = E.late_version,
            .scanned = E.scanned,
            .attach = &attach,
            .detach = E.detach,
            .gather = E.gather,
            .destroy = &destroy,
            .generate = given(E.generate) ? &generate : nullptr,
            .generable = given(E.generable) ? &generable : nullptr,
            .describe = &describe,
            .names = given(E.names) ? &names : nullptr,
            .blank = readable ? &blank : nullptr,
            .read = readable ? &read : nullptr,
            .discard = readable ? &discard : nullptr,
        };
    }
};

// ------------------------------------------------------------ MPEG-2

// The network PID carries the NIT, the other PIDs the PMTs of the programs.
void pat_names(const tabrix_pat_t* pat, PidFound found, void* ctx) {
    // Program number 0 is not a program but the network entry. An entry (0, 0x0010) is reported as
    // PID 0x0010, table_id 0x40, extension 0; an entry (5, 0x0100) as PID 0x0100, table_id 0x02,
    // extension 5, the extension being the program number that the PMT's attach takes.
    for (auto* p = pat->p_first_program; p; p = p->p_next) {
        if (p->i_number == 0)
            found(ctx, p->i_pid, 0x40, 0);
        else
            found(ctx, p->i_pid, 0x02, p->i_number);
    }
}

// The library's PAT functions need no table_id or extension, so the lambdas drop them to fit the
// common signature.
constexpr Typed<tabrix_pat_t> kPat{
    .name = "PAT",
    .tables = "pat",
    .accepts = ids<0x00>,
    .attach_by = Attach::own_handle,
    .pid = 0x0000,
    .late_version = true,
    .attach = [](tabrix_t* h, uint8_t, uint16_t, Callback<tabrix_pat_t> cb, void* data) {
        return tabrix_pat_attach(h, cb, data);
    },
    .detach = [](tabrix_t* h, uint8_t, uint16_t) { tabrix_pat_detach(h); },
    .gather = &tabrix_pat_sections_gather,
    .destroy = &tabrix_pat_delete,
    .generate = [](tabrix_t* h, tabrix_pat_t* t) { return tabrix_pat_sections_generate(h, t, 0); },
    .describe = &described<tabrix_pat_t>,
    .names = &pat_names,
};

constexpr Typed<tabrix_cat_t> kCat{
    .name = "CAT",
    .tables = "cat",
    .accepts = ids<0x01>,
    .attach_by = Attach::own_handle,
    .pid = 0x0001,
    .attach = [](tabrix_t* h, uint8_t, uint16_t, Callback<tabrix_cat_t> cb, void* data) {
        return tabrix_cat_attach(h, cb, data);
    },
    .detach = [](tabrix_t* h, uint8_t, uint16_t) { tabrix_cat_detach(h); },
    .gather = &tabrix_cat_sections_gather,
    .destroy = &tabrix_cat_delete,
    .generate = &tabrix_cat_sections_generate,
    .describe = &described<tabrix_cat_t>,
};

// The registrations a descriptor list carries: CUEI (SCTE 35) and HDMV
// (Blu-ray).
void registrations(tabrix_descriptor_t* d, bool& cuei, bool& hdmv) {
    // The flags are only ever raised, never cleared, so the caller can seed them with what already
    // holds, and an empty list leaves them as they were.
    for (; d; d = d->p_next) {
        // 0x05 is the tag of the MPEG-2 registration descriptor.
        if (d->i_tag != 0x05) continue;
        const tabrix_registration_dr_t* r = tabrix_DecodeRegistrationDr(d);
        // A descriptor that does not decode is passed over and registers nothing.
        if (!r) continue;
        cuei = cuei || r->i_format_identifier == TABRIX_SCTE35_CUEI;
        hdmv = hdmv || r->i_format_identifier == 0x48444d56u;  // "HDMV"
    }
}

// A stream of type 0x86 carries splice information, unless the program or
// the stream is registered as Blu-ray (HDMV) and not as SCTE 35 (CUEI):
// there 0x86 is DTS-HD audio. Every other stream is named as an elementary
// stream, which no decoder of a fixed PID reads.
void pmt_names(const tabrix_pmt_t* pmt, PidFound found, void* ctx) {
    // Registrations in the program's own loop hold for all of its streams.
    bool program_cuei = false, program_hdmv = false;
    registrations(pmt->p_first_descriptor, program_cuei, program_hdmv);
    for (tabrix_pmt_es_t* es = pmt->p_first_es; es; es = es->p_next) {
        // Fresh copies for each stream, so that a registration found on one stream does not carry
        // over to the next.
        bool cuei = program_cuei, hdmv = program_hdmv;
        registrations(es->p_first_descriptor, cuei, hdmv);
        // CUEI wins over HDMV: with neither, or with both, type 0x86 is splice information; with
        // HDMV alone it is audio. So in a program registered as HDMV, a 0x86 stream that carries
        // its own CUEI is still reported with table_id 0xfc.
        if (es->i_type == 0x86 && (cuei || !hdmv))
            found(ctx, es->i_pid, 0xfc, 0);
        else
            found(ctx, es->i_pid, kElementaryStream, 0);
    }
}

// No fixed PID: pat_names() supplies the PID and the program number, which arrives in attach as
// the extension.
constexpr Typed<tabrix_pmt_t> kPmt{
    .name = "PMT",
    .tables = "pmt",
    .accepts = ids<0x02>,
    .attach_by = Attach::programs,
    .scanned = true,
    .attach = [](tabrix_t* h, uint8_t, uint16_t program, Callback<tabrix_pmt_t> cb, void* data) {
        return tabrix_pmt_attach(h, program, cb, data);
    },
    .detach = [](tabrix_t* h, uint8_t, uint16_t) { tabrix_pmt_detach(h); },
    .gather = &tabrix_pmt_sections_gather,
    .destroy = &tabrix_pmt_delete,
    .generate = &tabrix_pmt_sections_generate,
    .describe = &described<tabrix_pmt_t>,
    .names = &pmt_names,
};

// ------------------------------------------------------------ DVB

constexpr Typed<tabrix_rst_t> kRst{
    .name = "RST",
    .tables = "rst",
    .accepts = ids<0x71>,
    .attach_by = Attach::own_handle,
    .pid = 0x0013,
    .scanned = true,
    .attach = [](tabrix_t* h, uint8_t, uint16_t, Callback<tabrix_rst_t> cb, void* data) {
        return tabrix_rst_attach(h, cb, data);
    },
    .detach = [](tabrix_t* h, uint8_t, uint16_t) { tabrix_rst_detach(h); },
    .gather = &tabrix_rst_sections_gather,
    .destroy = &tabrix_rst_delete,
    .generate = &tabrix_rst_sections_generate,
    .describe = &described<tabrix_rst_t>,
};

// Takes both NIT table_ids, so generate passes the table's own: a table decoded as 0x41 is
// generated as 0x41 again.
constexpr Typed<tabrix_nit_t> kNit{
    .name = "NIT",
    .tables = "nit",
    .accepts = ids<0x40, 0x41>,
    .attach_by = Attach::subtable,
    .pid = 0x0010,
    .scanned = true,
    .attach = &tabrix_nit_attach,
    .detach = &tabrix_nit_detach,
    .destroy = &tabrix_nit_delete,
    .generate = [](tabrix_t* h, tabrix_nit_t* t) { return tabrix_nit_sections_generate(h, t, t->i_table_id); },
    .describe = &described<tabrix_nit_t>,
};

// 0x42 describes the transport stream it is carried in, 0x46 another one; both share the record
// type, and i_table_id tells them apart.
constexpr Typed<tabrix_sdt_t> kSdt{
    .name = "SDT",
    .tables = "sdt",
    .accepts = ids<0x42, 0x46>,
    .attach_by = Attach::subtable,
    .pid = 0x0011,
    .scanned = true,
    .attach = &tabrix_sdt_attach,
    .detach = &tabrix_sdt_detach,
    .destroy = &tabrix_sdt_delete,
    .generate = &tabrix_sdt_sections_generate,
    .describe = &described<tabrix_sdt_t>,
};

// Shares PID 0x0011 with the SDT, so the table_id is what separates the two families there.
constexpr Typed<tabrix_bat_t> kBat{
    .name = "BAT",
    .tables = "bat",
    .accepts = ids<0x4a>,
    .attach_by = Attach::subtable,
    .pid = 0x0011,
    .scanned = true,
    .attach = &tabrix_bat_attach,
    .detach = &tabrix_bat_detach,
    .destroy = &tabrix_bat_delete,
    .generate = &tabrix_bat_sections_generate,
    .describe = &described<tabrix_bat_t>,
};

// The range spans present/following (0x4e, 0x4f) and schedule (0x50 to 0x6f). As with the NIT,
// generate passes on the table_id the record holds.
constexpr Typed<tabrix_eit_t> kEit{
    .name = "EIT",
    .tables = "eit",
    .accepts = id_range<0x4e, 0x6f>,
    .attach_by = Attach::subtable,
    .pid = 0x0012,
    .scanned = true,
    .attach = &tabrix_eit_attach,
    .detach = &tabrix_eit_detach,
    .destroy = &tabrix_eit_delete,
    .generate = [](tabrix_t* h, tabrix_eit_t* t) { return tabrix_eit_sections_generate(h, t, t->i_table_id); },
    .describe = &described<tabrix_eit_t>,
};

// One record type serves both tables, with i_table_id saying which it is. The ids are listed
// singly because 0x71, between them, belongs to the RST.
constexpr Typed<tabrix_tot_t> kTot{
    .name = "TDT/TOT",
    .tables = "tdt,tot",
    .aliases = "time",
    .accepts = ids<0x70, 0x73>,
    .attach_by = Attach::subtable,
    .pid = 0x0014,
    .short_key = true,
    .scanned = true,
    .attach = &tabrix_tot_attach,
    .detach = &tabrix_tot_detach,
    .destroy = &tabrix_tot_delete,
    .generate = &tabrix_tot_sections_generate,
    .describe = &described<tabrix_tot_t>,
};

// ------------------------------------------------------------ SCTE 35

// Splice information section: the cue decoded in full (registry/scte35.cpp).
constexpr Typed<tabrix_scte35_t> kSis{
    .name = "splice info",
    .tables = "splice_information_table",
    .aliases = "splice,sit,scte35",
    .accepts = ids<0xfc>,
    .attach_by = Attach::subtable,
    .short_key = true,
    .unversioned = true,
    .scanned = true,
    .attach = &tabrix_scte35_attach,
    .detach = &tabrix_scte35_detach,
    .destroy = &tabrix_scte35_delete,
    .generate = [](tabrix_t* h, tabrix_scte35_t* t) { return tabrix_scte35_sections_generate(h, t); },
    .describe = [](const tabrix_scte35_t* t, uint16_t pid, StreamSystem&) { return describe_splice_info(t, pid); },
};

// ------------------------------------------------------------ ATSC PSIP

// MGT: the tables of the PSIP and their PIDs.
Node describe_mgt(const tabrix_atsc_mgt_t* mgt, uint16_t pid, [[maybe_unused]] StreamSystem& system) {
    // table_node() writes the header, and the Obj then adds this table's own fields to the same
    // node. The other ATSC descriptions are built the same way.
    Node n = table_node(pid, "MGT", mgt->i_table_id, mgt->i_extension, mgt->i_version, mgt->b_current_next);
    Obj o(n);
    o.u("protocol_version", mgt->i_protocol_version);
    Arr tables = o.arr("tables");
    for (tabrix_atsc_mgt_table_t* t = mgt->p_first_table; t; t = t->p_next) {
        Obj e = tables.obj();
        e.hex("table_type", t->i_table_type, 4)
            .note(atsc_table_type_name(t->i_table_type))
            .pid("pid", t->i_table_type_pid)
            .u("version", t->i_table_type_version)
            .u("number_bytes", t->i_number_bytes);
        // Each listed table has a descriptor loop of its own, apart from the MGT's loop written
        // after the list.
        describe_descriptors(e, "descriptors", t->p_first_descriptor, kAtsc, system);
    }
    describe_descriptors(o, "descriptors", mgt->p_first_descriptor, kAtsc, system);
    return n;
}

// The PIDs of the EITs and of the ETTs.
void mgt_names(const tabrix_atsc_mgt_t* mgt, PidFound found, void* ctx) {
    for (tabrix_atsc_mgt_table_t* t = mgt->p_first_table; t; t = t->p_next) {
        const unsigned type = t->i_table_type;
        // Types 0x0100 to 0x017f are EIT-0 to EIT-127: type 0x0102 is EIT-2, and its PID is
        // reported with table_id 0xcb.
        if (type >= 0x0100 && type <= 0x017f) found(ctx, t->i_table_type_pid, 0xcb, 0);
        // 0x0004 is the channel ETT, and 0x0200 to 0x027f are the event ETTs. Other types match
        // neither test and are not reported.
        if (type == 0x0004 || (type >= 0x0200 && type <= 0x027f)) found(ctx, t->i_table_type_pid, 0xcc, 0);
    }
}

// Without generate and without a fields() description, this family can be dumped but not compiled,
// and so can the ATSC families after it.
constexpr Typed<tabrix_atsc_mgt_t> kMgt{
    .name = "MGT",
    .tables = "mgt",
    .accepts = ids<0xc7>,
    .attach_by = Attach::subtable,
    .pid = 0x1ffb,
    .scanned = true,
    .attach = &tabrix_atsc_AttachMGT,
    .detach = &tabrix_atsc_DetachMGT,
    .destroy = &tabrix_atsc_DeleteMGT,
    .describe = &describe_mgt,
    .names = &mgt_names,
};

// VCT, terrestrial or cable: the virtual channels.
Node describe_vct(const tabrix_atsc_vct_t* vct, uint16_t pid, [[maybe_unused]] StreamSystem& system) {
    // The name follows b_cable_vct, the same flag that decides below whether the cable-only fields
    // are written.
    Node n = table_node(pid, vct->b_cable_vct ? "CVCT" : "TVCT", vct->i_table_id, vct->i_extension, vct->i_version,
                        vct->b_current_next);
    Obj o(n);
    // In a VCT the table's extension is the transport_stream_id.
    o.u("transport_stream_id", vct->i_extension).u("protocol_version", vct->i_protocol_version);
    Arr channels = o.arr("channels");
    for (tabrix_atsc_vct_channel_t* c = vct->p_first_channel; c; c = c->p_next) {
        Obj e = channels.obj();
        // The length passed is the size of the member in bytes, not in UTF-16 units.
        e.text("short_name", utf16be_text(c->i_short_name, sizeof c->i_short_name))
            .u("major_channel_number", c->i_major_number)
            .u("minor_channel_number", c->i_minor_number)
            .hex("modulation_mode", c->i_modulation, 2)
            .note(atsc_modulation_name(c->i_modulation))
            .u("carrier_frequency", c->i_carrier_freq)
            .u("channel_tsid", c->i_channel_tsid)
            .u("program_number", c->i_program_number)
            .u("etm_location", c->i_etm_location)
            .flag("access_controlled", c->b_access_controlled)
            .flag("hidden", c->b_hidden);
        // path_select and out_of_band exist in the cable VCT only; A/65 reserves
        // those bits in the terrestrial one.
        if (vct->b_cable_vct) e.flag("path_select", c->b_path_select).flag("out_of_band", c->b_out_of_band);
        e.flag("hide_guide", c->b_hide_guide)
            .hex("service_type", c->i_service_type, 2)
            .note(atsc_service_type_name(c->i_service_type))
            .u("source_id", c->i_source_id);
        describe_descriptors(e, "descriptors", c->p_first_descriptor, kAtsc, system);
    }
    describe_descriptors(o, "descriptors", vct->p_first_descriptor, kAtsc, system);
    return n;
}

constexpr Typed<tabrix_atsc_vct_t> kVct{
    .name = "VCT",
    .tables = "tvct,cvct",
    .aliases = "vct",
    .accepts = ids<0xc8, 0xc9>,
    .attach_by = Attach::subtable,
    .pid = 0x1ffb,
    .scanned = true,
    .attach = &tabrix_atsc_AttachVCT,
    .detach = &tabrix_atsc_DetachVCT,
    .destroy = &tabrix_atsc_DeleteVCT,
    .describe = &describe_vct,
};

// STT: the system time, the GPS to UTC offset and daylight saving.
Node describe_stt(const tabrix_atsc_stt_t* stt, uint16_t pid, [[maybe_unused]] StreamSystem& system) {
    Node n = table_node(pid, "STT", stt->i_table_id, stt->i_extension, stt->i_version, stt->b_current_next);
    Obj o(n);
    // Three values packed in 16 bits: bit 15 is the status, bits 8 to 12 the day of the month,
    // bits 0 to 7 the hour. 0x8f02 gives status 1, day 15, hour 2; bits 13 and 14 are masked off.
    const unsigned ds = stt->i_daylight_savings;
    // system_time counts seconds from the GPS epoch, 6 January 1980, which is 315964800 in Unix
    // time. GPS time runs ahead of UTC by the leap seconds, so the offset is subtracted:
    // system_time 1000000018 with offset 18 gives Unix time 1315964800. The sum is made in 64 bits
    // so that it cannot wrap at 32.
    o.u("system_time", stt->i_system_time)
        .u("gps_utc_offset", stt->i_gps_utc_offset)
        .plain("utc_time", iso_utc(int64_t(315964800) + int64_t(stt->i_system_time) - stt->i_gps_utc_offset))
        .flag("ds_status", (ds >> 15) & 1)
        .u("ds_day_of_month", (ds >> 8) & 0x1f)
        .u("ds_hour", ds & 0xff);
    describe_descriptors(o, "descriptors", stt->p_first_descriptor, kAtsc, system);
    return n;
}

constexpr Typed<tabrix_atsc_stt_t> kStt{
    .name = "STT",
    .tables = "stt",
    .accepts = ids<0xcd>,
    .attach_by = Attach::subtable,
    .pid = 0x1ffb,
    .short_key = true,
    .unversioned = true,
    .scanned = true,
    .attach = &tabrix_atsc_AttachSTT,
    .detach = &tabrix_atsc_DetachSTT,
    .destroy = &tabrix_atsc_DeleteSTT,
    .describe = &describe_stt,
};

// ATSC EIT: the events of one virtual channel.
Node describe_atsc_eit(const tabrix_atsc_eit_t* eit, uint16_t pid, [[maybe_unused]] StreamSystem& system) {
    // Named ATSC_EIT so that its nodes are not taken for those of the DVB EIT.
    Node n = table_node(pid, "ATSC_EIT", eit->i_table_id, eit->i_extension, eit->i_version, eit->b_current_next);
    Obj o(n);
    o.u("source_id", eit->i_source_id).u("protocol_version", eit->i_protocol_version);
    Arr events = o.arr("events");
    for (tabrix_atsc_eit_event_t* ev = eit->p_first_event; ev; ev = ev->p_next) {
        Obj e = events.obj();
        // The GPS to UTC offset is in the STT, not in this table, so the date is shown uncorrected
        // with a note saying so, and the raw count is written beside it.
        e.u("event_id", ev->i_event_id)
            .plain("start_time", gps_date(ev->i_start_time))
            .note("GPS time, no leap seconds")
            .u("start_time_gps", ev->i_start_time)
            .u("etm_location", ev->i_etm_location)
            .u("length_in_seconds", ev->i_length_seconds)
            .note(seconds_hms(ev->i_length_seconds));
        strings_field(e, "title", ev->i_title, ev->i_title_length);
        describe_descriptors(e, "descriptors", ev->p_first_descriptor, kAtsc, system);
    }
    return n;
}

// Has its own name beside the DVB "EIT", since family() finds entries by name. The PIDs an MGT
// assigns to these tables come from mgt_names().
constexpr Typed<tabrix_atsc_eit_t> kAtscEit{
    .name = "ATSC EIT",
    .tables = "atsc_eit",
    .aliases = "atsc-eit",
    .accepts = ids<0xcb>,
    .attach_by = Attach::subtable,
    .pid = 0x1ffb,
    .scanned = true,
    .attach = &tabrix_atsc_AttachEIT,
    .detach = &tabrix_atsc_DetachEIT,
    .destroy = &tabrix_atsc_DeleteEIT,
    .describe = &describe_atsc_eit,
};

// ETT: the extended text of a channel or an event.
Node describe_ett(const tabrix_atsc_ett_t* ett, uint16_t pid, [[maybe_unused]] StreamSystem& system) {
    Node n = table_node(pid, "ETT", ett->i_table_id, ett->i_extension, ett->i_version, ett->b_current_next);
    Obj o(n);
    o.u("protocol_version", ett->i_protocol_version).hex("etm_id", ett->i_etm_id, 8);
    // Without a message the length is forced to 0, whatever i_etm_length holds, so that no text is
    // read through a null pointer.
    strings_field(o, "text", ett->p_etm, ett->p_etm ? ett->i_etm_length : 0);
    return n;
}

constexpr Typed<tabrix_atsc_ett_t> kEtt{
    .name = "ETT",
    .tables = "ett",
    .accepts = ids<0xcc>,
    .attach_by = Attach::subtable,
    .pid = 0x1ffb,
    .scanned = true,
    .attach = &tabrix_atsc_AttachETT,
    .detach = &tabrix_atsc_DetachETT,
    .destroy = &tabrix_atsc_DeleteETT,
    .describe = &describe_ett,
};

// ------------------------------------------------------------ the list

// In the order the dumper lists them (in its summary, and --list-tables).
const Family kFamilies[] = {
    Erase<kPat>::family(), Erase<kCat>::family(), Erase<kPmt>::family(), Erase<kRst>::family(),
    Erase<kNit>::family(), Erase<kSdt>::family(), Erase<kBat>::family(), Erase<kEit>::family(),
    Erase<kTot>::family(), Erase<kSis>::family(), Erase<kMgt>::family(), Erase<kVct>::family(),
    Erase<kStt>::family(), Erase<kAtscEit>::family(), Erase<kEtt>::family(),
};
// Defined after kFamilies because it searches it. The loop has no end test: it relies on the
// function belonging to an Erase whose entry is in the list, so a new Typed entry needs its line
// in kFamilies before any table of it is delivered.
const Family& entry_attaching(bool (*attach)(tabrix_t*, uint8_t, uint16_t, Receiver*)) {
    size_t i = 0;
    while (kFamilies[i].attach != attach) ++i;
    return kFamilies[i];
}

}  // namespace

// A view of the static array, so it and references to its entries stay valid for the whole run.
std::span<const Family> families() { return kFamilies; }

// Returns the first entry that accepts the id. No two families accept the same table_id, so the
// order of the list does not affect the result; a new entry should keep it so. An id nobody takes,
// such as 0x72, gives null.
const Family* family_for(uint8_t table_id) {
    for (const Family& f : kFamilies)
        if (f.accepts(table_id)) return &f;
    return nullptr;
}

// Compares the whole of Family::name, case included, and not tables or aliases: "SDT" is found,
// while "sdt" and "TOT" give null.
const Family* family(std::string_view name) {
    for (const Family& f : kFamilies)
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace tabrix::registry
