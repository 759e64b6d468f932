// The private descriptors of DVB networks that a private_data_specifier
// binds (ETSI TS 101 162 registers the specifiers): the logical channel
// number descriptor read where no specifier is in force, and the logical
// channel descriptors of EACEM/EICTA (IEC 62216), NorDig, BSkyB,
// Eutelsat and Free TV Australia.
#include "registry/describe.h"
#include "registry/fields.h"

namespace tabrix::registry {
namespace {

constexpr uint32_t kBSkyB = 0x00000002;
constexpr uint32_t kEacem = 0x00000028;
constexpr uint32_t kNorDig = 0x00000029;
constexpr uint32_t kEutelsat = 0x0000055f;
// The first specifier of the Australian terrestrial networks (Free TV
// Australia); its operational practice gives the logical channel
// descriptor 0x83 the layout of EACEM's.
constexpr uint32_t kFreeTvAustralia = 0x00003200;

// One entry of a service id, a visibility flag and a channel number of
// `bits` bits.
template <class D, class E>
void channel_entry(D& d, E* e, int bits) {
    d.u("service_id", e->i_service_id, 16)
        .flag("visible_service", e->b_visible_service_flag)
        .u("logical_channel_number", e->i_logical_channel_number, bits);
}

// The entries of such a descriptor.
template <class D, class T>
void channel_entries(D& d, T* x, int bits) {
    d.items_in("entries", x->entry, x->i_number_of_entries, [bits](auto& e, auto* c) { channel_entry(e, c, bits); });
}

TABRIX_DESCRIPTOR_FIELDS(lcn, 0x83, kDvb, "logical_channel_number", tabrix_DecodeLCNDr, tabrix_GenLCNDr, flat) {
    channel_entries(d, x, 10);
}

TABRIX_DESCRIPTOR_UNDER(eacem_lcn, kEacem, "logical_channel_number", lcn);
TABRIX_DESCRIPTOR_UNDER(free_tv_australia_lcn, kFreeTvAustralia, "logical_channel_number", lcn);

TABRIX_PRIVATE_DESCRIPTOR_FIELDS(hd_simulcast_lcn, 0x88, kDvb, kEacem, "HD_simulcast_logical_channel",
                                 tabrix_DecodeHDSimulcastLCNDr, tabrix_GenHDSimulcastLCNDr, flat) {
    channel_entries(d, x, 10);
}

TABRIX_PRIVATE_DESCRIPTOR_FIELDS(nordig_lcn_v1, 0x83, kDvb, kNorDig, "NorDig_logical_channel_v1",
                                 tabrix_DecodeNorDigLCNv1Dr, tabrix_GenNorDigLCNv1Dr, flat) {
    channel_entries(d, x, 14);
}

TABRIX_PRIVATE_DESCRIPTOR(nordig_lcn_v2, 0x87, kDvb, kNorDig, "NorDig_logical_channel_v2", tabrix_DecodeNorDigLCNv2Dr,
                          tabrix_GenNorDigLCNv2Dr, flat) {
    Arr lists = o.arr("channel_lists");
    for (size_t i = 0; i < entries(x->i_number_of_lists, x->list); ++i) {
        const auto& l = x->list[i];
        Obj j = lists.obj();
        j.u("channel_list_id", l.i_channel_list_id);
        const size_t at = l.i_channel_list_name_offset < std::size(x->i_names) ? l.i_channel_list_name_offset : 0;
        const size_t n = l.i_channel_list_name_length < std::size(x->i_names) - at ? l.i_channel_list_name_length : 0;
        j.text("channel_list_name", si_text(x->i_names + at, n)).plain("country_code", code3(l.i_country_code));
        Arr services = j.arr("services");
        for (size_t k = l.i_first_service; k < size_t(l.i_first_service) + l.i_number_of_services && k < std::size(x->service);
             ++k)
            services.obj()
                .u("service_id", x->service[k].i_service_id)
                .flag("visible_service", x->service[k].b_visible_service_flag)
                .u("logical_channel_number", x->service[k].i_logical_channel_number);
    }
}

TABRIX_PRIVATE_DESCRIPTOR_FIELDS(sky_lcn, 0xb1, kDvb, kBSkyB, "BSkyB_logical_channel_number", tabrix_DecodeSkyLCNDr,
                                 tabrix_GenSkyLCNDr, flat) {
    d.hex("region_id", x->i_region_id, 4, 16);
    d.items_in("entries", x->entry, x->i_number_of_entries, [](auto& e, auto* c) {
        e.u("service_id", c->i_service_id, 16)
            .hex("service_type", c->i_service_type, 2, 8)
            .note([c] { return service_type_name(c->i_service_type); })
            .hex("channel_id", c->i_channel_id, 4, 16)
            .u("logical_channel_number", c->i_logical_channel_number, 16)
            .hex("sky_id", c->i_sky_id, 4, 16);
    });
}

TABRIX_PRIVATE_DESCRIPTOR_FIELDS(eutelsat_channel_number, 0x83, kDvb, kEutelsat, "eutelsat_channel_number",
                                 tabrix_DecodeEutelsatChannelNumberDr, tabrix_GenEutelsatChannelNumberDr, flat) {
    d.items_in("entries", x->entry, x->i_number_of_entries, [](auto& e, auto* c) {
        e.u("original_network_id", c->i_original_network_id, 16)
            .u("transport_stream_id", c->i_transport_stream_id, 16)
            .u("service_id", c->i_service_id, 16)
            .u("eutelsat_channel_number", c->i_eutelsat_channel_number, 12);
    });
}

}  // namespace

TABRIX_DESCRIPTORS_END(dvb_private_descriptors)

}  // namespace tabrix::registry
