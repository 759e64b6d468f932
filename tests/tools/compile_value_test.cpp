// The compiler's tree of a JSON line (tools/compile/value.h) against
// nlohmann-json's DOM of the same text: the same values, the same reading of
// duplicate keys, the same error messages; and the reader on it names the
// problems as it did on the DOM.
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "reader.h"
#include "value.h"

namespace tabrix::compile {
namespace {

using nlohmann::json;

// The tree and the DOM hold the same value (objects compared by their keys'
// last values, as the DOM keeps them).
void expect_same(const Value& v, const json& j, const std::string& where) {
    ASSERT_STREQ(v.type_name(), j.type_name()) << where;
    switch (j.type()) {
    case json::value_t::boolean: EXPECT_EQ(v.b, j.get<bool>()) << where; break;
    case json::value_t::number_unsigned:
        ASSERT_TRUE(v.is_number_unsigned()) << where;
        EXPECT_EQ(v.u, j.get<uint64_t>()) << where;
        break;
    case json::value_t::number_integer:
        ASSERT_TRUE(v.is_number_integer() && !v.is_number_unsigned()) << where;
        EXPECT_EQ(v.i, j.get<int64_t>()) << where;
        break;
    case json::value_t::number_float:
        ASSERT_EQ(v.kind, Value::Kind::floating) << where;
        EXPECT_EQ(v.d, j.get<double>()) << where;
        break;
    case json::value_t::string: EXPECT_EQ(v.str(), j.get<std::string>()) << where; break;
    case json::value_t::array:
        ASSERT_EQ(v.size(), j.size()) << where;
        for (size_t i = 0; i < j.size(); ++i) expect_same(v[i], j[i], where + "[" + std::to_string(i) + "]");
        break;
    case json::value_t::object: {
        for (const auto& [k, x] : j.items()) {
            const Value* m = v.find(k);
            ASSERT_NE(m, nullptr) << where << "." << k;
            expect_same(*m, x, where + "." + k);
        }
        for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(j.contains(v.items[i].key)) << where;
        break;
    }
    default: EXPECT_TRUE(v.is_null()) << where;
    }
}

TEST(CompileValue, SameAsTheDom) {
    const std::vector<std::string> texts = {
        R"({"type":"table","table":"PMT","pid":256,"streams":[{"pid":257,"descriptors":[]}]})",
        R"({"a":1,"a":{"b":[1,2]},"c":null})",  // a key twice: its last value
        R"({"empty":{},"list":[],"s":"","t":true,"f":false,"n":null})",
        R"({"neg":-1,"min":-9223372036854775808,"max":18446744073709551615,"big":18446744073709551616})",
        R"({"x":1.5,"e":1e3,"zero":0,"minus_zero":-0})",
        R"({"text":"caf\u00e9 \"q\" \\ \n \u0000 end","\u00e9":"key escaped"})",
        R"([[[[{"deep":[1,[2,[3]]]}]]]])",
        R"("just a string")",
        R"(  7  )",
        R"({"long":")" + std::string(100000, 'x') + R"("})",
    };
    Document doc;
    for (const std::string& t : texts) {
        std::string error;
        ASSERT_TRUE(doc.parse(t, error)) << t.substr(0, 80) << ": " << error;
        expect_same(doc.root(), json::parse(t), t.substr(0, 80));
    }
}

// A text that is no JSON gives nlohmann-json's own message, and the next
// parse of the same document is clean.
TEST(CompileValue, ParseErrorsAsTheDom) {
    const std::vector<std::string> texts = {
        "{\"type\":", "{\"a\":1,}", "[1 2]", "{\"a\":1} x", "", "{\"a\":tru}", "{\"a\":\"\\u12\"}", "{'a':1}",
    };
    Document doc;
    for (const std::string& t : texts) {
        std::string dom;
        try {
            const json j = json::parse(t);
            ADD_FAILURE() << t << " parses as " << j.dump();
        } catch (const json::parse_error& e) {
            dom = e.what();
        }
        ASSERT_FALSE(dom.empty()) << t;
        std::string error;
        EXPECT_FALSE(doc.parse(t, error)) << t;
        EXPECT_EQ(error, dom) << t;
        ASSERT_TRUE(doc.parse(R"({"k":[1]})", error)) << t;
        expect_same(doc.root(), json::parse(R"({"k":[1]})"), t);
    }
}

// Of several unknown keys the reader names the first in key order, as it did
// when it went through the DOM's sorted map; a key read twice is known.
TEST(CompileValue, UnknownKeyInKeyOrder) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"({"zeta":1,"pid":2,"beta":3,"alpha":4})", "alpha: unknown key"},
        {R"({"pid":2,"pid":3})", ""},
        {R"({"pid":2,"b":{"x":1},"a":[]})", "a: unknown key"},
    };
    for (const Case& c : cases) {
        Document doc;
        std::string error, problem;
        ASSERT_TRUE(doc.parse(c.text, error)) << c.text;
        JsonReader r(doc.root(), "", problem);
        uint64_t pid = 0;
        EXPECT_TRUE(r.number("pid", 13, pid, true)) << c.text;
        r.check_keys();
        EXPECT_EQ(problem, c.message) << c.text;
    }
}

}  // namespace
}  // namespace tabrix::compile

#endif
