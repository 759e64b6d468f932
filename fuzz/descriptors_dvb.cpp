// The DVB descriptor codecs (tags 0x40 to 0x5a) on arbitrary bytes: the
// input is read as a descriptor loop (tag, length, body; the last body cut
// to what is left, the tag forced into 0x40..0x5a on most of them), every
// codec decodes every descriptor, and what decodes must generate a
// descriptor that decodes to the same record, with and without an attached
// copy.
#include <tabrix/all.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Flat records: the same bytes.
template <class R>
bool same(const R& a, const R& b) {
    return std::memcmp(&a, &b, sizeof(R)) == 0;
}
// Records with pointers: the same fields, the same bytes behind the pointers.
bool same_bytes(const uint8_t* a, const uint8_t* b, size_t n) { return n == 0 || (a && b && std::memcmp(a, b, n) == 0); }
template <>
bool same(const tabrix_component_dr_t& a, const tabrix_component_dr_t& b) {
    return a.i_stream_content == b.i_stream_content && a.i_component_type == b.i_component_type &&
           a.i_component_tag == b.i_component_tag && std::memcmp(a.i_iso_639_code, b.i_iso_639_code, 3) == 0 &&
           a.i_text_length == b.i_text_length && same_bytes(a.p_text, b.p_text, size_t(a.i_text_length));
}
template <>
bool same(const tabrix_extended_event_dr_t& a, const tabrix_extended_event_dr_t& b) {
    if (a.i_descriptor_number != b.i_descriptor_number || a.i_last_descriptor_number != b.i_last_descriptor_number ||
        std::memcmp(a.i_iso_639_code, b.i_iso_639_code, 3) != 0 || a.i_entry_count != b.i_entry_count ||
        a.i_text_length != b.i_text_length)
        return false;
    for (int i = 0; i < a.i_entry_count; ++i)
        if (a.i_item_description_length[i] != b.i_item_description_length[i] || a.i_item_length[i] != b.i_item_length[i] ||
            !same_bytes(a.p_item_description[i], b.p_item_description[i], a.i_item_description_length[i]) ||
            !same_bytes(a.p_item[i], b.p_item[i], a.i_item_length[i]))
            return false;
    return same_bytes(a.p_text, b.p_text, size_t(a.i_text_length));
}

template <class R>
void check(R* (*decode)(tabrix_descriptor_t*), tabrix_descriptor_t* (*generate)(R*, bool), tabrix_descriptor_t* d) {
    R* x = decode(d);
    if (!x) return;
    for (bool dup : {false, true}) {
        tabrix_descriptor_t* g = generate(x, dup);
        if (!g) continue;
        if (dup && g->p_decoded && !same(*x, *static_cast<R*>(g->p_decoded))) __builtin_trap();
        tabrix_descriptor_t* again = tabrix_NewDescriptor(g->i_tag, g->i_length, g->p_data);
        if (again) {
            R* y = decode(again);
            // Only an empty list comes back as a descriptor its decoder refuses.
            if (y ? !same(*x, *y) : again->i_length != 0) __builtin_trap();
            tabrix_DeleteDescriptors(again);
        }
        tabrix_DeleteDescriptors(g);
    }
}

void all_codecs(tabrix_descriptor_t* d) {
    check(&tabrix_DecodeNetworkNameDr, &tabrix_GenNetworkNameDr, d);
    check(&tabrix_DecodeServiceListDr, &tabrix_GenServiceListDr, d);
    check(&tabrix_DecodeStuffingDr, &tabrix_GenStuffingDr, d);
    check(&tabrix_DecodeSatDelivSysDr, &tabrix_GenSatDelivSysDr, d);
    check(&tabrix_DecodeCableDelivSysDr, &tabrix_GenCableDelivSysDr, d);
    check(&tabrix_DecodeVBIDataDr, &tabrix_GenVBIDataDr, d);
    check(&tabrix_DecodeBouquetNameDr, &tabrix_GenBouquetNameDr, d);
    check(&tabrix_DecodeServiceDr, &tabrix_GenServiceDr, d);
    check(&tabrix_DecodeCountryAvailability, &tabrix_GenCountryAvailabilityDr, d);
    check(&tabrix_DecodeLinkageDr, &tabrix_GenLinkageDr, d);
    check(&tabrix_DecodeNVODReferenceDr, &tabrix_GenNVODReferenceDr, d);
    check(&tabrix_DecodeTimeShiftedServiceDr, &tabrix_GenTimeShiftedServiceDr, d);
    check(&tabrix_DecodeShortEventDr, &tabrix_GenShortEventDr, d);
    check(&tabrix_DecodeExtendedEventDr, &tabrix_GenExtendedEventDr, d);
    check(&tabrix_DecodeTimeShiftedEventDr, &tabrix_GenTimeShiftedEventDr, d);
    check(&tabrix_DecodeComponentDr, &tabrix_GenComponentDr, d);
    check(&tabrix_DecodeStreamIdentifierDr, &tabrix_GenStreamIdentifierDr, d);
    check(&tabrix_DecodeCAIdentifierDr, &tabrix_GenCAIdentifierDr, d);
    check(&tabrix_DecodeContentDr, &tabrix_GenContentDr, d);
    check(&tabrix_DecodeParentalRatingDr, &tabrix_GenParentalRatingDr, d);
    check(&tabrix_DecodeTeletextDr, &tabrix_GenTeletextDr, d);
    check(&tabrix_DecodeLocalTimeOffsetDr, &tabrix_GenLocalTimeOffsetDr, d);
    check(&tabrix_DecodeSubtitlingDr, &tabrix_GenSubtitlingDr, d);
    check(&tabrix_DecodeTerrDelivSysDr, &tabrix_GenTerrDelivSysDr, d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t i = 0;
    for (unsigned n = 0; i + 2 <= size; ++n) {
        uint8_t tag = data[i];
        if (n % 8 != 7) tag = uint8_t(0x40 + tag % 27);
        size_t len = data[i + 1];
        if (len > size - i - 2) len = size - i - 2;
        // An exact-size private copy, so that a read past the body is seen.
        tabrix_descriptor_t* d = tabrix_NewDescriptor(tag, uint8_t(len), data + i + 2);
        if (d) {
            all_codecs(d);
            tabrix_DeleteDescriptors(d);
        }
        i += 2 + len;
    }
    return 0;
}
