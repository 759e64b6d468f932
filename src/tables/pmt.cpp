// PMT: TS_program_map_section, table_id 0x02.
//
// Body: 3 reserved bits and PCR_PID (13), 4 reserved bits and
// program_info_length (12), the program descriptors, then per elementary
// stream: stream_type (8), 3 reserved bits and elementary_PID (13), 4
// reserved bits and ES_info_length (12), the stream's descriptors.
#include <tabrix/tables/pmt.h>

#include "tables/gather.h"
#include "tables/table.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

constexpr const char* kDecoder = "PMT decoder";
constexpr const char* kGenerator = "PMT generator";

struct PmtFamily {
    TABRIX_FAMILY_RECORD(tabrix_pmt_t, tabrix_pmt_decoder_t, pmt);
    static constexpr gather::Messages messages{.name = kDecoder};
    static constexpr gather::Rules rules{};
    static constexpr gather::TableIds table_ids{.main = 0x02};
    static constexpr std::array<Key<table_t>, 2> keys{{
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    // Only the sections of the decoder's program, before any discontinuity
    // is handled.
    static bool accept(tabrix_t* p_tabrix, decoder_t* d, const tabrix_psi_section_t& s) {
        if (s.i_extension == d->i_program_number) return true;
        tabrix_message(p_tabrix, TABRIX_MSG_DEBUG,
                       "derozavid debug (%s): ignoring section %d not belonging to 'program_number' %d", kDecoder,
                       int(s.i_extension), int(d->i_program_number));
        return false;
    }

    // The PCR_PID comes from the first section of the version.
    static table_t* create(decoder_t& d, const tabrix_psi_section_t& s) {
        Reader r = table::payload(&s);
        r.bits(3);
        const uint16_t pcr_pid = uint16_t(r.bits(13));
        return tabrix_pmt_new(d.i_program_number, s.i_version, s.b_current_next, pcr_pid);
    }
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_pmt_sections_decode(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_pmt_delete(t); }
};

using Engine = gather::Engine<PmtFamily>;

// Section layout of the generator: 8 header bytes, then PCR_PID and
// program_info_length, then up to 1020 bytes before the CRC_32.
constexpr size_t kFixed = 12;
constexpr size_t kEnd = 1020;

}  // namespace

extern "C" bool tabrix_pmt_attach(tabrix_t* p_tabrix, uint16_t i_program_number, tabrix_pmt_callback pf_pmt_callback,
                                  void* p_cb_data) {
    tabrix_pmt_decoder_t* d = Engine::attach(p_tabrix, pf_pmt_callback, p_cb_data, &tabrix_pmt_sections_gather);
    if (!d) return false;
    d->i_program_number = i_program_number;
    return true;
}

extern "C" TABRIX_TABLE_DETACH(tabrix_pmt_detach, Engine)
extern "C" TABRIX_TABLE_GATHER(tabrix_pmt_sections_gather, Engine)

extern "C" void tabrix_pmt_init(tabrix_pmt_t* p_pmt, uint16_t i_program_number, uint8_t i_version,
                                bool b_current_next, uint16_t i_pcr_pid) {
    TABRIX_REQUIRE(p_pmt);
    p_pmt->i_program_number = i_program_number;
    p_pmt->i_version = i_version;
    p_pmt->b_current_next = b_current_next;
    p_pmt->i_pcr_pid = i_pcr_pid;
    p_pmt->p_first_descriptor = nullptr;
    p_pmt->p_first_es = nullptr;
}

extern "C" tabrix_pmt_t* tabrix_pmt_new(uint16_t i_program_number, uint8_t i_version, bool b_current_next,
                                        uint16_t i_pcr_pid) {
    return table::new_table(&tabrix_pmt_init, i_program_number, i_version, b_current_next, i_pcr_pid);
}

extern "C" void tabrix_pmt_empty(tabrix_pmt_t* p_pmt) {
    table::free_descriptors(p_pmt->p_first_descriptor);
    table::free_items_with_descriptors(p_pmt->p_first_es);
}

extern "C" void tabrix_pmt_delete(tabrix_pmt_t* p_pmt) {
    table::delete_table(p_pmt, &tabrix_pmt_empty);
}

extern "C" tabrix_descriptor_t* tabrix_pmt_descriptor_add(tabrix_pmt_t* p_pmt, uint8_t i_tag, uint8_t i_length,
                                                          const uint8_t* p_data) {
    return table::add_table_descriptor(p_pmt->p_first_descriptor, i_tag, i_length, p_data, "p_pmt->p_first_descriptor");
}

namespace {
// An elementary stream entry, not linked yet; null on out of memory.
tabrix_pmt_es_t* new_es(Carver* c, uint8_t i_type, uint16_t i_pid) {
    auto* es = table::new_item<tabrix_pmt_es_t>(c);
    if (!es) return nullptr;
    es->i_type = i_type;
    es->i_pid = i_pid;
    return es;
}
}  // namespace

extern "C" tabrix_pmt_es_t* tabrix_pmt_es_add(tabrix_pmt_t* p_pmt, uint8_t i_type, uint16_t i_pid) {
    tabrix_pmt_es_t* es = new_es(nullptr, i_type, i_pid);
    if (es) table::append(p_pmt->p_first_es, es);
    return es;
}

extern "C" tabrix_descriptor_t* tabrix_pmt_es_descriptor_add(tabrix_pmt_es_t* p_es, uint8_t i_tag, uint8_t i_length,
                                                             const uint8_t* p_data) {
    return table::add_descriptor(p_es->p_first_descriptor, i_tag, i_length, p_data);
}

extern "C" void tabrix_pmt_sections_decode(tabrix_pmt_t* p_pmt, tabrix_psi_section_t* p_section) {
    table::ListEnd<tabrix_descriptor_t> program_descriptors(p_pmt->p_first_descriptor);
    table::ListEnd<tabrix_pmt_es_t> streams(p_pmt->p_first_es);
    Carver c(table::payload_bytes(p_section));
    for (tabrix_psi_section_t* s = p_section; s; s = s->p_next) {
        Reader r = table::payload(s);
        r.skip(2);  // PCR_PID, taken from the first section only
        r.bits(4);
        const size_t program_info_length = r.bits(12);
        // The program descriptors end with the payload at the latest; the
        // streams begin where their area ends.
        table::read_descriptors(r.sub_clamped(program_info_length), program_descriptors, c);
        while (r.remaining() >= 5) {
            const uint8_t type = r.u8();
            r.bits(3);
            const uint16_t pid = uint16_t(r.bits(13));
            r.bits(4);
            const size_t es_info_length = r.bits(12);
            tabrix_pmt_es_t* es = streams.push(new_es(&c, type, pid));
            // The next stream begins where the walk of this one's
            // descriptors stopped (past the end of the payload: no further
            // stream).
            table::read_descriptor_loop(r, es_info_length, es ? &es->p_first_descriptor : nullptr, c);
        }
    }
}

extern "C" tabrix_psi_section_t* tabrix_pmt_sections_generate(tabrix_t* p_tabrix, tabrix_pmt_t* p_pmt) {
    TABRIX_REQUIRE(p_tabrix);
    TABRIX_REQUIRE(p_pmt);
    table::SectionChain chain(p_tabrix, kGenerator,
                              {.table_id = 0x02, .extension = p_pmt->i_program_number, .version = p_pmt->i_version,
                               .current_next = p_pmt->b_current_next});
    uint8_t* program_info_length = nullptr;  // of the current section
    // The current section's share of program descriptors: all it holds
    // after its fixed fields.
    auto set_program_info_length = [&] {
        table::put_length(program_info_length, chain.used() - kFixed);
    };
    // A section begins with PCR_PID and a program_info_length of 0 until
    // set otherwise.
    auto start = [&] {
        if (!chain.next()) return false;
        Writer w = chain.writer();
        w.ones(3).bits(13, p_pmt->i_pcr_pid);
        chain.commit(w);
        program_info_length = chain.reserve(2);
        set_program_info_length();
        return true;
    };
    if (!start()) return nullptr;

    // Program descriptors: as many sections as they need, each with the
    // program_info_length of its own share.
    for (const tabrix_descriptor_t* d = p_pmt->p_first_descriptor; d; d = d->p_next) {
        if (2u + d->i_length > chain.room()) {
            set_program_info_length();
            if (!start()) return nullptr;
        }
        table::write_descriptor(chain, d);
    }
    set_program_info_length();

    // Streams: one that passes the end of the current section starts a new
    // section, unless the current one holds nothing else yet or what was
    // counted of the stream would not fit an empty section either.
    for (const tabrix_pmt_es_t* es = p_pmt->p_first_es; es; es = es->p_next) {
        const size_t size = table::fitting_size(chain.used(), 5, es->p_first_descriptor, kEnd);
        if (table::needs_new_section(chain.used(), size, kFixed, kEnd)) {
            tabrix_message(p_tabrix, TABRIX_MSG_DEBUG, "derozavid debug (%s): create a new section to carry more ES descriptors",
                           kGenerator);
            if (!start()) return nullptr;
        }
        Writer w = chain.writer();
        w.u8(es->i_type).ones(3).bits(13, es->i_pid);
        chain.commit(w);
        uint8_t* es_info_length = chain.reserve(2);
        const table::Written written = table::write_descriptors(chain, es->p_first_descriptor, kEnd);
        if (!written.all)
            tabrix_message(p_tabrix, TABRIX_MSG_ERROR, "derozavid error (%s): unable to carry all the ES descriptors",
                           kGenerator);
        table::put_length(es_info_length, written.bytes);
    }
    return chain.finish();
}
