// Sections straight into the gather functions of the PAT, PMT, CAT and RST
// decoders (no CRC_32 in the way), and every delivered table back through
// its generator. The input is a run of sections, each 3 + section_length
// bytes, as in a section dump.
#include <tabrix/all.h>

#include <algorithm>
#include <cstring>

namespace {

tabrix_t* g_handle;  // for the generators, set per input

template <class T>
void regenerate(T* table);
template <>
void regenerate(tabrix_pat_t* t) {
    tabrix_DeletePSISections(tabrix_pat_sections_generate(g_handle, t, t->i_version % 5));
    tabrix_pat_delete(t);
}
template <>
void regenerate(tabrix_pmt_t* t) {
    tabrix_DeletePSISections(tabrix_pmt_sections_generate(g_handle, t));
    tabrix_pmt_delete(t);
}
template <>
void regenerate(tabrix_cat_t* t) {
    tabrix_DeletePSISections(tabrix_cat_sections_generate(g_handle, t));
    tabrix_cat_delete(t);
}
template <>
void regenerate(tabrix_rst_t* t) {
    tabrix_DeletePSISections(tabrix_rst_sections_generate(g_handle, t));
    tabrix_rst_delete(t);
}
template <class T>
void on_table(void*, T* t) {
    regenerate(t);
}

// A received section as packet reassembly hands it over.
tabrix_psi_section_t* section(const uint8_t* data, size_t total) {
    tabrix_psi_section_t* s = tabrix_NewPSISection(int(std::max<size_t>(total, 8)));
    if (!s) return nullptr;
    std::memcpy(s->p_data, data, total);
    uint8_t* d = s->p_data;
    s->i_table_id = d[0];
    s->b_syntax_indicator = (d[1] & 0x80) != 0;
    s->b_private_indicator = (d[1] & 0x40) != 0;
    s->i_length = uint16_t(total - 3);
    s->p_payload_end = d + total;
    if (s->b_syntax_indicator) {
        s->p_payload_end = s->i_length >= 4 ? d + total - 4 : d + 3;
        s->i_extension = uint16_t(d[3] << 8 | d[4]);
        s->i_version = uint8_t((d[5] >> 1) & 0x1f);
        s->b_current_next = (d[5] & 0x01) != 0;
        s->i_number = d[6];
        s->i_last_number = d[7];
        s->p_payload_start = d + 8;
    } else {
        s->b_current_next = true;
        s->p_payload_start = d + 3;
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tabrix_t* pat = tabrix_new(nullptr, TABRIX_MSG_DEBUG);
    tabrix_t* pmt = tabrix_new(nullptr, TABRIX_MSG_DEBUG);
    tabrix_t* cat = tabrix_new(nullptr, TABRIX_MSG_DEBUG);
    tabrix_t* rst = tabrix_new(nullptr, TABRIX_MSG_DEBUG);
    g_handle = pat;
    tabrix_pat_attach(pat, &on_table<tabrix_pat_t>, nullptr);
    // The PMT decoder serves the program of the first section.
    const uint16_t program = size >= 5 ? uint16_t(data[3] << 8 | data[4]) : 0;
    tabrix_pmt_attach(pmt, program, &on_table<tabrix_pmt_t>, nullptr);
    tabrix_cat_attach(cat, &on_table<tabrix_cat_t>, nullptr);
    tabrix_rst_attach(rst, &on_table<tabrix_rst_t>, nullptr);

    size_t i = 0;
    while (i + 3 <= size) {
        const size_t total = std::min<size_t>(3u + (size_t(data[i + 1] & 0x0f) << 8 | data[i + 2]), size - i);
        const struct {
            tabrix_t* h;
            tabrix_callback_gather_t gather;
        } decoders[] = {{pat, tabrix_pat_sections_gather}, {pmt, tabrix_pmt_sections_gather},
                        {cat, tabrix_cat_sections_gather}, {rst, tabrix_rst_sections_gather}};
        for (const auto& d : decoders)
            if (tabrix_psi_section_t* s = section(data + i, total)) d.gather(d.h, s);
        i += total;
    }

    tabrix_pat_detach(pat);
    tabrix_pmt_detach(pmt);
    tabrix_cat_detach(cat);
    tabrix_rst_detach(rst);
    for (tabrix_t* h : {pat, pmt, cat, rst}) tabrix_delete(h);
    return 0;
}
