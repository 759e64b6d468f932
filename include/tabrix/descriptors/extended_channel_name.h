/* Extended channel name descriptor (tag 0xa0) of ATSC virtual channels. */
#ifndef TABRIX_DESCRIPTORS_EXTENDED_CHANNEL_NAME_H
#define TABRIX_DESCRIPTORS_EXTENDED_CHANNEL_NAME_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The long channel name, a multiple string structure kept as raw bytes. */
typedef struct tabrix_extended_channel_name_dr_s {
    uint8_t i_long_channel_name_length; /* descriptor_length */
    uint8_t i_long_channel_name[256];
} tabrix_extended_channel_name_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, an empty descriptor, or out of memory.
 * The one decoder of the library whose name has no Decode in it. */
TABRIX_API tabrix_extended_channel_name_dr_t *tabrix_ExtendedChannelNameDr(tabrix_descriptor_t *p_descriptor);

#ifdef __cplusplus
}
#endif

#endif
