// The ATSC and SCTE descriptors and the names of the SCTE 35 splice
// descriptors (the logical channel number descriptor of DVB networks is in
// dvb_private.cpp).
#include "registry/describe.h"
#include "registry/fields.h"
#include "registry/scte35.h"

namespace tabrix::registry {
namespace {

// Only PSIP loops read tag 0x80 through this entry: its context is kAtsc alone, so a lookup with
// ctx kMpeg or kDvb skips it. The record is zero-filled, which lets two equal records be compared
// byte for byte.
TABRIX_DESCRIPTOR_FIELDS(atsc_stuffing, 0x80, kAtsc, "ATSC_stuffing", tabrix_DecodeAtscStuffingDr,
                         tabrix_GenAtscStuffingDr, zero_filled) {
    d.bytes_in("stuffing", x->i_bytes, x->i_length);
}

// The entry names no System, so a PMT loop reads 0x81 as AC-3 even before anything has shown the
// stream to be ATSC. An entry of the stream's own system for the same tag would still win, since
// the lookup prefers it to a plain one. There is no generator, so the record can be decoded but
// not written back.
TABRIX_DESCRIPTOR(ac3_audio, 0x81, kMpeg | kAtsc, "AC-3_audio_stream", tabrix_DecodeAc3AudioDr, nullptr, zero_filled) {
    o.u("sample_rate_code", x->i_sample_rate_code)
        .u("bsid", x->i_bsid)
        .u("bit_rate_code", x->i_bit_rate_code)
        .u("surround_mode", x->i_surround_mode)
        .u("bsmod", x->i_bsmod)
        .u("num_channels", x->i_num_channels)
        .flag("full_svc", x->b_full_svc)
        .hex("langcod", x->i_langcod, 2);
    // A num_channels of 0 is the 1+1 mode of A/52, two independent mono channels, and only then is
    // there a second language code to show.
    if (x->i_num_channels == 0) o.hex("langcod2", x->i_langcod2, 2);
    // In A/52 the bsmod values 0 and 1 are main services, which carry an id and a priority. From 2
    // up the service is an associated one, and the flags tell which main services it goes with.
    // The dump therefore has either mainid and priority or asvcflags, not both.
    if (x->i_bsmod < 2)
        o.u("mainid", x->i_mainid).u("priority", x->i_priority);
    else
        o.hex("asvcflags", x->i_asvcflags, 2);
    o.u("textlen", x->i_textlen).flag("text_code", x->b_text_code);
    // textlen is shown above as the record has it, while the bytes shown are counted by n, which
    // also takes the size of the array into account.
    const size_t n = entries(x->i_textlen, x->i_text);
    o.bytes("text", x->i_text, n);
    o.flag("language_flag", x->b_language_flag).flag("language_flag_2", x->b_language_flag_2);
    // Each language has its own flag, and a clear flag leaves its key out of the dump instead of
    // writing a null.
    if (x->b_language_flag) o.plain("language", code3(x->i_language));
    if (x->b_language_flag_2) o.plain("language_2", code3(x->i_language_2));
}

// This entry has no System either, so PMT loops of every stream read 0x86 as captions unless the
// stream's own system has an entry for it.
TABRIX_DESCRIPTOR(caption_service, 0x86, kMpeg | kAtsc, "caption_service", tabrix_DecodeCaptionServiceDr,
                  nullptr, flat) {
    Arr list = o.arr("services");
    for (size_t i = 0; i < entries(x->i_number_of_services, x->service); ++i) {
        const auto& s = x->service[i];
        list.obj()
            .plain("language", code3(s.i_iso_639_code))
            .flag("digital_cc", s.b_digital_cc)
            .flag("line21_field", s.b_line21_field)
            .u("caption_service_number", s.i_caption_service_number)
            .flag("easy_reader", s.b_easy_reader)
            .flag("wide_aspect_ratio", s.b_wide_aspect_ratio);
    }
}

// In a PMT loop this entry is read only once the stream is known as ATSC, through a PSIP loop or a
// GA94 registration descriptor met earlier. In a PSIP loop the lookup sets the system to ATSC
// itself. The regions own no storage: their dimensions and description texts lie in two pools of
// the record, and each region holds its place in them.
TABRIX_SYSTEM_DESCRIPTOR(content_advisory, 0x87, kMpeg | kAtsc, kAtscSystem, "content_advisory",
                         tabrix_DecodeContentAdvisoryDr, tabrix_GenContentAdvisoryDr, zero_filled) {
    Arr regions = o.arr("rating_regions");
    for (size_t i = 0; i < entries(x->i_rating_region_count, x->region); ++i) {
        const auto& g = x->region[i];
        Obj r = regions.obj();
        r.u("rating_region", g.i_rating_region);
        Arr dims = r.arr("dimensions");
        // The dimensions of all regions share one array. A region with first dimension 3 and 2
        // rated dimensions shows indexes 3 and 4. The second condition ends the loop at the end of
        // the pool whatever the region's counts say.
        for (size_t k = g.i_first_dimension; k < size_t(g.i_first_dimension) + g.i_rated_dimensions && k < std::size(x->dimension); ++k)
            dims.obj().u("rating_dimension_j", x->dimension[k].i_rating_dimension_j).u("rating_value", x->dimension[k].i_rating_value);
        const size_t at = g.i_description_offset, n = g.i_rating_description_length;
        // A description is shown whole or not at all: when offset plus length passes the end of
        // the pool, the length given is 0, not a shortened one. Offset 10 with length 5 takes
        // bytes 10 to 14.
        strings_field(r, "rating_description", x->i_descriptions + at, at + n <= std::size(x->i_descriptions) ? n : 0);
    }
}

// The context is kMpeg alone because the codec does not serve PSIP loops. There the name entry
// below answers for the tag, so the dump has a name and a null decoded form.
TABRIX_DESCRIPTOR_FIELDS(cuei, 0x8a, kMpeg, "cue_identifier", tabrix_DecodeCUEIDr, tabrix_GenCUEIDr, flat) {
    d.u("cue_stream_type", x->i_cue_stream_type, 8);
}

// (the codec reads it in program map tables only)
TABRIX_DESCRIPTOR_NAME(0x8a, kAtsc, "cue_identifier");

// The channel name is an ATSC multiple string structure and not plain text, so it goes through
// strings_field. Without a generator the entry is for reading only.
TABRIX_DESCRIPTOR(extended_channel_name, 0xa0, kAtsc, "extended_channel_name", tabrix_ExtendedChannelNameDr,
                  nullptr, flat) {
    strings_field(o, "long_channel_name", x->i_long_channel_name,
                  entries(x->i_long_channel_name_length, x->i_long_channel_name));
}

TABRIX_DESCRIPTOR_FIELDS(service_location, 0xa1, kAtsc, "service_location", tabrix_DecodeServiceLocationDr,
                         tabrix_GenServiceLocationDr, flat) {
    d.pid("pcr_pid", x->i_pcr_pid);
    // The lambda runs for one element at a time and gets both the output and the element's record.
    // The stream type's name is passed as a callable and not as a finished string, so it is taken
    // from the record when the callable runs.
    d.items_in("elements", x->element, x->i_number_elements, [](auto& e, auto* s) {
        e.hex("stream_type", s->i_stream_type, 2, 8)
            .note([s] { return stream_type_name(s->i_stream_type); })
            .pid("elementary_pid", s->i_elementary_pid)
            .code3_field("language", s->i_iso_639_code);
    });
}

// DVB has a descriptor of the same name under 0x4c that holds a single reference service. This one
// lists several services, each with its own shift and channel number, and is read in ATSC streams
// only.
TABRIX_SYSTEM_DESCRIPTOR(time_shifted_service, 0xa2, kMpeg | kAtsc, kAtscSystem, "time_shifted_service",
                         tabrix_DecodeAtscTimeShiftedServiceDr, tabrix_GenAtscTimeShiftedServiceDr, zero_filled) {
    Arr list = o.arr("services");
    for (size_t i = 0; i < entries(x->i_number_of_services, x->service); ++i)
        list.obj()
            .u("time_shift", x->service[i].i_time_shift)
            .u("major_channel_number", x->service[i].i_major_channel_number)
            .u("minor_channel_number", x->service[i].i_minor_channel_number);
}

TABRIX_SYSTEM_DESCRIPTOR(component_name, 0xa3, kMpeg | kAtsc, kAtscSystem, "component_name",
                         tabrix_DecodeComponentNameDr, tabrix_GenComponentNameDr, zero_filled) {
    strings_field(o, "component_name", x->i_component_name, x->i_length);
}

// The request type is shown as a bare number, with no name beside it. The arriving request below
// has the same layout, so a change to one usually belongs in the other; only the keys differ.
TABRIX_SYSTEM_DESCRIPTOR(dcc_departing_request, 0xa8, kMpeg | kAtsc, kAtscSystem, "DCC_departing_request",
                         tabrix_DecodeDCCDepartingRequestDr, tabrix_GenDCCDepartingRequestDr, zero_filled) {
    o.hex("dcc_departing_request_type", x->i_request_type, 2);
    strings_field(o, "dcc_departing_request_text", x->i_text, entries(x->i_text_length, x->i_text));
}

TABRIX_SYSTEM_DESCRIPTOR(dcc_arriving_request, 0xa9, kMpeg | kAtsc, kAtscSystem, "DCC_arriving_request",
                         tabrix_DecodeDCCArrivingRequestDr, tabrix_GenDCCArrivingRequestDr, zero_filled) {
    o.hex("dcc_arriving_request_type", x->i_request_type, 2);
    strings_field(o, "dcc_arriving_request_text", x->i_text, entries(x->i_text_length, x->i_text));
}

// The payload is not interpreted: its bytes are shown as they stand.
TABRIX_SYSTEM_DESCRIPTOR(redistribution_control, 0xaa, kMpeg | kAtsc, kAtscSystem, "redistribution_control",
                         tabrix_DecodeRedistributionControlDr, tabrix_GenRedistributionControlDr, zero_filled) {
    o.bytes("rc_information", x->i_rc_information, x->i_length);
}

TABRIX_SYSTEM_DESCRIPTOR(genre, 0xab, kMpeg | kAtsc, kAtscSystem, "genre", tabrix_DecodeAtscGenreDr,
                         tabrix_GenAtscGenreDr, zero_filled) {
    Arr list = o.arr("attributes");
    // Each genre is a bare two-digit hex value in the list, not an object, since an attribute has
    // nothing but its code.
    for (size_t i = 0; i < entries(x->i_attribute_count, x->i_attribute); ++i) list.hex(x->i_attribute[i], 2);
}

TABRIX_SYSTEM_DESCRIPTOR(atsc_private_information, 0xad, kMpeg | kAtsc, kAtscSystem, "ATSC_private_information",
                         tabrix_DecodeAtscPrivateInformationDr, tabrix_GenAtscPrivateInformationDr, zero_filled) {
    // The identifier is four ASCII characters packed into a number, first character highest:
    // 0x47413934 spells GA94. The note shows it as characters beside the hex form.
    o.hex("format_identifier", x->i_format_identifier, 8).note(fourcc(x->i_format_identifier));
    o.bytes("private_data", x->i_private_data, entries(x->i_length, x->i_private_data));
}

// Tag 0xcc lies in the range that ARIB also uses, so the entry is bound to the ATSC system; an
// ISDB stream does not get this reading in its PMT.
TABRIX_SYSTEM_DESCRIPTOR(eac3_audio, 0xcc, kMpeg | kAtsc, kAtscSystem, "E-AC-3_audio", tabrix_DecodeAtscEac3Dr,
                         tabrix_GenAtscEac3Dr, zero_filled) {
    o.flag("mixinfoexists", x->b_mixinfoexists)
        .flag("full_service", x->b_full_service_flag)
        .u("audio_service_type", x->i_audio_service_type)
        .u("number_of_channels", x->i_number_of_channels);
    // From here on a field is written only when its flag is set, so a missing key means that the
    // descriptor did not carry it. One flag covers both priority and mainid, and each substream
    // flag covers the substream's byte and its language.
    if (x->b_bsid_flag) o.u("bsid", x->i_bsid);
    if (x->b_mainid_flag) o.u("priority", x->i_priority).u("mainid", x->i_mainid);
    if (x->b_asvc_flag) o.hex("asvc", x->i_asvc, 2);
    if (x->b_substream1_flag) o.hex("substream1", x->i_substream1, 2).plain("substream1_lang", code3(x->i_substream1_lang));
    if (x->b_substream2_flag) o.hex("substream2", x->i_substream2, 2).plain("substream2_lang", code3(x->i_substream2_lang));
    if (x->b_substream3_flag) o.hex("substream3", x->i_substream3, 2).plain("substream3_lang", code3(x->i_substream3_lang));
    if (x->b_language_flag) o.plain("language", code3(x->i_language));
    if (x->b_language_flag_2) o.plain("language_2", code3(x->i_language_2));
    o.bytes("additional_info", x->i_additional_info, entries(x->i_additional_info_length, x->i_additional_info));
}

// The splice descriptors of SCTE 35 (their own tags, in splice information
// sections), decoded with their cue. Each description follows the
// identifier; fields a descriptor does not carry are null.
TABRIX_SPLICE_DESCRIPTOR(avail, 0x00, "avail") {
    // The id means something only to the provider and its receivers, so it has no note.
    o.u("provider_avail_id", x->u.avail.i_provider_avail_id);
}

TABRIX_SPLICE_DESCRIPTOR(dtmf, 0x01, "DTMF") {
    // The preroll counts tenths of a second, so one decimal is split off for the note: 57 reads
    // 5.7 s.
    o.u("preroll", x->u.dtmf.i_preroll)
        .note(fixed_point(x->u.dtmf.i_preroll, 1) + " s")
        .u("dtmf_count", x->u.dtmf.i_dtmf_count)
        .text("DTMF_char", x->u.dtmf.psz_dtmf_char);
}

// A cancelled event carries nothing after its first three fields. The three conditions worked out
// below decide which later parts are present, and each absent part is still written as null, so
// that a reader finds the key in every case.
TABRIX_SPLICE_DESCRIPTOR(segmentation, 0x02, "segmentation") {
    const tabrix_scte35_segmentation_t& g = x->u.segmentation;
    o.u("segmentation_event_id", g.i_segmentation_event_id)
        .flag("segmentation_event_cancel_indicator", g.b_segmentation_event_cancel_indicator)
        .flag("segmentation_event_id_compliance_indicator", g.b_segmentation_event_id_compliance_indicator);
    const bool on = !g.b_segmentation_event_cancel_indicator;
    // The flag is a negative: delivery_not_restricted set means there are no restriction fields.
    // With the flag clear and the event not cancelled, the three permission flags and
    // device_restrictions are shown; otherwise all four are null.
    const bool restricted = on && !g.b_delivery_not_restricted_flag;
    // Components are listed only when the segmentation does not apply to the whole program.
    const bool components = on && !g.b_program_segmentation_flag;
    opt_flag(o, "program_segmentation_flag", on, g.b_program_segmentation_flag);
    opt_flag(o, "segmentation_duration_flag", on, g.b_segmentation_duration_flag);
    opt_flag(o, "delivery_not_restricted_flag", on, g.b_delivery_not_restricted_flag);
    opt_flag(o, "web_delivery_allowed_flag", restricted, g.b_web_delivery_allowed_flag);
    opt_flag(o, "no_regional_blackout_flag", restricted, g.b_no_regional_blackout_flag);
    opt_flag(o, "archive_allowed_flag", restricted, g.b_archive_allowed_flag);
    if (restricted)
        o.u("device_restrictions", g.i_device_restrictions).note(scte35_device_restrictions_name(g.i_device_restrictions));
    else
        o.absent("device_restrictions");
    if (components) {
        o.u("component_count", g.i_component_count);
        Arr list = o.arr("components");
        // A null component pointer gives an empty list, while component_count above keeps the
        // number from the record.
        for (unsigned i = 0; i < g.i_component_count && g.p_components; ++i) {
            Obj c = list.obj();
            c.u("component_tag", g.p_components[i].i_component_tag);
            ticks_field(c, "pts_offset", g.p_components[i].i_pts_offset);
        }
    } else {
        o.absent("component_count").absent("components");
    }
    // Both tests are needed: on a cancelled event the duration flag was not carried and must not
    // bring out a value.
    if (on && g.b_segmentation_duration_flag)
        ticks_field(o, "segmentation_duration", g.i_segmentation_duration);
    else
        o.absent("segmentation_duration");
    if (on) {
        upid_fields(o, g.segmentation_upid);
        const char* type = tabrix_scte35_segmentation_type_name(g.i_segmentation_type_id);
        // The name lookup returns null for a type id it does not know. That must be caught before
        // the note is written, and such an id is shown as reserved.
        o.hex("segmentation_type_id", g.i_segmentation_type_id, 2)
            .note(type ? type : "reserved")
            .u("segment_num", g.i_segment_num)
            .u("segments_expected", g.i_segments_expected);
        // The sub-segment pair is optional even on an active event, so it follows its own flag and
        // not only the cancel indicator.
        if (g.b_sub_segments)
            o.u("sub_segment_num", g.i_sub_segment_num).u("sub_segments_expected", g.i_sub_segments_expected);
        else
            o.absent("sub_segment_num").absent("sub_segments_expected");
    } else {
        // The upid keys are named by hand here because upid_fields is not called for a cancelled
        // event. A key added to the branch above has to be added to this list too, or it would go
        // missing from cancelled events.
        for (const char* k : {"segmentation_upid_type", "segmentation_upid_length", "segmentation_upid",
                              "segmentation_upid_raw", "segmentation_upids", "segmentation_type_id", "segment_num",
                              "segments_expected", "sub_segment_num", "sub_segments_expected"})
            o.absent(k);
    }
}

TABRIX_SPLICE_DESCRIPTOR(time, 0x03, "time") {
    const auto& t = x->u.time;
    // The note turns TAI into UTC by taking off the offset: 1700000037 with offset 37 gives
    // 1700000000. Both values are made signed first, so seconds smaller than the offset give a
    // negative number and do not wrap round.
    o.u("TAI_seconds", t.i_tai_seconds)
        .note(iso_utc(int64_t(t.i_tai_seconds) - int64_t(t.i_utc_offset)) + " UTC")
        .u("TAI_ns", t.i_tai_ns)
        .u("UTC_offset", t.i_utc_offset);
}

TABRIX_SPLICE_DESCRIPTOR(audio, 0x04, "audio") {
    const auto& a = x->u.audio;
    o.u("audio_count", a.i_audio_count);
    Arr list = o.arr("components");
    // The listed channels come from the record's fixed array, so the count passes through entries,
    // while audio_count above shows the number as stored.
    for (size_t i = 0; i < entries(a.i_audio_count, a.channels); ++i) {
        const tabrix_scte35_audio_channel_t& c = a.channels[i];
        list.obj()
            .u("component_tag", c.i_component_tag)
            .plain("ISO_code", code3(reinterpret_cast<const uint8_t*>(c.psz_iso_code)))
            .u("Bit_Stream_Mode", c.i_bit_stream_mode)
            .u("Num_Channels", c.i_num_channels)
            .flag("Full_Srvc_Audio", c.b_full_srvc_audio);
    }
}

}  // namespace

// This stands outside the unnamed namespace because the index in descriptors.cpp calls
// atsc_descriptors() by name from another source file. The index joins the parts in a fixed order,
// and among equally good matches for a tag the lookup keeps the first.
TABRIX_DESCRIPTORS_END(atsc_descriptors)

}  // namespace tabrix::registry
