// The multilingual descriptors: loops of a language code and texts, each
// text behind its length byte. Network name (0x5b) and bouquet name (0x5c)
// carry one name an entry, service name (0x5d) a provider name and a service
// name, component (0x5e) a component_tag first, then one description an
// entry. The texts are kept in the record's tail, which is as long as the
// payload.
#include <tabrix/descriptors/multilingual.h>

#include <iterator>

#include "descriptors/text_loop.h"

namespace {

using namespace tabrix;

// What the four codecs share, around the entries of one loop. Loop is the
// codec's own: header_length, header(Reader&, record&), write_header,
// entries(record&) with its count and array, read_entry, entry_length and
// write_entry.
template <class Loop>
struct Multilingual : Loop {
    using record_t = typename Loop::record_t;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= Loop::header_length; }
    static size_t tail(const tabrix_descriptor_t& d) { return d.i_length; }
    static bool parse(Reader& r, record_t& x) {
        Loop::header(r, x);
        auto [count, array] = Loop::entries(x);
        codec::TailTexts texts(x);
        count = 0;
        while (!r.empty()) {
            // (an entry takes at least 4 bytes: the arrays hold what 255 carry)
            if (count == std::size(array)) return false;
            if (!r.copy(array[count].i_iso_639_code, 3) || !Loop::read_entry(r, texts, array[count])) return false;
            ++count;
        }
        return true;
    }
    static size_t length(record_t& x) {
        auto [count, array] = Loop::entries(x);
        size_t n = Loop::header_length;
        for (unsigned i = 0; i < codec::lower(count, uint8_t(std::size(array))); ++i) n += 3 + Loop::entry_length(array[i]);
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        Loop::write_header(w, x);
        auto [count, array] = Loop::entries(const_cast<record_t&>(x));
        for (unsigned i = 0; i < count; ++i) {
            w.bytes(array[i].i_iso_639_code, 3);
            Loop::write_entry(w, array[i]);
        }
    }
    static void duplicate(const record_t& x, tabrix_descriptor_t& d) {
        codec::duplicate_from_payload<Multilingual>(x, d);
    }
};

// A loop without header: nothing before the entries.
struct NoHeader {
    static constexpr size_t header_length = 0;
    template <class R>
    static void header(Reader&, R&) {}
    template <class R>
    static void write_header(Writer&, const R&) {}
};

template <uint8_t Tag>
struct NameLoop : NoHeader {
    using record_t = tabrix_multilingual_name_dr_t;
    static constexpr uint8_t tag = Tag;
    struct Entries {
        uint8_t& count;
        tabrix_multilingual_name_t (&array)[63];
    };
    static Entries entries(record_t& x) { return {x.i_names_number, x.name}; }
    static bool read_entry(Reader& r, codec::TailTexts& t, tabrix_multilingual_name_t& e) {
        return t.take_sized(r, e.i_name_length, e.p_name);
    }
    static size_t entry_length(const tabrix_multilingual_name_t& e) {
        return 1u + codec::text_length(e.p_name, e.i_name_length);
    }
    static void write_entry(Writer& w, const tabrix_multilingual_name_t& e) { codec::write_sized(w, e.p_name, e.i_name_length); }
};

struct ServiceNameLoop : NoHeader {
    using record_t = tabrix_multilingual_service_name_dr_t;
    static constexpr uint8_t tag = 0x5d;
    using entry_t = tabrix_multilingual_service_name_t;
    struct Entries {
        uint8_t& count;
        entry_t (&array)[51];
    };
    static Entries entries(record_t& x) { return {x.i_names_number, x.name}; }
    static bool read_entry(Reader& r, codec::TailTexts& t, entry_t& e) {
        return t.take_sized(r, e.i_service_provider_name_length, e.p_service_provider_name) &&
               t.take_sized(r, e.i_service_name_length, e.p_service_name);
    }
    static size_t entry_length(const entry_t& e) {
        return 2u + codec::text_length(e.p_service_provider_name, e.i_service_provider_name_length) +
               codec::text_length(e.p_service_name, e.i_service_name_length);
    }
    static void write_entry(Writer& w, const entry_t& e) {
        codec::write_sized(w, e.p_service_provider_name, e.i_service_provider_name_length);
        codec::write_sized(w, e.p_service_name, e.i_service_name_length);
    }
};

struct ComponentLoop {
    using record_t = tabrix_multilingual_component_dr_t;
    static constexpr uint8_t tag = 0x5e;
    static constexpr size_t header_length = 1;
    static void header(Reader& r, record_t& x) { x.i_component_tag = r.u8(); }
    static void write_header(Writer& w, const record_t& x) { w.u8(x.i_component_tag); }
    struct Entries {
        uint8_t& count;
        tabrix_multilingual_text_t (&array)[63];
    };
    static Entries entries(record_t& x) { return {x.i_texts_number, x.text}; }
    static bool read_entry(Reader& r, codec::TailTexts& t, tabrix_multilingual_text_t& e) {
        return t.take_sized(r, e.i_text_length, e.p_text);
    }
    static size_t entry_length(const tabrix_multilingual_text_t& e) { return 1u + codec::text_length(e.p_text, e.i_text_length); }
    static void write_entry(Writer& w, const tabrix_multilingual_text_t& e) { codec::write_sized(w, e.p_text, e.i_text_length); }
};

using NetworkName = Multilingual<NameLoop<0x5b>>;
using BouquetName = Multilingual<NameLoop<0x5c>>;
using ServiceName = Multilingual<ServiceNameLoop>;
using Component = Multilingual<ComponentLoop>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(MultilingualNetworkName, NetworkName)
TABRIX_CODEC_ENTRY_POINTS(MultilingualBouquetName, BouquetName)
TABRIX_CODEC_ENTRY_POINTS(MultilingualServiceName, ServiceName)
TABRIX_CODEC_ENTRY_POINTS(MultilingualComponent, Component)
