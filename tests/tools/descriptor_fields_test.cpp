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
#include <optional>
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
// shows it; "" for an empty text); nullopt when it is not hex.
std::optional<std::string> as_text(const std::string& hex) {
    if (hex.size() % 2 || hex.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
    Bytes b;
    for (size_t i = 0; i < hex.size(); i += 2) b.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    if (b.empty()) return std::string();
    std::unique_ptr<tabrix_text_converter_t, void (*)(tabrix_text_converter_t*)> conv(
        tabrix_text_converter_new(0), tabrix_text_converter_delete);
    std::string out(TABRIX_TEXT_UTF8_SIZE(b.size()), '\0');
    const size_t n = tabrix_text_dvb_to_utf8(conv.get(), b.data(), b.size(), out.data(), out.size());
    if (n == TABRIX_TEXT_REFUSED) return std::nullopt;
    out.resize(n);
    return out;
}

// The two records' fields are equal, but for texts whose bytes differ while
// they read the same (written in another DVB character table, or with
// control codes the text form drops), and for their lengths. A text is a
// field X whose length is the field X_length.
testing::AssertionResult same_fields(const Fields& a, const Fields& b) {
    const auto& x = a.items();
    const auto& y = b.items();
    if (x.size() != y.size()) return compare(a, b);
    auto has = [&x](const std::string& name) {
        return std::any_of(x.begin(), x.end(), [&name](const Fields::Item& i) { return i.name == name; });
    };
    const std::string suffix = "_length";
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].name != y[i].name) return compare(a, b);
        if (x[i].value == y[i].value) continue;
        const std::string& name = x[i].name;
        const bool is_length = name.size() > suffix.size() &&
                               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                               has(name.substr(0, name.size() - suffix.size()));
        if (is_length) continue;  // its text decides
        if (has(name + suffix)) {
            const std::optional<std::string> tx = as_text(x[i].value), ty = as_text(y[i].value);
            if (tx && ty && *tx == *ty) continue;
        }
        return testing::AssertionFailure() << name << ": " << x[i].value << " != " << y[i].value;
    }
    return testing::AssertionSuccess();
}

// The bytes of a record's texts (the fields X whose length is X_length).
size_t text_bytes(const Fields& f) {
    size_t n = 0;
    const std::string suffix = "_length";
    for (const Fields::Item& i : f.items()) {
        if (i.name.size() <= suffix.size() ||
            i.name.compare(i.name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string text = i.name.substr(0, i.name.size() - suffix.size());
        for (const Fields::Item& t : f.items())
            if (t.name == text) n += std::stoul(i.value);
    }
    return n;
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
    size_t checked = 0;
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
        compile::Document doc;
        std::string parse_error;
        ASSERT_TRUE(doc.parse(shown, parse_error)) << "not JSON: " << shown << ": " << parse_error;

        // A text holding bytes its character table leaves undefined shows
        // them as U+FFFD: the text form does not carry them, and the Reader
        // writes the replacement character itself (in UTF-8, longer).
        if (shown.find("\xef\xbf\xbd") != std::string::npos) continue;

        std::string problem;
        Block record = zeroed(c.record_size());
        {
            compile::JsonReader r(doc.root(), "decoded", problem);
            c.facts->read(r, record.get());
            r.check_keys();
            // A text written in another character table may take more bytes
            // (C0 control codes and line feeds only UTF-8 holds, for one):
            // where it no longer fits its field or the descriptor, the form
            // does not come back; nothing else may keep it from coming back.
            if (problem.find("as a DVB text, more than the field") != std::string::npos) continue;
            ASSERT_EQ(problem, "") << "the Reader reports a problem on " << shown;
            Generated g = c.generate(record.get(), false);
            if (!g && text_bytes(c.fields(record.get())) > text_bytes(c.fields(original))) continue;
            ASSERT_NE(g, nullptr) << "the generator refuses the record read from " << shown;
            ExactDescriptor back(g->i_tag, payload(g.get()));
            const void* result = c.decode(back);
            ASSERT_NE(result, nullptr) << "the generated payload " << to_hex(payload(g.get())) << " is refused";
            EXPECT_TRUE(same_fields(c.fields(original), c.fields(result))) << "read from " << shown;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u) << "entry " << entry << ": no payload of its rows comes back whole";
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
