// Raw descriptor records and lists.
#include <tabrix/descriptor.h>

#include <cstdlib>
#include <cstring>

#include "descriptor_record.h"
#include "util/bytes.h"
#include "util/carve.h"
#include "util/check.h"

namespace {
// The body of a descriptor made by tabrix_NewDescriptor lies right after
// its record, in the same block: one allocation per descriptor.
uint8_t* inline_body(tabrix_descriptor_t* d) { return reinterpret_cast<uint8_t*>(d + 1); }
}  // namespace

tabrix_descriptor_t* tabrix::new_descriptor(Carver* c, uint8_t i_tag, uint8_t i_length, const uint8_t* p_data) {
    // An empty body still gets a byte, so that empty descriptors are kept
    // like any other.
    auto* d = take_record<tabrix_descriptor_t>(c, sizeof(tabrix_descriptor_t) + (i_length ? i_length : 1));
    if (!d) return nullptr;
    d->p_data = inline_body(d);
    d->i_tag = i_tag;
    d->i_length = i_length;
    if (p_data && i_length) tabrix::copy_bytes(d->p_data, p_data, i_length);
    d->p_next = nullptr;
    d->p_decoded = nullptr;
    return d;
}

extern "C" tabrix_descriptor_t* tabrix_NewDescriptor(uint8_t i_tag, uint8_t i_length, const uint8_t* p_data) {
    return tabrix::new_descriptor(nullptr, i_tag, i_length, p_data);
}

extern "C" tabrix_descriptor_t* tabrix_AddDescriptor(tabrix_descriptor_t* p_first_descriptor,
                                                     tabrix_descriptor_t* p_descriptor) {
    TABRIX_REQUIRE(p_descriptor);
    if (!p_first_descriptor) return p_descriptor;
    tabrix_descriptor_t* last = p_first_descriptor;
    while (last->p_next) last = last->p_next;
    last->p_next = p_descriptor;
    return p_first_descriptor;
}

void tabrix::delete_descriptors(tabrix_descriptor_t* p_descriptor, Releaser& release) {
    while (p_descriptor) {
        tabrix_descriptor_t* next = p_descriptor->p_next;
        if (p_descriptor->p_data != inline_body(p_descriptor)) std::free(p_descriptor->p_data);
        if (p_descriptor->p_decoded) std::free(p_descriptor->p_decoded);
        release(p_descriptor);
        p_descriptor = next;
    }
}

extern "C" void tabrix_DeleteDescriptors(tabrix_descriptor_t* p_descriptor) {
    tabrix::Releaser release;
    tabrix::delete_descriptors(p_descriptor, release);
}

extern "C" void* tabrix_DuplicateDecodedDescriptor(const void* p_decoded, size_t i_size) {
    if (!p_decoded) return nullptr;
    // The copy covers the whole block, so there is nothing left to clear.
    void* copy = std::malloc(i_size ? i_size : 1);
    if (!copy) return nullptr;
    if (i_size) std::memcpy(copy, p_decoded, i_size);
    return copy;
}

extern "C" bool tabrix_IsDescriptorDecoded(const tabrix_descriptor_t* p_descriptor) {
    return p_descriptor->p_decoded != nullptr;
}

extern "C" bool tabrix_CanDecodeAsDescriptor(const tabrix_descriptor_t* p_descriptor, const uint8_t i_tag) {
    return p_descriptor && p_descriptor->i_tag == i_tag;
}
