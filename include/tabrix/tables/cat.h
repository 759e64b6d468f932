/*
 * CAT: the Conditional Access Table (table_id 0x01, PID 1), a list of
 * descriptors, typically CA_descriptors naming the EMM streams of the
 * conditional access systems in use. The decoder is attached directly to a
 * handle.
 */
#ifndef TABRIX_TABLES_CAT_H
#define TABRIX_TABLES_CAT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A CAT; owns its descriptors, in the order they were added (wire order
 * when decoded). */
typedef struct tabrix_cat_s {
    uint8_t i_version;
    bool b_current_next;
    tabrix_descriptor_t *p_first_descriptor;
} tabrix_cat_t;

/* Receives each new CAT, which belongs to the callee (tabrix_cat_delete). */
typedef void (*tabrix_cat_callback)(void *p_cb_data, tabrix_cat_t *p_new_cat);

/* The CAT decoder record. */
typedef struct tabrix_cat_decoder_s {
    tabrix_decoder_t head;
    tabrix_cat_callback pf_cat_callback;
    void *p_cb_data;
    tabrix_cat_t current_cat;               /* header of the last CAT delivered; list unused */
    tabrix_cat_t *p_building_cat;
} tabrix_cat_decoder_t;

/* Attaches a CAT decoder to a handle without decoder; false on out of memory. */
TABRIX_API bool tabrix_cat_attach(tabrix_t *p_tabrix, tabrix_cat_callback pf_cat_callback, void *p_cb_data);
/* Detaches it and releases everything it still holds. */
TABRIX_API void tabrix_cat_detach(tabrix_t *p_tabrix);

/* Sets the header fields of a CAT ("p_cat" asserted) and empties its list
 * without releasing it. */
TABRIX_API void tabrix_cat_init(tabrix_cat_t *p_cat, uint8_t i_version, bool b_current_next);
/* A new empty CAT, or null on out of memory. */
TABRIX_API tabrix_cat_t *tabrix_cat_new(uint8_t i_version, bool b_current_next);
/* Releases every descriptor. */
TABRIX_API void tabrix_cat_empty(tabrix_cat_t *p_cat);
/* Empties and releases a CAT (null accepted). */
TABRIX_API void tabrix_cat_delete(tabrix_cat_t *p_cat);
/* Appends a descriptor with a copy of i_length bytes of p_data; it belongs
 * to the CAT. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_cat_descriptor_add(tabrix_cat_t *p_cat, uint8_t i_tag, uint8_t i_length,
                                                          const uint8_t *p_data);

/* The decoder's gather function. */
TABRIX_API void tabrix_cat_sections_gather(tabrix_t *p_tabrix, tabrix_psi_section_t *p_section);
/* Adds the descriptors of a section list to a CAT. */
TABRIX_API void tabrix_cat_sections_decode(tabrix_cat_t *p_cat, tabrix_psi_section_t *p_section);
/* The 1024-byte sections that carry the CAT, as many as its descriptors
 * need. Null, after an error message, when a section cannot be allocated or
 * more than 256 would be needed. Release with tabrix_DeletePSISections. */
TABRIX_API tabrix_psi_section_t *tabrix_cat_sections_generate(tabrix_t *p_tabrix, tabrix_cat_t *p_cat);

#ifdef __cplusplus
}
#endif

#endif
