// Refusal of bad input: any bytes under any tag, any values in a record
// given to a generator. No read beyond the payload or the caller's arrays,
// no write beyond the record or the descriptor (each payload sits in a block
// of its exact size, so the sanitizers see every stray byte); a decoder
// answers only for its own tags and within its length rule, leaves a refused
// descriptor undecoded, and what it decodes generates back into a descriptor
// that decodes the same.
#include <algorithm>
#include <array>
#include <set>

#include "descriptors/codecs.h"

namespace tabrix::test {
namespace {

// One payload under one tag of the codec: the length rule decides where it
// can; a refused descriptor stays undecoded (a later call tries again); an
// accepted one keeps its record, which holds what the codec says, and
// generates (with and without an attached copy) a descriptor that decodes
// into the same record and generates the same bytes again.
void decode_any(const Codec& c, uint8_t tag, const Bytes& body) {
    ExactDescriptor d(tag, body);
    void* x = c.decode(d);
    if (c.accepts) {
        if (std::optional<bool> rule = c.accepts(body)) {
            ASSERT_EQ(x != nullptr, *rule) << "the length rule";
        }
    }
    EXPECT_EQ(payload(d.get()), body) << "the decoder wrote into the payload";
    if (!x) {
        EXPECT_EQ(d->p_decoded, nullptr);
        EXPECT_EQ(c.decode(d), nullptr);
        return;
    }
    EXPECT_EQ(d->p_decoded, x);
    EXPECT_EQ(c.decode(d), x);
    if (c.holds) {
        EXPECT_TRUE(c.holds(x, body.size()));
    }
    if (!c.generates()) return;
    for (bool dup : {false, true}) {
        Generated g = c.generate(x, dup);
        if (!g) {
            EXPECT_TRUE(c.may_refuse) << "the generator refused a decoded record";
            continue;
        }
        EXPECT_EQ(g->i_tag, c.tag());
        if (dup && g->p_decoded && c.holds) {
            EXPECT_TRUE(c.holds(g->p_decoded, g->i_length));
        }
        if (c.whole) {
            EXPECT_EQ(payload(g.get()), c.as_generated(body)) << "the payload does not come back whole";
        }
        ExactDescriptor again(c.tag(), payload(g.get()));
        const void* y = c.decode(again);
        if (!y) {
            // Only an empty list may come back as an empty descriptor, which
            // its decoder refuses.
            EXPECT_EQ(g->i_length, 0) << "the descriptor generated from a decoded one is refused";
            ExactDescriptor empty(c.tag(), {});
            EXPECT_EQ(c.decode(empty), nullptr);
            continue;
        }
        EXPECT_TRUE(c.same(x, y)) << "length " << body.size();
        Generated twice = c.generate(const_cast<void*>(y), false);
        ASSERT_NE(twice, nullptr);
        EXPECT_EQ(payload(twice.get()), payload(g.get()));
    }
}

class BadInputOf : public testing::TestWithParam<const Codec*> {};

// Every length under every tag of the codec: zero bytes, 0xff bytes,
// pseudo-random bytes, and small ones so that the loops inside a payload get
// far.
TEST_P(BadInputOf, AnyPayloadUnderItsTags) {
    const Codec& c = *GetParam();
    for (uint8_t tag : c.tags) {
        for (unsigned n = 0; n <= 255; ++n) {
            SCOPED_TRACE(testing::Message() << "tag " << +tag << " length " << n);
            decode_any(c, tag, Bytes(n, 0x00));
            decode_any(c, tag, Bytes(n, 0xff));
            for (uint32_t seed = 0; seed < 11; ++seed) {
                Bytes b = noise(seed * 1000 + n + tag * 77u, n);
                if (seed >= 8)
                    for (uint8_t& v : b) v = uint8_t(v % 16);
                decode_any(c, tag, b);
            }
        }
    }
}

// No descriptor, or one under another tag (of the MPEG-2 range, of the
// registry, or next to its own), gives null and stays undecoded: payloads
// that decode under the codec's tag, and any bytes of every length.
TEST_P(BadInputOf, OtherTagsRefused) {
    const Codec& c = *GetParam();
    EXPECT_EQ(c.decode(nullptr), nullptr);
    std::set<uint8_t> others = {uint8_t(c.tag() + 1), 0x0a, 0x46};
    for (int t = 0x02; t <= 0x1c; ++t) others.insert(uint8_t(t));
    for (const reg::Descriptor& d : reg::descriptors()) others.insert(d.tag);
    for (uint8_t t : c.tags) others.erase(t);

    std::vector<Bytes> payloads = decodable_payloads(c);
    for (unsigned n = 0; n <= 255; ++n) {
        payloads.push_back(Bytes(n, 0x00));
        payloads.push_back(Bytes(n, 0xff));
        for (uint32_t seed = 0; seed < 3; ++seed) payloads.push_back(noise(seed * 7919 + n, n));
    }
    for (const Bytes& p : payloads) {
        ExactDescriptor d(0, p);
        for (uint8_t t : others) {
            d->i_tag = t;
            ASSERT_EQ(c.decode(d), nullptr) << "tag " << +t << " length " << p.size();
            ASSERT_EQ(d->p_decoded, nullptr);
        }
        EXPECT_EQ(payload(d.get()), p);
    }
}

// Payloads whose acceptance the codec's rows state (under every tag its
// decoder takes); a refused one stays undecoded and is refused again.
TEST_P(BadInputOf, PayloadRules) {
    const Codec& c = *GetParam();
    for (const RuleRow& rule : c.rules) {
        for (uint8_t tag : c.tags) {
            SCOPED_TRACE(testing::Message() << rule.what << ", tag " << +tag);
            ExactDescriptor d(tag, rule.payload);
            void* x = c.decode(d);
            EXPECT_EQ(x != nullptr, rule.accepted);
            if (x) continue;
            EXPECT_EQ(d->p_decoded, nullptr);
            EXPECT_EQ(c.decode(d), nullptr);
        }
    }
}

// A record of random bytes (booleans kept to 0 and 1, pointers to a buffer
// long enough for any length byte) goes to the generator: it writes within
// the descriptor it allocates, reads within the record, and what it makes
// decodes into a record that generates the same bytes again.
class AnyRecordOf : public testing::TestWithParam<const Codec*> {};

TEST_P(AnyRecordOf, ToTheGenerator) {
    const Codec& c = *GetParam();
    Rand r(99u * c.tag());
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Block x = zeroed(c.record_size());
        r.bytes(static_cast<uint8_t*>(x.get()), c.record_size());
        c.any_record(x.get(), r, round);
        for (bool dup : {false, true}) {
            Generated d = c.generate(x.get(), dup);
            if (!d) continue;
            if (dup && d->p_decoded && c.holds) {
                EXPECT_TRUE(c.holds(d->p_decoded, d->i_length));
            }
            ExactDescriptor again(d->i_tag, payload(d.get()));
            void* y = c.decode(again);
            if (!y) continue;  // an empty list
            Generated g = c.generate(y, false);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(payload(g.get()), payload(d.get()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, BadInputOf, testing::ValuesIn(all_codecs()), codec_name);

std::vector<const Codec*> taking_any_record() {
    std::vector<const Codec*> out;
    for (const Codec* c : generating_codecs())
        if (c->any_record) out.push_back(c);
    return out;
}
INSTANTIATE_TEST_SUITE_P(Codecs, AnyRecordOf, testing::ValuesIn(taking_any_record()), codec_name);

// Payloads made of well-formed pieces get past the first length checks:
// extended events of random items, linkages of every type, services and
// short events with lengths near the end, VBI services of small lengths.
TEST(BadInput, NearlyWellFormedPayloads) {
    const Codec& extended_event = codec_of<tabrix_DecodeExtendedEventDr>();
    const Codec& linkage_codec = codec_of<tabrix_DecodeLinkageDr>();
    const Codec& service_codec = codec_of<tabrix_DecodeServiceDr>();
    const Codec& short_event_codec = codec_of<tabrix_DecodeShortEventDr>();
    const Codec& vbi_codec = codec_of<tabrix_DecodeVBIDataDr>();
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
        decode_any(extended_event, extended_event.tag(), ext);

        Bytes linkage = b;
        if (linkage.size() > 7) linkage[6] = std::array<uint8_t, 4>{0x08, 0x0d, 0x01, 0x08}[r.bits(2)];
        decode_any(linkage_codec, linkage_codec.tag(), linkage);

        Bytes service = b;
        near_end(service, 1);
        if (service.size() > 1) near_end(service, 2u + service[1]);
        decode_any(service_codec, service_codec.tag(), service);

        Bytes short_event = b;
        near_end(short_event, 3);
        if (short_event.size() > 3) near_end(short_event, 4u + short_event[3]);
        decode_any(short_event_codec, short_event_codec.tag(), short_event);

        Bytes vbi = b;
        for (size_t at = 1; at < vbi.size(); at += 2u + vbi[at]) vbi[at] = uint8_t(vbi[at] % 8);
        if (vbi.size() > 1 && r.bits(1)) near_end(vbi, vbi.size() - 1 - r.bits(2));
        decode_any(vbi_codec, vbi_codec.tag(), vbi);
    }
}

}  // namespace
}  // namespace tabrix::test
