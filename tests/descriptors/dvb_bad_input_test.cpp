// Any bytes under any DVB tag 0x40 to 0x5a, any values in a record given to
// a generator: no read beyond the payload or the caller's arrays, no write
// beyond the record or the descriptor (each payload sits in a block of its
// exact size, so the sanitizers see every stray byte), and what is decoded
// generates back into a descriptor that decodes the same.
#include <array>

#include "descriptors/dvb_fill.h"

namespace tabrix::test::dvb {
namespace {

// Pointers of a decoded record point into its own block.
template <class R>
testing::AssertionResult self_contained(const R& x) {
    if constexpr (std::is_same_v<R, tabrix_component_dr_t>) {
        const uint8_t* tail = reinterpret_cast<const uint8_t*>(&x) + sizeof x;
        if (x.i_text_length == 0 ? x.p_text != nullptr : x.p_text != tail)
            return testing::AssertionFailure() << "p_text outside the record";
    } else if constexpr (std::is_same_v<R, tabrix_extended_event_dr_t>) {
        auto inside = [&](const uint8_t* p, size_t n) {
            return p >= x.i_buffer && p + n <= x.i_buffer + sizeof x.i_buffer;
        };
        for (int i = 0; i < x.i_entry_count; ++i)
            if (!inside(x.p_item_description[i], x.i_item_description_length[i]) || !inside(x.p_item[i], x.i_item_length[i]))
                return testing::AssertionFailure() << "item " << i << " outside the buffer";
        if (!inside(x.p_text, size_t(x.i_text_length))) return testing::AssertionFailure() << "p_text outside the buffer";
    }
    return testing::AssertionSuccess();
}

// One payload under the codec's tag (or the tag given): if it decodes, the
// record is self-contained and generates a descriptor that decodes into the
// same record, with and without an attached copy.
template <class R>
void decode_any(const Bytes& body, uint8_t tag = Codec<R>::tag) {
    Descriptor d = raw(tag, body);
    ASSERT_NE(d, nullptr);
    R* x = Codec<R>::decode(d.get());
    if (!x) {
        EXPECT_EQ(d->p_decoded, nullptr);
        return;
    }
    EXPECT_TRUE(self_contained(*x));
    for (bool dup : {false, true}) {
        Descriptor g(Codec<R>::gen(x, dup));
        if (!g) continue;  // names together above 252 bytes
        EXPECT_EQ(g->i_tag, Codec<R>::tag);
        if (dup && g->p_decoded) {
            EXPECT_TRUE(self_contained(*static_cast<const R*>(g->p_decoded)));
        }
        Descriptor again = raw(Codec<R>::tag, payload(g.get()));
        const R* y = Codec<R>::decode(again.get());
        if (!y) {
            // Only an empty list (a CA identifier of one byte) may come back
            // as an empty descriptor, which its decoder refuses.
            if (g->i_length != 0) ADD_FAILURE() << "tag " << +tag << ": the descriptor generated from a decoded one is refused";
            continue;
        }
        EXPECT_TRUE(same(*x, *y)) << "tag " << +tag << " length " << body.size();
    }
}

template <class R>
void decode_all_lengths(Rand& r, uint8_t tag = Codec<R>::tag) {
    SCOPED_TRACE(testing::Message() << "tag " << +tag);
    for (unsigned len = 0; len <= 255; ++len) {
        decode_any<R>(Bytes(len, 0x00), tag);
        decode_any<R>(Bytes(len, 0xff), tag);
        for (int round = 0; round < 6; ++round) {
            Bytes b(len);
            r.bytes(b.data(), b.size());
            // Small length bytes, so that the loops inside a payload get far.
            if (round % 2)
                for (uint8_t& v : b) v = uint8_t(v % 16);
            decode_any<R>(b, tag);
        }
    }
}

TEST(DvbBadInput, AnyPayloadUnderAnyTag) {
    Rand r(20240601);
    decode_all_lengths<tabrix_network_name_dr_t>(r);
    decode_all_lengths<tabrix_service_list_dr_t>(r);
    decode_all_lengths<tabrix_stuffing_dr_t>(r);
    decode_all_lengths<tabrix_sat_deliv_sys_dr_t>(r);
    decode_all_lengths<tabrix_cable_deliv_sys_dr_t>(r);
    decode_all_lengths<tabrix_vbi_dr_t>(r);
    decode_all_lengths<tabrix_teletext_dr_t>(r, 0x46);
    decode_all_lengths<tabrix_bouquet_name_dr_t>(r);
    decode_all_lengths<tabrix_service_dr_t>(r);
    decode_all_lengths<tabrix_country_availability_dr_t>(r);
    decode_all_lengths<tabrix_linkage_dr_t>(r);
    decode_all_lengths<tabrix_nvod_ref_dr_t>(r);
    decode_all_lengths<tabrix_tshifted_service_dr_t>(r);
    decode_all_lengths<tabrix_short_event_dr_t>(r);
    decode_all_lengths<tabrix_extended_event_dr_t>(r);
    decode_all_lengths<tabrix_tshifted_event_dr_t>(r);
    decode_all_lengths<tabrix_component_dr_t>(r);
    decode_all_lengths<tabrix_stream_identifier_dr_t>(r);
    decode_all_lengths<tabrix_ca_identifier_dr_t>(r);
    decode_all_lengths<tabrix_content_dr_t>(r);
    decode_all_lengths<tabrix_parental_rating_dr_t>(r);
    decode_all_lengths<tabrix_teletext_dr_t>(r);
    decode_all_lengths<tabrix_local_time_offset_dr_t>(r);
    decode_all_lengths<tabrix_subtitling_dr_t>(r);
    decode_all_lengths<tabrix_terr_deliv_sys_dr_t>(r);
}

// Payloads made of well-formed pieces get past the first length checks:
// extended events of random items, linkages of every type, services and
// short events with lengths near the end.
TEST(DvbBadInput, NearlyWellFormedPayloads) {
    Rand r(77);
    // A length byte at `at` that points near the end of the payload.
    auto near_end = [&](Bytes& v, size_t at) {
        if (at < v.size()) v[at] = uint8_t(v.size() - at - 1 + r.next() % 5 - 2);
    };
    for (int round = 0; round < 3000; ++round) {
        Bytes b(r.next() % 256);
        r.bytes(b.data(), b.size());

        Bytes ext = b;
        near_end(ext, 4);
        for (size_t at = 5; at < ext.size() && r.bits(2); at += 1 + r.bits(3)) near_end(ext, at);
        decode_any<tabrix_extended_event_dr_t>(ext);

        Bytes linkage = b;
        if (linkage.size() > 7) linkage[6] = std::array<uint8_t, 4>{0x08, 0x0d, 0x01, 0x08}[r.bits(2)];
        decode_any<tabrix_linkage_dr_t>(linkage);

        Bytes service = b;
        near_end(service, 1);
        if (service.size() > 1) near_end(service, 2u + service[1]);
        decode_any<tabrix_service_dr_t>(service);

        Bytes short_event = b;
        near_end(short_event, 3);
        if (short_event.size() > 3) near_end(short_event, 4u + short_event[3]);
        decode_any<tabrix_short_event_dr_t>(short_event);

        Bytes vbi = b;
        for (size_t at = 1; at < vbi.size(); at += 2u + vbi[at]) vbi[at] = uint8_t(vbi[at] % 8);
        if (vbi.size() > 1 && r.bits(1)) near_end(vbi, vbi.size() - 1 - r.bits(2));
        decode_any<tabrix_vbi_dr_t>(vbi);
    }
}

// A record of random bytes (booleans kept to 0 and 1, pointers to a buffer
// long enough for any length byte) goes to the generator: it writes within
// the descriptor it allocates, reads within the record, and what it makes
// decodes into a record that generates the same bytes again.
template <class R>
void generate_any(Rand& r) {
    SCOPED_TRACE(testing::Message() << "tag " << +Codec<R>::tag);
    static uint8_t texts[256];
    for (int round = 0; round < 300; ++round) {
        auto x = record<R>();
        r.bytes(reinterpret_cast<uint8_t*>(x.get()), sizeof(R));
        if constexpr (std::is_same_v<R, tabrix_vbi_dr_t>) {
            for (auto& s : x->service)
                for (auto& l : s.line) l.b_field_parity = reinterpret_cast<uint8_t&>(l.b_field_parity) & 1;
            if (round % 2) x->i_services_number = uint8_t(x->i_services_number % 4);
        } else if constexpr (std::is_same_v<R, tabrix_country_availability_dr_t>) {
            x->b_country_availability = reinterpret_cast<uint8_t&>(x->b_country_availability) & 1;
        } else if constexpr (std::is_same_v<R, tabrix_linkage_dr_t>) {
            x->b_target_listed = reinterpret_cast<uint8_t&>(x->b_target_listed) & 1;
            x->b_event_simulcast = reinterpret_cast<uint8_t&>(x->b_event_simulcast) & 1;
        } else if constexpr (std::is_same_v<R, tabrix_extended_event_dr_t>) {
            for (int i = 0; i < 126; ++i) x->p_item_description[i] = x->p_item[i] = texts;
            x->p_text = texts;
            if (round % 2) x->i_entry_count = int32_t(r.bits(3)), x->i_text_length = int32_t(r.bits(6));
        } else if constexpr (std::is_same_v<R, tabrix_component_dr_t>) {
            x->p_text = round % 3 ? texts : nullptr;
            if (round % 2) x->i_text_length = int32_t(r.bits(9));
        }
        for (bool dup : {false, true}) {
            Descriptor d(Codec<R>::gen(x.get(), dup));
            if (!d) continue;
            if (dup && d->p_decoded) {
                EXPECT_TRUE(self_contained(*static_cast<const R*>(d->p_decoded)));
            }
            Descriptor again = raw(d->i_tag, payload(d.get()));
            R* y = Codec<R>::decode(again.get());
            if (!y) continue;  // an empty list
            Descriptor g(Codec<R>::gen(y, false));
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(payload(g.get()), payload(d.get()));
        }
    }
}

TEST(DvbBadInput, AnyRecordToTheGenerators) {
    Rand r(99);
    generate_any<tabrix_network_name_dr_t>(r);
    generate_any<tabrix_service_list_dr_t>(r);
    generate_any<tabrix_stuffing_dr_t>(r);
    generate_any<tabrix_sat_deliv_sys_dr_t>(r);
    generate_any<tabrix_cable_deliv_sys_dr_t>(r);
    generate_any<tabrix_vbi_dr_t>(r);
    generate_any<tabrix_bouquet_name_dr_t>(r);
    generate_any<tabrix_service_dr_t>(r);
    generate_any<tabrix_country_availability_dr_t>(r);
    generate_any<tabrix_linkage_dr_t>(r);
    generate_any<tabrix_nvod_ref_dr_t>(r);
    generate_any<tabrix_tshifted_service_dr_t>(r);
    generate_any<tabrix_short_event_dr_t>(r);
    generate_any<tabrix_extended_event_dr_t>(r);
    generate_any<tabrix_tshifted_event_dr_t>(r);
    generate_any<tabrix_component_dr_t>(r);
    generate_any<tabrix_stream_identifier_dr_t>(r);
    generate_any<tabrix_ca_identifier_dr_t>(r);
    generate_any<tabrix_content_dr_t>(r);
    generate_any<tabrix_parental_rating_dr_t>(r);
    generate_any<tabrix_teletext_dr_t>(r);
    generate_any<tabrix_local_time_offset_dr_t>(r);
    generate_any<tabrix_subtitling_dr_t>(r);
    generate_any<tabrix_terr_deliv_sys_dr_t>(r);
}

}  // namespace
}  // namespace tabrix::test::dvb
