// The splice descriptors of SCTE 35 (identifier CUEI): avail, DTMF,
// segmentation (with its UPIDs, MID nesting included), time and audio, read
// and written. Any other descriptor is kept as its bytes.
#include <cstdio>

#include "scte35/cue.h"

namespace tabrix::scte35 {
namespace {

// segmentation_upid(): the bytes of the given length, and for a MID the
// UPIDs nested in it (a MID inside a MID stays bytes).
bool parse_upid(Reader& r, tabrix_scte35_upid_t& u, bool nested, Cue& cue) {
    // The bytes are pointed at, not copied, so they live as long as the buffer the Reader walks:
    // for a received cue, the record's own copy of the section.
    u.p_bytes = r.bytes(u.i_segmentation_upid_length);
    u.i_count = 0;
    u.p_upids = nullptr;
    if (!u.p_bytes) return false;
    // Nesting stops at one level. A MID inside a MID leaves here with i_count 0 and no p_upids,
    // and upid_size and write_upid take that as the sign to use its plain bytes.
    if (u.i_segmentation_upid_type != TABRIX_SCTE35_UPID_MID || nested) return true;
    // Counted first, so that the nested UPIDs are one array.
    const Entries e = count_entries(Reader(u.p_bytes, u.i_segmentation_upid_length));
    if (!e.whole)
        return cue.fail("MID UPID %u of length %u runs past the MID (%zu bytes left)", e.count, e.length, e.left);
    const unsigned count = e.count;
    // An entry takes at least its type and length byte, so the 255 bytes a MID can have hold no
    // more than 127 whole entries and the count fits into 8 bits.
    u.i_count = uint8_t(count);
    u.p_upids = cue.take_array<tabrix_scte35_upid_t>(count);
    // An empty MID needs no array, so a null pointer is a failure only when there is something to
    // store.
    if (count && !u.p_upids) return false;
    Reader m(u.p_bytes, u.i_segmentation_upid_length);
    for (unsigned i = 0; i < count; ++i) {
        tabrix_scte35_upid_t& n = u.p_upids[i];
        n.i_segmentation_upid_type = m.u8();
        n.i_segmentation_upid_length = m.u8();
        // The result is not needed: count_entries has already matched each length against the
        // MID's bytes, and with nested set nothing is allocated.
        parse_upid(m, n, true, cue);
    }
    return true;
}

// The length a UPID's bytes take when written.
size_t upid_size(const tabrix_scte35_upid_t& u) {
    // Also the way out of the recursion: a nested MID without an array counts by its stored
    // length.
    if (u.i_segmentation_upid_type != TABRIX_SCTE35_UPID_MID || !u.p_upids) return u.i_segmentation_upid_length;
    size_t n = 0;
    // The 2 is the type and length byte of each nested UPID. Nested UPIDs of 8 and 12 bytes give 2
    // + 8 + 2 + 12 = 24.
    for (unsigned i = 0; i < u.i_count; ++i) n += 2 + upid_size(u.p_upids[i]);
    return n;
}

// A MID is written from its nested UPIDs where it has them; false when
// they make it longer than its 8-bit length.
bool write_upid(Writer& w, const tabrix_scte35_upid_t& u) {
    // Measured before the first byte goes out, because the length byte precedes the content. For a
    // MID with an array the stored length is ignored, so a caller who changes the nested UPIDs
    // need not update it.
    const size_t size = upid_size(u);
    if (size > 255) return false;
    w.u8(u.i_segmentation_upid_type).u8(size);
    if (u.i_segmentation_upid_type == TABRIX_SCTE35_UPID_MID && u.p_upids) {
        for (unsigned i = 0; i < u.i_count; ++i)
            if (!write_upid(w, u.p_upids[i])) return false;
    } else if (u.i_segmentation_upid_length) {
        w.bytes(u.p_bytes, u.i_segmentation_upid_length);
    }
    return true;
}

// Fills s in the order of the bitstream. On false, cue.problem says why if a count or length was
// wrong; it stays empty if the fields simply ran out, and parse_descriptor then supplies a general
// text.
bool parse_segmentation(Reader& r, tabrix_scte35_segmentation_t& s, Cue& cue) {
    s.i_segmentation_event_id = r.u32();
    s.b_segmentation_event_cancel_indicator = r.flag();
    s.b_segmentation_event_id_compliance_indicator = r.flag();
    r.skip_bits(6);
    // A cancelled event ends here. The fields below keep the zeros parse_descriptors gave them.
    if (s.b_segmentation_event_cancel_indicator) return r.ok();
    s.b_program_segmentation_flag = r.flag();
    s.b_segmentation_duration_flag = r.flag();
    s.b_delivery_not_restricted_flag = r.flag();
    // Both branches take five bits (1 + 1 + 1 + 2, or 5 reserved), which with the three flags
    // above complete one byte, so what follows starts on a byte boundary.
    if (!s.b_delivery_not_restricted_flag) {
        s.b_web_delivery_allowed_flag = r.flag();
        s.b_no_regional_blackout_flag = r.flag();
        s.b_archive_allowed_flag = r.flag();
        s.i_device_restrictions = uint8_t(r.bits(2));
    } else {
        r.skip_bits(5);
    }
    if (!s.b_program_segmentation_flag) {
        s.i_component_count = r.u8();
        // A component is 8 + 7 + 33 bits, that is 6 bytes, so a count of 3 needs 18. Checking
        // first keeps a wrong count from allocating an array that the bytes cannot fill.
        if (!r.has(size_t(s.i_component_count) * 6))
            return cue.fail("component_count %u runs past the descriptor (%zu bytes left)",
                            unsigned(s.i_component_count), r.remaining());
        s.p_components = cue.take_array<tabrix_scte35_segmentation_component_t>(s.i_component_count);
        if (s.i_component_count && !s.p_components) return false;
        for (unsigned i = 0; i < s.i_component_count; ++i) {
            s.p_components[i].i_component_tag = r.u8();
            r.skip_bits(7);
            s.p_components[i].i_pts_offset = r.bits(33);
        }
    }
    if (s.b_segmentation_duration_flag) s.i_segmentation_duration = r.u40();
    tabrix_scte35_upid_t& u = s.segmentation_upid;
    u.i_segmentation_upid_type = r.u8();
    u.i_segmentation_upid_length = r.u8();
    // Checked before the length is used, so that a descriptor ending early is not reported as one
    // with a wrong UPID length.
    if (!r.ok()) return false;
    if (!r.has(u.i_segmentation_upid_length))
        return cue.fail("segmentation_upid_length %u runs past the descriptor (%zu bytes left)",
                        unsigned(u.i_segmentation_upid_length), r.remaining());
    if (!parse_upid(r, u, false, cue)) return false;
    s.i_segmentation_type_id = r.u8();
    s.i_segment_num = r.u8();
    s.i_segments_expected = r.u8();
    // The two bytes are optional even for the types that allow them, and b_sub_segments records
    // whether they came. With only one byte left they count as absent, and parse_descriptor sees
    // that byte as a remainder.
    if (tabrix_scte35_has_sub_segments(s.i_segmentation_type_id) && r.has(2)) {
        s.b_sub_segments = true;
        s.i_sub_segment_num = r.u8();
        s.i_sub_segments_expected = r.u8();
    }
    return r.ok();
}

// The mirror of parse_segmentation: a field added to one must be added to the other at the same
// place. It returns false only for an oversized MID; a full buffer shows in the Writer's own
// state, which generate checks at the end.
bool write_segmentation(Writer& w, const tabrix_scte35_segmentation_t& s) {
    w.u32(s.i_segmentation_event_id)
        .flag(s.b_segmentation_event_cancel_indicator)
        .flag(s.b_segmentation_event_id_compliance_indicator)
        .ones(6);
    // Fields set beside the cancel indicator are not written, just as the parser does not read
    // them.
    if (s.b_segmentation_event_cancel_indicator) return true;
    w.flag(s.b_program_segmentation_flag).flag(s.b_segmentation_duration_flag).flag(s.b_delivery_not_restricted_flag);
    if (!s.b_delivery_not_restricted_flag)
        w.flag(s.b_web_delivery_allowed_flag)
            .flag(s.b_no_regional_blackout_flag)
            .flag(s.b_archive_allowed_flag)
            .bits(2, s.i_device_restrictions);
    else
        w.ones(5);
    if (!s.b_program_segmentation_flag) {
        w.u8(s.i_component_count);
        for (unsigned i = 0; i < s.i_component_count; ++i)
            w.u8(s.p_components[i].i_component_tag).ones(7).bits(33, s.p_components[i].i_pts_offset);
    }
    if (s.b_segmentation_duration_flag) w.u40(s.i_segmentation_duration);
    if (!write_upid(w, s.segmentation_upid)) return false;
    w.u8(s.i_segmentation_type_id).u8(s.i_segment_num).u8(s.i_segments_expected);
    // The flag decides here, not the type, so a descriptor read without the sub-segment bytes is
    // written without them.
    if (s.b_sub_segments) w.u8(s.i_sub_segment_num).u8(s.i_sub_segments_expected);
    return true;
}

// The layout of a known descriptor after its identifier; false when the
// body does not hold it.
bool parse_fields(Reader& r, tabrix_scte35_descriptor_t& d, Cue& cue) {
    switch (d.i_splice_descriptor_tag) {
    case TABRIX_SCTE35_AVAIL_DESCRIPTOR:
        d.u.avail.i_provider_avail_id = r.u32();
        return r.ok();
    case TABRIX_SCTE35_DTMF_DESCRIPTOR: {
        auto& x = d.u.dtmf;
        x.i_preroll = r.u8();
        // Three bits give at most 7, so the characters and the ending 0 need 8 bytes in
        // psz_dtmf_char.
        x.i_dtmf_count = uint8_t(r.bits(3));
        r.skip_bits(5);
        if (!r.has(x.i_dtmf_count))
            return cue.fail("dtmf_count %u runs past the descriptor (%zu bytes left)",
                            unsigned(x.i_dtmf_count), r.remaining());
        r.copy(x.psz_dtmf_char, x.i_dtmf_count);
        x.psz_dtmf_char[x.i_dtmf_count] = 0;
        return r.ok();
    }
    case TABRIX_SCTE35_SEGMENTATION_DESCRIPTOR:
        return parse_segmentation(r, d.u.segmentation, cue);
    case TABRIX_SCTE35_TIME_DESCRIPTOR:
        d.u.time.i_tai_seconds = r.u48();
        d.u.time.i_tai_ns = r.u32();
        d.u.time.i_utc_offset = r.u16();
        return r.ok();
    case TABRIX_SCTE35_AUDIO_DESCRIPTOR: {
        auto& x = d.u.audio;
        x.i_audio_count = uint8_t(r.bits(4));
        r.skip_bits(4);
        // A channel is a tag, three letters and 3 + 4 + 1 bits, 5 bytes in all. Four bits of count
        // allow up to 15 channels.
        if (!r.has(size_t(x.i_audio_count) * 5))
            return cue.fail("audio_count %u runs past the descriptor (%zu bytes left)",
                            unsigned(x.i_audio_count), r.remaining());
        for (unsigned i = 0; i < x.i_audio_count; ++i) {
            tabrix_scte35_audio_channel_t& a = x.channels[i];
            a.i_component_tag = r.u8();
            r.copy(a.psz_iso_code, 3);
            a.psz_iso_code[3] = 0;
            a.i_bit_stream_mode = uint8_t(r.bits(3));
            a.i_num_channels = uint8_t(r.bits(4));
            a.b_full_srvc_audio = r.flag();
        }
        return r.ok();
    }
    default:
        return true;
    }
}

// Needs i_identifier already set. The tag alone does not settle the layout, since the owner of
// another identifier may use the same tag for something else.
bool known(const tabrix_scte35_descriptor_t& d) {
    return d.i_splice_descriptor_tag <= TABRIX_SCTE35_AUDIO_DESCRIPTOR && d.i_identifier == TABRIX_SCTE35_CUEI;
}

}  // namespace

// Returns false only when memory runs out. A descriptor that cannot be read is marked malformed,
// kept as bytes and still counts as success, so that one bad descriptor does not cost the whole
// cue.
bool parse_descriptor(Reader body, tabrix_scte35_descriptor_t& d, Cue& cue) {
    d.i_raw_length = uint8_t(body.remaining());
    d.p_raw = body.pos();
    // Raw is the starting state; only a full decode further down can clear it, so each early
    // return leaves a descriptor that is written back byte for byte.
    d.b_raw = true;
    if (d.i_raw_length < 4) {
        d.b_malformed = true;
        TABRIX_SCTE35_SAY(cue.handle, TABRIX_MSG_ERROR,
                       "derozavid error (%s): splice descriptor 0x%02x of length %u has no identifier: kept raw",
                       kDecoder, unsigned(d.i_splice_descriptor_tag), unsigned(d.i_raw_length));
        return true;
    }
    d.i_identifier = body.u32();
    if (!known(d)) return true;
    // A Cue of its own on the same storage: a problem inside this descriptor ends up in its
    // message and does not mark the outer cue as failed. Only out_of_memory is handed on.
    Cue inner{cue.handle, cue.storage};
    if (!parse_fields(body, d, inner) || !body.ok()) {
        if (inner.out_of_memory) {
            cue.out_of_memory = true;
            return false;
        }
        d.b_malformed = true;
        // The fields may be half filled, with counts whose arrays were never completed. Arrays
        // already taken stay in the storage until the record is deleted.
        d.u = {};
        TABRIX_SCTE35_SAY(cue.handle, TABRIX_MSG_ERROR, "derozavid error (%s): %s: %s: kept raw", kDecoder,
                       tabrix_scte35_descriptor_name(d.i_splice_descriptor_tag),
                       inner.problem[0] ? inner.problem : "its fields run past its descriptor_length");
        return true;
    }
    d.b_decoded = true;
    // A descriptor can be decoded and raw at once. A time_descriptor fills 4 + 6 + 4 + 2 = 16
    // bytes; with a length of 18, two bytes remain and b_raw stays set. The writer then uses
    // p_raw, so changed fields take effect only once b_raw is cleared.
    d.b_raw = !body.empty();
    if (d.b_raw)
        TABRIX_SCTE35_SAY(cue.handle, TABRIX_MSG_DEBUG,
                       "derozavid debug (%s): %s: %zu bytes after its fields: generated raw", kDecoder,
                       tabrix_scte35_descriptor_name(d.i_splice_descriptor_tag), body.remaining());
    return true;
}

// Writes what follows descriptor_length; generate has already written the tag and fills in the
// length afterwards. False means a MID too long for its length byte.
bool write_descriptor_body(Writer& w, const tabrix_scte35_descriptor_t& d) {
    if (d.b_raw || !known(d)) {
        if (d.i_raw_length) w.bytes(d.p_raw, d.i_raw_length);
        return true;
    }
    w.u32(d.i_identifier);
    switch (d.i_splice_descriptor_tag) {
    case TABRIX_SCTE35_AVAIL_DESCRIPTOR:
        w.u32(d.u.avail.i_provider_avail_id);
        break;
    case TABRIX_SCTE35_DTMF_DESCRIPTOR:
        w.u8(d.u.dtmf.i_preroll).bits(3, d.u.dtmf.i_dtmf_count).ones(5);
        // Masked to the range of the 3-bit count, so that no more than 7 characters are read from
        // the array.
        w.bytes(d.u.dtmf.psz_dtmf_char, d.u.dtmf.i_dtmf_count & 7u);
        break;
    case TABRIX_SCTE35_SEGMENTATION_DESCRIPTOR:
        return write_segmentation(w, d.u.segmentation);
    case TABRIX_SCTE35_TIME_DESCRIPTOR:
        w.u48(d.u.time.i_tai_seconds).u32(d.u.time.i_tai_ns).u16(d.u.time.i_utc_offset);
        break;
    case TABRIX_SCTE35_AUDIO_DESCRIPTOR: {
        const auto& x = d.u.audio;
        // Limited to what the 4-bit count can state: a record that says 20 is written with 15
        // channels, and the loop stays in step with the count written.
        const unsigned count = x.i_audio_count < 15 ? x.i_audio_count : 15;
        w.bits(4, count).ones(4);
        for (unsigned i = 0; i < count; ++i) {
            const tabrix_scte35_audio_channel_t& a = x.channels[i];
            w.u8(a.i_component_tag).bytes(a.psz_iso_code, 3);
            w.bits(3, a.i_bit_stream_mode).bits(4, a.i_num_channels).flag(a.b_full_srvc_audio);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

}  // namespace tabrix::scte35
