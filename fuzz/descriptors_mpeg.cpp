// The MPEG-2 descriptor codecs (tags 0x02 to 0x1c) on arbitrary bytes: the
// input is read as a descriptor loop (tag, length, body; the last body cut
// to what is left, the tag forced into 0x02..0x1c on most of them), every
// codec decodes every descriptor, and what decodes must generate a
// descriptor that decodes to the same record.
#include <tabrix/all.h>

#include <cstdlib>
#include <cstring>

namespace {

template <class R>
void check(R* (*decode)(tabrix_descriptor_t*), tabrix_descriptor_t* (*generate)(R*, bool),
           tabrix_descriptor_t* d) {
    R* x = decode(d);
    if (!x || !generate) return;
    tabrix_descriptor_t* g = generate(x, false);
    if (!g) return;
    R* y = decode(g);
    if (!y || std::memcmp(x, y, sizeof(R)) != 0) __builtin_trap();
    tabrix_DeleteDescriptors(g);
}

void all_codecs(tabrix_descriptor_t* d) {
    check(&tabrix_DecodeVStreamDr, &tabrix_GenVStreamDr, d);
    check(&tabrix_DecodeAStreamDr, &tabrix_GenAStreamDr, d);
    check(&tabrix_DecodeHierarchyDr, &tabrix_GenHierarchyDr, d);
    check(&tabrix_DecodeRegistrationDr, &tabrix_GenRegistrationDr, d);
    check(&tabrix_DecodeDSAlignmentDr, &tabrix_GenDSAlignmentDr, d);
    check(&tabrix_DecodeTargetBgGridDr, &tabrix_GenTargetBgGridDr, d);
    check(&tabrix_DecodeVWindowDr, &tabrix_GenVWindowDr, d);
    check(&tabrix_DecodeCADr, &tabrix_GenCADr, d);
    check(&tabrix_DecodeISO639Dr, &tabrix_GenISO639Dr, d);
    check(&tabrix_DecodeSystemClockDr, &tabrix_GenSystemClockDr, d);
    check(&tabrix_DecodeMxBuffUtilizationDr, &tabrix_GenMxBuffUtilizationDr, d);
    check(&tabrix_DecodeCopyrightDr, &tabrix_GenCopyrightDr, d);
    check(&tabrix_DecodeMaxBitrateDr, &tabrix_GenMaxBitrateDr, d);
    check(&tabrix_DecodePrivateDataDr, &tabrix_GenPrivateDataDr, d);
    check(&tabrix_DecodeSmoothingBufferDr, &tabrix_GenSmoothingBufferDr, d);
    check(&tabrix_DecodeSTDDr, &tabrix_GenSTDDr, d);
    check(&tabrix_DecodeIBPDr, &tabrix_GenIBPDr, d);
    check<tabrix_carousel_id_dr_t>(&tabrix_DecodeCarouselIdDr, nullptr, d);
    check<tabrix_association_tag_dr_t>(&tabrix_DecodeAssociationTagDr, nullptr, d);
    check(&tabrix_DecodeMPEG4VideoDr, &tabrix_GenMPEG4VideoDr, d);
    check(&tabrix_DecodeMPEG4AudioDr, &tabrix_GenMPEG4AudioDr, d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t i = 0;
    for (unsigned n = 0; i + 2 <= size; ++n) {
        uint8_t tag = data[i];
        if (n % 8 != 7) tag = uint8_t(0x02 + tag % 27);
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
