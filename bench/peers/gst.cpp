// GStreamer's mpegts library as a peer, through its public API as any user
// would call it: gst_mpegts_section_new on each section, the section's
// gst_mpegts_section_get_* parser, a walk over its items and descriptors,
// and (descriptor mode) the library's parser for each descriptor it has one
// for, every result released again.
#define GST_USE_UNSTABLE_API 1
#include <gst/gst.h>
#include <gst/mpegts/mpegts.h>

#include "compare/compare.h"

namespace bench {
namespace {

// Carries the mode and the tally through the nested walks. t is borrowed from run and must outlive
// the Walk.
struct Walk {
    bool decode;
    Tally* t;

    void parse(const GstMpegtsDescriptor* d);

    // Counts the descriptors of one loop; a null array is an empty one. Without decode the
    // descriptors are still counted and their lengths summed, but decoded stays at zero.
    void list(GPtrArray* descriptors) {
        if (!descriptors) return;
        for (guint i = 0; i < descriptors->len; ++i) {
            auto* d = static_cast<GstMpegtsDescriptor*>(g_ptr_array_index(descriptors, i));
            ++t->descriptors;
            t->sum += d->length;
            if (decode) parse(d);
        }
    }
    // Calls each on the elements of an array as untyped pointers; the caller casts them to the
    // item type that the table holds. A null array means no items.
    template <class F>
    void items(GPtrArray* a, F&& each) {
        if (!a) return;
        for (guint i = 0; i < a->len; ++i) each(g_ptr_array_index(a, i));
    }
};

// Picks the library's parser by descriptor tag, releases what it returned and counts the
// descriptor as decoded on success. In the cases below the assignment inside the if keeps the
// result for that count, while the release runs only when the parser succeeded and handed
// something over.
void Walk::parse(const GstMpegtsDescriptor* d) {
    // The CA parser takes a non-const pointer; the other calls use d as it is.
    auto* md = const_cast<GstMpegtsDescriptor*>(d);
    bool ok = false;
    switch (d->tag) {
    case GST_MTS_DESC_CA: {
        guint16 sys, pid;
        // Points into the descriptor's own bytes, so there is nothing to free.
        const guint8* priv;
        gsize size;
        ok = gst_mpegts_descriptor_parse_ca(md, &sys, &pid, &priv, &size);
        break;
    }
    case GST_MTS_DESC_ISO_639_LANGUAGE: {
        // Structures the library allocates have a free function of their own, which also releases
        // what they hold; g_free alone would not do that.
        GstMpegtsISO639LanguageDescriptor* r = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_iso_639_language(d, &r))) gst_mpegts_iso_639_language_descriptor_free(r);
        break;
    }
    case GST_MTS_DESC_DVB_NETWORK_NAME: {
        gchar* s = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_network_name(d, &s))) g_free(s);
        break;
    }
    case GST_MTS_DESC_DVB_SERVICE_LIST: {
        GPtrArray* l = nullptr;
        // The caller owns a reference to the returned array and gives it up here.
        if ((ok = gst_mpegts_descriptor_parse_dvb_service_list(d, &l))) g_ptr_array_unref(l);
        break;
    }
    case GST_MTS_DESC_DVB_STUFFING: {
        guint8* s = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_stuffing(d, &s))) g_free(s);
        break;
    }
    case GST_MTS_DESC_DVB_SATELLITE_DELIVERY_SYSTEM: {
        // The delivery system parsers fill a structure supplied by the caller, here on the stack,
        // so nothing is released afterwards.
        GstMpegtsSatelliteDeliverySystemDescriptor r;
        ok = gst_mpegts_descriptor_parse_satellite_delivery_system(d, &r);
        break;
    }
    case GST_MTS_DESC_DVB_CABLE_DELIVERY_SYSTEM: {
        GstMpegtsCableDeliverySystemDescriptor r;
        ok = gst_mpegts_descriptor_parse_cable_delivery_system(d, &r);
        break;
    }
    case GST_MTS_DESC_DVB_BOUQUET_NAME: {
        gchar* s = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_bouquet_name(d, &s))) g_free(s);
        break;
    }
    case GST_MTS_DESC_DVB_SERVICE: {
        GstMpegtsDVBServiceType type;
        gchar *name = nullptr, *provider = nullptr;
        // Both strings belong to the caller. g_free accepts null, so a string left unset does no
        // harm.
        if ((ok = gst_mpegts_descriptor_parse_dvb_service(d, &type, &name, &provider))) {
            g_free(name);
            g_free(provider);
        }
        break;
    }
    case GST_MTS_DESC_DVB_LINKAGE: {
        GstMpegtsDVBLinkageDescriptor* r = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_linkage(d, &r))) gst_mpegts_dvb_linkage_descriptor_free(r);
        break;
    }
    case GST_MTS_DESC_DVB_SHORT_EVENT: {
        gchar *lang = nullptr, *name = nullptr, *text = nullptr;
        // All three strings are separate allocations, and each needs its own g_free.
        if ((ok = gst_mpegts_descriptor_parse_dvb_short_event(d, &lang, &name, &text))) {
            g_free(lang);
            g_free(name);
            g_free(text);
        }
        break;
    }
    case GST_MTS_DESC_DVB_EXTENDED_EVENT: {
        GstMpegtsExtendedEventDescriptor* r = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_extended_event(d, &r))) gst_mpegts_extended_event_descriptor_free(r);
        break;
    }
    case GST_MTS_DESC_DVB_COMPONENT: {
        GstMpegtsComponentDescriptor* r = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_component(d, &r))) gst_mpegts_dvb_component_descriptor_free(r);
        break;
    }
    case GST_MTS_DESC_DVB_STREAM_IDENTIFIER: {
        // The result is a plain value, so success is all there is to record.
        guint8 tag;
        ok = gst_mpegts_descriptor_parse_dvb_stream_identifier(d, &tag);
        break;
    }
    case GST_MTS_DESC_DVB_CA_IDENTIFIER: {
        GArray* l = nullptr;
        // This is a GArray of values, not a GPtrArray, and needs the matching unref.
        if ((ok = gst_mpegts_descriptor_parse_dvb_ca_identifier(d, &l))) g_array_unref(l);
        break;
    }
    case GST_MTS_DESC_DVB_CONTENT: {
        GPtrArray* l = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_content(d, &l))) g_ptr_array_unref(l);
        break;
    }
    case GST_MTS_DESC_DVB_PARENTAL_RATING: {
        GPtrArray* l = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_parental_rating(d, &l))) g_ptr_array_unref(l);
        break;
    }
    case GST_MTS_DESC_DVB_TELETEXT: {
        // Teletext entries are fetched one at a time by index. The descriptor counts as decoded
        // once if at least one entry parses: with 3 entries of which 2 parse, decoded still rises
        // by 1. With no entries it does not count.
        const guint n = gst_mpegts_descriptor_parse_dvb_teletext_nb(d);
        for (guint i = 0; i < n; ++i) {
            gchar* lang = nullptr;
            GstMpegtsDVBTeletextType type;
            guint8 magazine, page;
            if (gst_mpegts_descriptor_parse_dvb_teletext_idx(d, i, &lang, &type, &magazine, &page)) {
                ok = true;
                g_free(lang);
            }
        }
        break;
    }
    case GST_MTS_DESC_DVB_SUBTITLING: {
        // Same scheme as for teletext: ok is set by any entry that parses, and each language
        // string is freed inside the loop.
        const guint n = gst_mpegts_descriptor_parse_dvb_subtitling_nb(d);
        for (guint i = 0; i < n; ++i) {
            gchar* lang = nullptr;
            guint8 type;
            guint16 composition, ancillary;
            if (gst_mpegts_descriptor_parse_dvb_subtitling_idx(d, i, &lang, &type, &composition, &ancillary)) {
                ok = true;
                g_free(lang);
            }
        }
        break;
    }
    case GST_MTS_DESC_DVB_TERRESTRIAL_DELIVERY_SYSTEM: {
        GstMpegtsTerrestrialDeliverySystemDescriptor r;
        ok = gst_mpegts_descriptor_parse_terrestrial_delivery_system(d, &r);
        break;
    }
    case GST_MTS_DESC_DVB_MULTILINGUAL_NETWORK_NAME: {
        GPtrArray* l = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_multilingual_network_name(d, &l))) g_ptr_array_unref(l);
        break;
    }
    case GST_MTS_DESC_DVB_MULTILINGUAL_BOUQUET_NAME: {
        GPtrArray* l = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_multilingual_bouquet_name(d, &l))) g_ptr_array_unref(l);
        break;
    }
    case GST_MTS_DESC_DVB_MULTILINGUAL_SERVICE_NAME: {
        GPtrArray* l = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_multilingual_service_name(d, &l))) g_ptr_array_unref(l);
        break;
    }
    case GST_MTS_DESC_DVB_MULTILINGUAL_COMPONENT: {
        guint8 tag;
        GPtrArray* l = nullptr;
        // The tag comes back by value; only the array has to be released.
        if ((ok = gst_mpegts_descriptor_parse_dvb_multilingual_component(d, &tag, &l))) g_ptr_array_unref(l);
        break;
    }
    case GST_MTS_DESC_DVB_PRIVATE_DATA_SPECIFIER: {
        guint32 spec;
        guint8* data = nullptr;
        guint8 len;
        // data is the caller's copy of the private bytes that follow the specifier; it is freed,
        // while spec and len are plain values.
        if ((ok = gst_mpegts_descriptor_parse_dvb_private_data_specifier(d, &spec, &data, &len))) g_free(data);
        break;
    }
    case GST_MTS_DESC_DVB_FREQUENCY_LIST: {
        gboolean offset;
        GArray* l = nullptr;
        // Another GArray, as for the CA identifiers, so g_array_unref again.
        if ((ok = gst_mpegts_descriptor_parse_dvb_frequency_list(d, &offset, &l))) g_array_unref(l);
        break;
    }
    case GST_MTS_DESC_DVB_DATA_BROADCAST: {
        GstMpegtsDataBroadcastDescriptor* r = nullptr;
        if ((ok = gst_mpegts_descriptor_parse_dvb_data_broadcast(d, &r))) gst_mpegts_dvb_data_broadcast_descriptor_free(r);
        break;
    }
    case GST_MTS_DESC_DVB_SCRAMBLING: {
        GstMpegtsDVBScramblingModeType mode;
        ok = gst_mpegts_descriptor_parse_dvb_scrambling(d, &mode);
        break;
    }
    case GST_MTS_DESC_DVB_DATA_BROADCAST_ID: {
        guint16 id;
        guint8* bytes = nullptr;
        guint8 len;
        // As with the private data specifier, the bytes after the id come back as a copy to free.
        if ((ok = gst_mpegts_descriptor_parse_dvb_data_broadcast_id(d, &id, &bytes, &len))) g_free(bytes);
        break;
    }
    case GST_MTS_DESC_DTG_LOGICAL_CHANNEL: {
        // Filled in place like the delivery system structures.
        GstMpegtsLogicalChannelDescriptor r;
        ok = gst_mpegts_descriptor_parse_logical_channel(d, &r);
        break;
    }
    // A tag without a case leaves ok false: the descriptor has been counted by list, but not as
    // decoded.
    default: break;
    }
    // One place for all cases, so a descriptor adds at most one to decoded.
    if (ok) ++t->decoded;
}

// Parses one section; false when the library does not know its table.
bool parse(Walk& w, GstMpegtsSection* s) {
    // The section type selects the getter, which parses the section and returns null on failure.
    // Ownership differs: the PAT, CAT and TDT getters hand over a reference that must be dropped
    // here, while the const results belong to the section and stay valid until run releases it.
    switch (GST_MPEGTS_SECTION_TYPE(s)) {
    case GST_MPEGTS_SECTION_PAT: {
        GPtrArray* programs = gst_mpegts_section_get_pat(s);
        if (!programs) return false;
        // There are no descriptors in a PAT; the number of programmes goes into the sum so that
        // the result is used.
        w.t->sum += programs->len;
        g_ptr_array_unref(programs);
        return true;
    }
    case GST_MPEGTS_SECTION_CAT: {
        // The CAT getter returns the descriptor array itself, with no table structure around it.
        GPtrArray* d = gst_mpegts_section_get_cat(s);
        if (!d) return false;
        w.list(d);
        g_ptr_array_unref(d);
        return true;
    }
    case GST_MPEGTS_SECTION_PMT: {
        const GstMpegtsPMT* pmt = gst_mpegts_section_get_pmt(s);
        if (!pmt) return false;
        w.list(pmt->descriptors);
        // The descriptors of the programme come first, then those of each stream. The tables below
        // follow the same order: table-level list, where there is one, then the items.
        w.items(pmt->streams, [&](gpointer p) { w.list(static_cast<GstMpegtsPMTStream*>(p)->descriptors); });
        return true;
    }
    case GST_MPEGTS_SECTION_NIT: {
        const GstMpegtsNIT* nit = gst_mpegts_section_get_nit(s);
        if (!nit) return false;
        w.list(nit->descriptors);
        w.items(nit->streams, [&](gpointer p) { w.list(static_cast<GstMpegtsNITStream*>(p)->descriptors); });
        return true;
    }
    // The BAT has its own getter and stream type, though it is walked just like the NIT.
    case GST_MPEGTS_SECTION_BAT: {
        const GstMpegtsBAT* bat = gst_mpegts_section_get_bat(s);
        if (!bat) return false;
        w.list(bat->descriptors);
        w.items(bat->streams, [&](gpointer p) { w.list(static_cast<GstMpegtsBATStream*>(p)->descriptors); });
        return true;
    }
    case GST_MPEGTS_SECTION_SDT: {
        const GstMpegtsSDT* sdt = gst_mpegts_section_get_sdt(s);
        if (!sdt) return false;
        w.items(sdt->services, [&](gpointer p) { w.list(static_cast<GstMpegtsSDTService*>(p)->descriptors); });
        return true;
    }
    case GST_MPEGTS_SECTION_EIT: {
        const GstMpegtsEIT* eit = gst_mpegts_section_get_eit(s);
        if (!eit) return false;
        w.items(eit->events, [&](gpointer p) { w.list(static_cast<GstMpegtsEITEvent*>(p)->descriptors); });
        return true;
    }
    case GST_MPEGTS_SECTION_TDT: {
        GstDateTime* t = gst_mpegts_section_get_tdt(s);
        if (!t) return false;
        // Only a time is returned, with no descriptors; the reference is the caller's.
        gst_date_time_unref(t);
        return true;
    }
    case GST_MPEGTS_SECTION_TOT: {
        const GstMpegtsTOT* tot = gst_mpegts_section_get_tot(s);
        if (!tot) return false;
        w.list(tot->descriptors);
        return true;
    }
    case GST_MPEGTS_SECTION_SCTE_SIT: {
        const GstMpegtsSCTESIT* sit = gst_mpegts_section_get_scte_sit(s);
        if (!sit) return false;
        // Only the number of descriptors is added; they are not walked, so they add nothing to the
        // sum or to decoded.
        if (sit->descriptors) w.t->descriptors += sit->descriptors->len;
        return true;
    }
    case GST_MPEGTS_SECTION_ATSC_TVCT:
    case GST_MPEGTS_SECTION_ATSC_CVCT: {
        // Both channel tables come back as the same structure, but each getter accepts only its
        // own section type, so the choice has to follow the type.
        const GstMpegtsAtscVCT* vct = GST_MPEGTS_SECTION_TYPE(s) == GST_MPEGTS_SECTION_ATSC_TVCT
                                          ? gst_mpegts_section_get_atsc_tvct(s)
                                          : gst_mpegts_section_get_atsc_cvct(s);
        if (!vct) return false;
        w.list(vct->descriptors);
        w.items(vct->sources, [&](gpointer p) { w.list(static_cast<GstMpegtsAtscVCTSource*>(p)->descriptors); });
        return true;
    }
    case GST_MPEGTS_SECTION_ATSC_MGT: {
        const GstMpegtsAtscMGT* mgt = gst_mpegts_section_get_atsc_mgt(s);
        if (!mgt) return false;
        w.list(mgt->descriptors);
        w.items(mgt->tables, [&](gpointer p) { w.list(static_cast<GstMpegtsAtscMGTTable*>(p)->descriptors); });
        return true;
    }
    case GST_MPEGTS_SECTION_ATSC_EIT: {
        const GstMpegtsAtscEIT* eit = gst_mpegts_section_get_atsc_eit(s);
        if (!eit) return false;
        w.items(eit->events, [&](gpointer p) { w.list(static_cast<GstMpegtsAtscEITEvent*>(p)->descriptors); });
        return true;
    }
    // No descriptors are walked for this table; a non-null result is all that counts.
    case GST_MPEGTS_SECTION_ATSC_ETT: return gst_mpegts_section_get_atsc_ett(s) != nullptr;
    case GST_MPEGTS_SECTION_ATSC_STT: {
        const GstMpegtsAtscSTT* stt = gst_mpegts_section_get_atsc_stt(s);
        if (!stt) return false;
        w.list(stt->descriptors);
        return true;
    }
    // Any other type is reported as not handled, so run leaves it out of sections and covered.
    default: return false;
    }
}

// Parses every section of the input once and returns a fresh tally.
Tally run(const Input& in, bool descriptors) {
    // Runs on the first call only. GStreamer has to be initialised before its mpegts library, and
    // both before any section is made.
    static const bool ready = [] {
        gst_init(nullptr, nullptr);
        gst_mpegts_initialize();
        return true;
    }();
    (void)ready;
    Tally t;
    // Built for each call, since it points at this call's tally.
    Walk w{descriptors, &t};
    for (const SectionRef& ref : in.sections) {
        // The section takes the bytes over and releases them with itself.
        auto* data = static_cast<guint8*>(g_memdup2(in.section(ref), ref.length));
        // The PID is passed because the library identifies a section by PID as well as table_id.
        GstMpegtsSection* s = gst_mpegts_section_new(ref.pid, data, ref.length);
        // A section the library rejects outright is skipped and counts as neither handled nor
        // covered.
        if (!s) continue;
        if (parse(w, s)) {
            // Only sections whose table was parsed are counted, so covered over the input's
            // section bytes gives the share this library handled.
            ++t.sections;
            t.covered += ref.length;
        }
        // Must come after parse, because the borrowed table structures go away with the section.
        gst_mpegts_section_unref(s);
    }
    return t;
}

}  // namespace

// The true makes register_all add both gst and gst_nodesc, and run receives the mode as its second
// argument.
Peer gst_peer() { return {"gst", true, &run}; }

}  // namespace bench
