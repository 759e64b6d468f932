// Every descriptor entry described for both directions reads back what it
// writes, independently of the captures: each payload of its rows in the
// codec table (wire rows, record rows generated, random records) is
// decoded, described by the Writer into the dumper's JSON, read back by the
// compiler's Reader and generated; the result decodes into the same record.
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>
#include <tabrix/all.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "descriptors/codecs.h"
#include "reader.h"
#include "support/scte35.h"
#include "registry/node.h"

namespace tabrix::test {
namespace {

// A payload of a codec's rows, with the row it comes from.
struct Case {
    std::string row;
    Bytes payload;
};

std::vector<Case> cases_of(const Codec& c) {
    std::vector<Case> out;
    out.push_back({"valid payload", c.valid});
    for (const WireRow& w : c.wire)
        if (w.way != Way::generate) out.push_back({"wire row \"" + w.what + "\"", w.payload});
    Rand r(977u + c.tag());
    for (const RecordRow& row : c.records) {
        for (unsigned n : row.counts) {
            for (int round = 0; round < row.rounds; ++round) {
                Texts t;
                Block x = zeroed(c.record_size());
                row.make(x.get(), r, n, t);
                Generated g = c.generate(x.get(), false);
                if (!g) continue;
                std::string what = "record row \"" + row.what + "\", count ";
                what += std::to_string(n);
                what += ", round ";
                what += std::to_string(round);
                out.push_back({what, payload(g.get())});
            }
        }
    }
    // Random records where the row has fill(), at a few counts.
    if (c.fill) {
        for (unsigned n : {0u, 1u, 2u, 5u}) {
            for (int round = 0; round < 8; ++round) {
                Texts t;
                Block x = zeroed(c.record_size());
                c.fill(x.get(), r, n, t);
                Generated g = c.generate(x.get(), false);
                if (!g) continue;
                std::string what = "random record, count ";
                what += std::to_string(n);
                what += ", round ";
                what += std::to_string(round);
                out.push_back({what, payload(g.get())});
            }
        }
    }
    return out;
}

// The UTF-8 form of a field's value read as DVB text (its hex, as Fields
// shows it); empty when it is not hex.
std::string as_text(const std::string& hex) {
    Bytes b;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int v = std::stoi(hex.substr(i, 2), nullptr, 16);
        b.push_back(uint8_t(v));
    }
    if (b.empty() || b.size() * 2 != hex.size()) return "";
    std::unique_ptr<tabrix_text_converter_t, void (*)(tabrix_text_converter_t*)> conv(
        tabrix_text_converter_new(0), tabrix_text_converter_delete);
    std::string out(TABRIX_TEXT_UTF8_SIZE(b.size()), '\0');
    const size_t n = tabrix_text_dvb_to_utf8(conv.get(), b.data(), b.size(), out.data(), out.size());
    if (n == TABRIX_TEXT_REFUSED) return "";
    out.resize(n);
    return out;
}

bool is_hex(const std::string& s) {
    return !s.empty() && s.size() % 2 == 0 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The two records' fields are equal, but for texts whose bytes differ while
// they read the same (written in another DVB character table).
testing::AssertionResult same_fields(const Fields& a, const Fields& b) {
    const auto& x = a.items();
    const auto& y = b.items();
    if (x.size() != y.size()) return compare(a, b);
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].name != y[i].name) return compare(a, b);
        if (x[i].value == y[i].value) continue;
        if (is_hex(x[i].value) && is_hex(y[i].value)) {
            const std::string tx = as_text(x[i].value), ty = as_text(y[i].value);
            if (!tx.empty() && tx == ty) continue;
        }
        return testing::AssertionFailure() << x[i].name << ": " << x[i].value << " != " << y[i].value;
    }
    return testing::AssertionSuccess();
}

class FieldsOf : public testing::TestWithParam<const Codec*> {};

std::vector<const Codec*> reading_codecs() {
    std::vector<const Codec*> out;
    for (const Codec* c : all_codecs())
        if (c->facts->read && c->generates()) out.push_back(c);
    return out;
}

// Decode, describe, read back, generate: the same record, no problem.
TEST_P(FieldsOf, ReadBackWhatIsWritten) {
    const Codec& c = *GetParam();
    const std::string entry = c.facts->name;
    for (const Case& k : cases_of(c)) {
        SCOPED_TRACE(testing::Message() << "entry " << entry << ", " << k.row << ", payload " << to_hex(k.payload));
        ExactDescriptor d(c.tag(), k.payload);
        const void* original = c.decode(d);
        if (!original) continue;  // a row of a second tag's layout, or one refused on purpose
        // A payload the record does not give back (a length past the end of
        // the descriptor, read as far as it goes) is no form of the record
        // the dumper could show whole.
        {
            Generated g = c.generate(const_cast<void*>(original), false);
            if (!g || payload(g.get()) != c.as_generated(k.payload)) continue;
        }

        ExactDescriptor again(c.tag(), k.payload);
        const std::string shown = described(again, *c.facts);
        ASSERT_NE(shown, "null") << "the describer refuses what the decoder takes";
        const nlohmann::json j = nlohmann::json::parse(shown, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "not JSON: " << shown;

        std::string problem;
        Block record = zeroed(c.record_size());
        {
            compile::JsonReader r(j, "decoded", problem);
            c.facts->read(r, record.get());
            r.check_keys();
            ASSERT_EQ(problem, "") << "the Reader reports a problem on " << shown;
            Generated g = c.generate(record.get(), false);
            ASSERT_NE(g, nullptr) << "the generator refuses the record read from " << shown;
            ExactDescriptor back(g->i_tag, payload(g.get()));
            const void* result = c.decode(back);
            ASSERT_NE(result, nullptr) << "the generated payload " << to_hex(payload(g.get())) << " is refused";
            EXPECT_TRUE(same_fields(c.fields(original), c.fields(result))) << "read from " << shown;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, FieldsOf, testing::ValuesIn(reading_codecs()), codec_name);

// The entries described for both directions today are among those run.
TEST(DescriptorFields, TheEntriesThatReadAreRun) {
    std::vector<std::string> names;
    for (const Codec* c : reading_codecs()) names.push_back(c->facts->name);
    for (const char* want : {"service", "short_event", "registration", "ISO_639_language"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
}

}  // namespace
}  // namespace tabrix::test

#endif
