// Printers of the ATSC and SCTE descriptors, and of the logical channel
// number descriptor (a private descriptor of DVB networks).
#include "describe.h"

namespace tdump {

namespace {

// Which fields appear depends on the decoded values, so readers of the output cannot expect every
// key in each descriptor.
TDUMP_DESCRIBE(ac3_audio, tabrix_DecodeAc3AudioDr) {
    o.u("sample_rate_code", x->i_sample_rate_code)
        .u("bsid", x->i_bsid)
        .u("bit_rate_code", x->i_bit_rate_code)
        .u("surround_mode", x->i_surround_mode)
        .u("bsmod", x->i_bsmod)
        .u("num_channels", x->i_num_channels)
        .flag("full_svc", x->b_full_svc)
        .hex("langcod", x->i_langcod, 2);
    // A second language code applies only to channel code 0, two independent mono channels.
    if (x->i_num_channels == 0) o.hex("langcod2", x->i_langcod2, 2);
    // Services 0 and 1 are main audio services with an id and a priority; the others are
    // associated services, which carry flags in the same place. With i_bsmod = 2 only asvcflags is
    // printed.
    if (x->i_bsmod < 2)
        o.u("mainid", x->i_mainid).u("priority", x->i_priority);
    else
        o.hex("asvcflags", x->i_asvcflags, 2);
    // The length is shown as decoded, while the number of text bytes read below comes from
    // entries().
    o.u("textlen", x->i_textlen).flag("text_code", x->b_text_code);
    const size_t n = entries(x->i_textlen, x->i_text);
    o.bytes("text", x->i_text, n);
    o.flag("language_flag", x->b_language_flag).flag("language_flag_2", x->b_language_flag_2);
    // The language codes mean something only when their flags are set, so a clear flag leaves the
    // key out.
    if (x->b_language_flag) o.plain("language", code3(x->i_language));
    if (x->b_language_flag_2) o.plain("language_2", code3(x->i_language_2));
}

// One object per entry, in descriptor order, even if a service id repeats.
TDUMP_DESCRIBE(lcn, tabrix_DecodeLCNDr) {
    Arr list = o.arr("entries");
    for (size_t i = 0; i < entries(x->i_number_of_entries, x->entry); ++i)
        list.obj()
            .u("service_id", x->entry[i].i_service_id)
            .flag("visible_service", x->entry[i].b_visible_service_flag)
            .u("logical_channel_number", x->entry[i].i_logical_channel_number);
}

TDUMP_DESCRIBE(caption_service, tabrix_DecodeCaptionServiceDr) {
    Arr list = o.arr("services");
    for (size_t i = 0; i < entries(x->i_number_of_services, x->service); ++i) {
        const auto& s = x->service[i];
        // The digital_cc flag is printed beside both line21_field and caption_service_number, so
        // it is left to the reader to tell which of them applies.
        list.obj()
            .plain("language", code3(s.i_iso_639_code))
            .flag("digital_cc", s.b_digital_cc)
            .flag("line21_field", s.b_line21_field)
            .u("caption_service_number", s.i_caption_service_number)
            .flag("easy_reader", s.b_easy_reader)
            .flag("wide_aspect_ratio", s.b_wide_aspect_ratio);
    }
}

TDUMP_DESCRIBE(cuei, tabrix_DecodeCUEIDr) {
    o.u("cue_stream_type", x->i_cue_stream_type);
}

TDUMP_DESCRIBE(extended_channel_name, tabrix_ExtendedChannelNameDr) {
    Arr list = o.arr("long_channel_name");
    // The name is a multiple string structure that may hold several languages, hence a list with a
    // language for each text.
    for (auto& s : atsc_strings(x->i_long_channel_name, entries(x->i_long_channel_name_length, x->i_long_channel_name)))
        list.obj().plain("language", s.lang).text("text", s.text);
}

TDUMP_DESCRIBE(service_location, tabrix_DecodeServiceLocationDr) {
    o.pid("pcr_pid", x->i_pcr_pid);
    Arr list = o.arr("elements");
    for (size_t i = 0; i < entries(x->i_number_elements, x->element); ++i)
        list.obj()
            .hex("stream_type", x->element[i].i_stream_type, 2)
            .note(stream_type_name(x->element[i].i_stream_type))
            .pid("elementary_pid", x->element[i].i_elementary_pid)
            .plain("language", code3(x->element[i].i_iso_639_code));
}

// This must stay a template with a parameter called D: TDUMP_REGISTER names D, and if constexpr
// drops the branch of a missing decoder only while a template is instantiated.
template <class D>
void register_all(Registry& r) {
    TDUMP_REGISTER(r, ac3_audio, 0x81, kMpeg | kAtsc);
    // The context mask matters because private tags are reused: 0x83 is registered as a channel
    // number list for DVB alone.
    TDUMP_REGISTER(r, lcn, 0x83, kDvb);
    TDUMP_REGISTER(r, caption_service, 0x86, kMpeg | kAtsc);
    TDUMP_REGISTER(r, cuei, 0x8a, kMpeg);
    TDUMP_REGISTER(r, extended_channel_name, 0xa0, kAtsc);
    TDUMP_REGISTER(r, service_location, 0xa1, kAtsc);
}

}  // namespace

// Instantiating with the library's descriptor type is what triggers the lookup of the decoders.
void register_atsc_descriptors(Registry& r) { register_all<tabrix_descriptor_t>(r); }

}  // namespace tdump
