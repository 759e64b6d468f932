/*
 * Raw descriptors: tag, length and a private copy of the body, with the
 * decoded form a descriptor codec caches in p_decoded.
 */
#ifndef TABRIX_DESCRIPTOR_H
#define TABRIX_DESCRIPTOR_H

#include <tabrix/tabrix.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tabrix_descriptor_s tabrix_descriptor_t;

/* One descriptor of a list. p_data (i_length bytes) and p_decoded (one heap
 * block) are owned by the record. */
struct tabrix_descriptor_s {
    uint8_t i_tag;
    uint8_t i_length;
    uint8_t *p_data;
    tabrix_descriptor_t *p_next;
    void *p_decoded;
};

/* A new descriptor; the body is copied from p_data when it is not null and
 * left for the caller to fill otherwise. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_NewDescriptor(uint8_t i_tag, uint8_t i_length,
                                                     const uint8_t *p_data);
/* Appends an unlinked descriptor to a list and returns the list's first element. */
TABRIX_API tabrix_descriptor_t *tabrix_AddDescriptor(tabrix_descriptor_t *p_first_descriptor,
                                                     tabrix_descriptor_t *p_descriptor);
/* Releases every descriptor of a list with its body and decoded form (null accepted). */
TABRIX_API void tabrix_DeleteDescriptors(tabrix_descriptor_t *p_descriptor);
/* A new block of i_size bytes holding a copy of p_decoded; null when p_decoded is null or on out of memory. */
TABRIX_API void *tabrix_DuplicateDecodedDescriptor(const void *p_decoded, size_t i_size);
/* True when the descriptor carries a decoded form. */
TABRIX_API bool tabrix_IsDescriptorDecoded(const tabrix_descriptor_t *p_descriptor);
/* True when the descriptor is not null and has the tag. */
TABRIX_API bool tabrix_CanDecodeAsDescriptor(const tabrix_descriptor_t *p_descriptor, const uint8_t i_tag);

#ifdef __cplusplus
}
#endif

#endif
