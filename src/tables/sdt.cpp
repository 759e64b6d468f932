// SDT: service_description_section, table_id 0x42 (actual) or 0x46 (other),
// a subtable of the demultiplexer keyed by (table_id, transport_stream_id).
//
// Body: original_network_id (16), a reserved byte, then service entries back
// to back: service_id (16), six reserved bits, EIT_schedule_flag,
// EIT_present_following_flag, running_status (3), free_CA_mode,
// descriptors_loop_length (12) and that many bytes of descriptors.
#include <tabrix/tables/sdt.h>

#include "tables/gather.h"
#include "tables/table.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

struct SdtFamily {
    TABRIX_FAMILY_RECORD(tabrix_sdt_t, tabrix_sdt_decoder_t, sdt);
    static constexpr gather::Messages messages{
        .name = "SDT decoder",
        .no_such = "derozavid error (SDT Decoder): No such SDT decoder (table_id == 0x%02x,extension == 0x%02x)",
    };
    static constexpr gather::Rules rules{.discontinuity = gather::Discontinuity::transport};
    // Actual and other sections alike; the demultiplexer's key keeps the
    // other subtables away.
    static constexpr gather::TableIds table_ids{.main = 0x42, .also = 0x46};
    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t>(gather::kTsIdDiffers),
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    // The original_network_id comes from the first section's first payload
    // bytes; that of later sections is not looked at.
    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        Reader body = table::payload(&s);
        return tabrix_sdt_new(s.i_table_id, s.i_extension, s.i_version, s.b_current_next, body.u16());
    }
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_sdt_sections_decode(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_sdt_delete(t); }
    static void clear_lists(table_t& t) { t.p_first_service = nullptr; }
};

using Engine = gather::Engine<SdtFamily>;
constexpr const char* kGenerator = "SDT generator";

// Generated sections end their body at this position, where the CRC_32 goes.
constexpr size_t kBodyEnd = 1020;
// Position of the first service entry: after the header, original_network_id
// and the reserved byte.
constexpr size_t kFirstService = 11;

// A service entry, not linked yet; null on out of memory.
tabrix_sdt_service_t* new_service(Carver* c, uint16_t i_service_id, bool b_eit_schedule, bool b_eit_present,
                                  uint8_t i_running_status, bool b_free_ca) {
    auto* s = table::new_item<tabrix_sdt_service_t>(c);
    if (!s) return nullptr;
    s->i_service_id = i_service_id;
    s->b_eit_schedule = b_eit_schedule;
    s->b_eit_present = b_eit_present;
    s->i_running_status = i_running_status;
    s->b_free_ca = b_free_ca;
    return s;
}

// One section of the list: its service entries.
void decode_section(Carver& c, table::ListEnd<tabrix_sdt_service_t>& services, const tabrix_psi_section_t* s) {
    Reader cur = table::payload(s);
    cur.skip(3);
    while (cur.remaining() >= 5) {
        const uint16_t service_id = cur.u16();
        cur.bits(6);
        const bool schedule = cur.flag();
        const bool present = cur.flag();
        const uint8_t running = uint8_t(cur.bits(3));
        const bool free_ca = cur.flag();
        const size_t loop_length = cur.bits(12);
        tabrix_sdt_service_t* service = services.push(new_service(&c, service_id, schedule, present, running, free_ca));
        if (!service) return;
        // A loop that runs past the section ends it; the service stays
        // without descriptors.
        if (loop_length > cur.remaining()) return;
        table::read_descriptor_loop(cur, loop_length, &service->p_first_descriptor, c);
    }
}

}  // namespace

TABRIX_SUBTABLE_ENTRY_POINTS(sdt, Engine)

extern "C" void tabrix_sdt_init(tabrix_sdt_t* p_sdt, uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                bool b_current_next, uint16_t i_network_id) {
    TABRIX_REQUIRE(p_sdt);
    p_sdt->i_table_id = i_table_id;
    p_sdt->i_extension = i_extension;
    p_sdt->i_version = i_version;
    p_sdt->b_current_next = b_current_next;
    p_sdt->i_network_id = i_network_id;
    p_sdt->p_first_service = nullptr;
}

extern "C" tabrix_sdt_t* tabrix_sdt_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next, uint16_t i_network_id) {
    return table::new_table(&tabrix_sdt_init, i_table_id, i_extension, i_version, b_current_next, i_network_id);
}

extern "C" void tabrix_sdt_empty(tabrix_sdt_t* p_sdt) {
    TABRIX_REQUIRE(p_sdt);
    table::free_items_with_descriptors(p_sdt->p_first_service);
}

extern "C" void tabrix_sdt_delete(tabrix_sdt_t* p_sdt) {
    table::delete_table(p_sdt, &tabrix_sdt_empty);
}

extern "C" tabrix_sdt_service_t* tabrix_sdt_service_add(tabrix_sdt_t* p_sdt, uint16_t i_service_id,
                                                        bool b_eit_schedule, bool b_eit_present,
                                                        uint8_t i_running_status, bool b_free_ca) {
    tabrix_sdt_service_t* s = new_service(nullptr, i_service_id, b_eit_schedule, b_eit_present, i_running_status, b_free_ca);
    if (s) table::append(p_sdt->p_first_service, s);
    return s;
}

extern "C" tabrix_descriptor_t* tabrix_sdt_service_descriptor_add(tabrix_sdt_service_t* p_service, uint8_t i_tag,
                                                                  uint8_t i_length, const uint8_t* p_data) {
    return table::add_descriptor(p_service->p_first_descriptor, i_tag, i_length, p_data);
}

extern "C" void tabrix_sdt_sections_decode(tabrix_sdt_t* p_sdt, tabrix_psi_section_t* p_section) {
    table::ListEnd<tabrix_sdt_service_t> services(p_sdt->p_first_service);
    Carver c(table::payload_bytes(p_section));
    for (const tabrix_psi_section_t* s = p_section; s; s = s->p_next) decode_section(c, services, s);
}

extern "C" tabrix_psi_section_t* tabrix_sdt_sections_generate(tabrix_t* p_tabrix, tabrix_sdt_t* p_sdt) {
    TABRIX_REQUIRE(p_sdt);
    // i_table_id is not consulted: every SDT is written as an actual one.
    table::SectionChain chain(p_tabrix, kGenerator,
                              {.table_id = 0x42, .extension = p_sdt->i_extension, .version = p_sdt->i_version,
                               .current_next = p_sdt->b_current_next, .private_indicator = true});
    auto start = [&] {
        if (!chain.next()) return false;
        Writer w = chain.writer();
        w.u16(p_sdt->i_network_id).u8(0xff);
        chain.commit(w);
        return true;
    };
    if (!start()) return nullptr;

    for (const tabrix_sdt_service_t* service = p_sdt->p_first_service; service; service = service->p_next) {
        const size_t size = table::fitting_size(chain.used(), 5, service->p_first_descriptor, kBodyEnd);
        if (table::needs_new_section(chain.used(), size, kFirstService, kBodyEnd)) {
            tabrix_message(p_tabrix, TABRIX_MSG_DEBUG,
                           "derozavid debug (%s): create a new section to carry more Service descriptors",
                           kGenerator);
            if (!start()) return nullptr;
        }

        Writer w = chain.writer();
        w.u16(service->i_service_id).ones(6).flag(service->b_eit_schedule).flag(service->b_eit_present);
        chain.commit(w);
        uint8_t* loop_length = chain.reserve(2);
        const table::Written written = table::write_descriptors(chain, service->p_first_descriptor, kBodyEnd);
        if (!written.all)
            tabrix_message(p_tabrix, TABRIX_MSG_ERROR, "derozavid error (%s): unable to carry all the descriptors",
                           kGenerator);
        if (loop_length)
            Writer(loop_length, 2).bits(3, service->i_running_status).flag(service->b_free_ca).bits(12, written.bytes);
    }
    return chain.finish();
}
