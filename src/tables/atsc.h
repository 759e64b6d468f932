// What the ATSC PSIP families share: the rules and messages they have in
// common and the shape of their record loops.
//
// The VCT, the MGT and the ATSC EIT carry a count of records; each record is
// a fixed part that ends with a 16-bit field whose low bits give the length
// of the record's descriptor loop, and that loop follows. After the records
// the VCT and the MGT put a loop of the table's own descriptors, again behind
// a length field. Everything is read within the payload of the section: a
// count larger than the records present, or a loop longer than what is left,
// ends the reading, and the table keeps what was read.
#pragma once

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>
#include <tabrix/tabrix.h>

#include <cstddef>
#include <cstdint>

#include "tables/gather.h"
#include "tables/table.h"
#include "util/reader.h"

namespace tabrix::atsc {

// The rules every ATSC family has, with what a family adds: discontinuities
// are those of the transport, and a subdecoder without record is left alone
// on detach.
constexpr gather::Rules rules(gather::Rules r = {}) {
    r.discontinuity = gather::Discontinuity::transport;
    r.missing_record = gather::MissingRecord::silent;
    return r;
}

// The message of the families that print the extension in four digits on
// attaching a subtable twice.
inline constexpr const char* kAlreadyMessage =
    "derozavid error (%s): Already a decoder for (table_id == 0x%02x extension == 0x%04x)";

// The message of the families that report a section handed over without a
// decoder record.
inline constexpr const char* kNoDecoderMessage = "derozavid error (%s): No decoder specified";

// protocol_version, the first payload byte (0 when the payload is empty).
inline uint8_t protocol_version(const tabrix_psi_section_t& s) { return table::payload(&s).u8(); }

inline size_t low_bits(uint16_t v, unsigned bits) { return v & ((1u << bits) - 1u); }

// Reads up to count records from r.
//   fixed_size(Reader at the record) -> bytes of the record's fixed part, its
//       descriptors_length field included (the reader is a copy to peek into);
//   add(Reader over the fixed part without the length field, the decode's
//       carver) -> the new item's descriptor list, or null when the item
//       could not be made (its descriptors are then stepped over).
// The reading stops before a record whose fixed part does not lie within r,
// and after a record whose descriptor loop would pass the end of r: that
// record keeps no descriptors and r is left at the start of its loop.
template <class FixedSize, class Add>
void read_records(Reader& r, unsigned count, unsigned length_bits, FixedSize&& fixed_size, Add&& add, Carver& c) {
    for (unsigned n = 0; n < count; ++n) {
        const size_t fixed = fixed_size(Reader(r));
        if (fixed < 2 || !r.has(fixed)) return;
        Reader body = r.sub(fixed - 2);
        const size_t length = low_bits(r.u16(), length_bits);
        tabrix_descriptor_t** list = add(body, c);
        if (!r.has(length)) return;
        Reader loop = r.sub(length);
        if (list) table::read_descriptors(loop, *list, c);
    }
}

// The table's own descriptors after the records: a length field, then the
// loop. Nothing is read when fewer than two bytes remain or the loop would
// pass the end of r.
inline void read_trailing_descriptors(Reader& r, unsigned length_bits, table::ListEnd<tabrix_descriptor_t>& list,
                                      Carver& c) {
    if (!r.has(2)) return;
    const size_t length = low_bits(r.u16(), length_bits);
    if (!r.has(length)) return;
    table::read_descriptors(r.sub(length), list, c);
}

// Every section of a table made of records: protocol_version (the table
// keeps that of the first section; it is stepped over here), the count of
// records in count_bytes bytes (1 or 2), the records, then, when trailing
// is given, the table's own descriptors behind a length field of the same
// length_bits.
template <class FixedSize, class Add>
void read_record_sections(const tabrix_psi_section_t* first, unsigned count_bytes, unsigned length_bits,
                          FixedSize&& fixed_size, Add&& add, tabrix_descriptor_t** trailing = nullptr) {
    tabrix_descriptor_t* none = nullptr;
    table::ListEnd<tabrix_descriptor_t> trailing_end(trailing ? *trailing : none);
    Carver c(table::payload_bytes(first));
    for (const tabrix_psi_section_t* s = first; s; s = s->p_next) {
        Reader r = table::payload(s);
        r.skip(1);
        const unsigned count = count_bytes == 1 ? r.u8() : r.u16();
        read_records(r, count, length_bits, fixed_size, add, c);
        if (trailing) read_trailing_descriptors(r, length_bits, trailing_end, c);
    }
}

}  // namespace tabrix::atsc

// The entry points of an ATSC family: tabrix_atsc_AttachNAME and
// tabrix_atsc_DetachNAME, and its gather function
// tabrix_atsc_GatherNAMESections, which stays inside the library.
#define TABRIX_ATSC_ENTRY_POINTS(NAME, E)                                                       \
    namespace {                                                                                 \
    TABRIX_SUBTABLE_GATHER(tabrix_atsc_Gather##NAME##Sections, E)                               \
    }                                                                                           \
    extern "C" TABRIX_SUBTABLE_DETACH(tabrix_atsc_Detach##NAME, E)                              \
    extern "C" TABRIX_SUBTABLE_ATTACH(tabrix_atsc_Attach##NAME, tabrix_atsc_Detach##NAME,       \
                                      tabrix_atsc_Gather##NAME##Sections, E)
