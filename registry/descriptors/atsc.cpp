// The ATSC and SCTE descriptors and the names of the SCTE 35 splice
// descriptors (the logical channel number descriptor of DVB networks is in
// dvb_private.cpp).
#include "registry/describe.h"

namespace tabrix::registry {
namespace {

TABRIX_DESCRIPTOR_NAME(0x80, kAtsc, "stuffing");

TABRIX_DESCRIPTOR(ac3_audio, 0x81, kMpeg | kAtsc, "AC-3_audio_stream", tabrix_DecodeAc3AudioDr, nullptr, zero_filled) {
    o.u("sample_rate_code", x->i_sample_rate_code)
        .u("bsid", x->i_bsid)
        .u("bit_rate_code", x->i_bit_rate_code)
        .u("surround_mode", x->i_surround_mode)
        .u("bsmod", x->i_bsmod)
        .u("num_channels", x->i_num_channels)
        .flag("full_svc", x->b_full_svc)
        .hex("langcod", x->i_langcod, 2);
    if (x->i_num_channels == 0) o.hex("langcod2", x->i_langcod2, 2);
    if (x->i_bsmod < 2)
        o.u("mainid", x->i_mainid).u("priority", x->i_priority);
    else
        o.hex("asvcflags", x->i_asvcflags, 2);
    o.u("textlen", x->i_textlen).flag("text_code", x->b_text_code);
    const size_t n = entries(x->i_textlen, x->i_text);
    o.bytes("text", x->i_text, n);
    o.flag("language_flag", x->b_language_flag).flag("language_flag_2", x->b_language_flag_2);
    if (x->b_language_flag) o.plain("language", code3(x->i_language));
    if (x->b_language_flag_2) o.plain("language_2", code3(x->i_language_2));
}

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

TABRIX_DESCRIPTOR_NAME(0x87, kAtsc, "content_advisory");

TABRIX_DESCRIPTOR(cuei, 0x8a, kMpeg, "cue_identifier", tabrix_DecodeCUEIDr, tabrix_GenCUEIDr, flat) {
    o.u("cue_stream_type", x->i_cue_stream_type);
}

// (the codec reads it in program map tables only)
TABRIX_DESCRIPTOR_NAME(0x8a, kAtsc, "cue_identifier");

TABRIX_DESCRIPTOR(extended_channel_name, 0xa0, kAtsc, "extended_channel_name", tabrix_ExtendedChannelNameDr,
                  nullptr, flat) {
    strings_field(o, "long_channel_name", x->i_long_channel_name,
                  entries(x->i_long_channel_name_length, x->i_long_channel_name));
}

TABRIX_DESCRIPTOR(service_location, 0xa1, kAtsc, "service_location", tabrix_DecodeServiceLocationDr,
                  tabrix_GenServiceLocationDr, flat) {
    o.pid("pcr_pid", x->i_pcr_pid);
    Arr list = o.arr("elements");
    for (size_t i = 0; i < entries(x->i_number_elements, x->element); ++i)
        list.obj()
            .hex("stream_type", x->element[i].i_stream_type, 2)
            .note(stream_type_name(x->element[i].i_stream_type))
            .pid("elementary_pid", x->element[i].i_elementary_pid)
            .plain("language", code3(x->element[i].i_iso_639_code));
}

TABRIX_DESCRIPTOR_NAME(0xa2, kAtsc, "time_shifted_service");
TABRIX_DESCRIPTOR_NAME(0xa3, kAtsc, "component_name");
TABRIX_DESCRIPTOR_NAME(0xa8, kAtsc, "DCC_departing_request");
TABRIX_DESCRIPTOR_NAME(0xa9, kAtsc, "DCC_arriving_request");
TABRIX_DESCRIPTOR_NAME(0xaa, kAtsc, "redistribution_control");
TABRIX_DESCRIPTOR_NAME(0xad, kAtsc, "ATSC_private_information");
TABRIX_DESCRIPTOR_NAME(0xcc, kAtsc, "E-AC-3_audio");

// The splice descriptors of SCTE 35 (their own tags, in splice information sections).
TABRIX_DESCRIPTOR_NAME(0x00, kSplice, "avail");
TABRIX_DESCRIPTOR_NAME(0x01, kSplice, "DTMF");
TABRIX_DESCRIPTOR_NAME(0x02, kSplice, "segmentation");
TABRIX_DESCRIPTOR_NAME(0x03, kSplice, "time");
TABRIX_DESCRIPTOR_NAME(0x04, kSplice, "audio");

}  // namespace

TABRIX_DESCRIPTORS_END(atsc_descriptors)

}  // namespace tabrix::registry
