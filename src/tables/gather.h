// The table pattern, written once: attach (direct or under the
// demultiplexer), detach, and gathering steps G1 to G9, as a template over a
// family profile.
//
// A profile is a struct that derives from gather::Profile and names (the
// first six through TABRIX_PROFILE_RECORD where the fields follow the
// usual names):
//
//   using table_t, decoder_t;              the table and the decoder record
//   static constexpr auto callback = &decoder_t::pf_X_callback;
//   static constexpr auto building = &decoder_t::p_building_X;
//   static constexpr auto current  = &decoder_t::current_X;
//   static constexpr const char* name;     component name of the decoder messages
//   static constexpr const char* callback_assert, sections_assert;   G8 texts
//   static constexpr uint8_t table_id;     the expected table_id (G2; not needed with check())
//   static constexpr std::array<Key<table_t>, N> keys;   G5 fields, in order
//   static table_t* create(const decoder_t&, const tabrix_psi_section_t&);   G7
//   decode: G8, a function (or a pointer to one) called as
//       decode(tabrix_t*, table_t*, sections) or decode(table_t*, sections);
//       a bool result tells whether the table was decoded, a void one
//       counts as true
//   destroy: the family's tabrix_X_delete (a function or a pointer to it)
//
// and overrides, where the family departs, any of the defaults of Profile
// below (which discontinuity flag, G6, how the decode result counts, the
// subtable messages) or defines any of its optional hooks (accepted
// table_ids, G3 filter, the completeness test).
#pragma once

#include <tabrix/demux.h>
#include <tabrix/psi.h>
#include <tabrix/tabrix.h>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include "received_section.h"
#include "util/check.h"

namespace tabrix::gather {

// Which b_discontinuity flag step G4 consults.
enum class Discontinuity {
    own,    // the decoder's own head
    demux,  // the demultiplexer's head (the one packet reassembly raises); both are cleared
};

// What D2 does with a subdecoder that has no decoder record.
enum class MissingRecord { assert, silent, unchecked };

// How the result of the decode in G8 is used.
enum class Delivery {
    always,            // b_current_valid set before decoding, callback always called
    when_decoded,      // b_current_valid set only by a true result; callback while it is set
};

// A key field of step G5: does the section differ from the table being built?
template <class Table>
struct Key {
    bool (*differs)(const Table& building, const tabrix_decoder_t& head, const tabrix_psi_section_t& s);
    const char* message;
};

// The key fields most families share: the section's extension against the
// table's field that holds it (i_extension unless named), and the version.
template <class Table, auto Field = &Table::i_extension>
constexpr Key<Table> key_extension(const char* message) {
    return {[](const Table& t, const tabrix_decoder_t&, const tabrix_psi_section_t& s) {
                return t.*Field != s.i_extension;
            },
            message};
}
template <class Table>
constexpr Key<Table> key_version(
    const char* message = "derozavid error (%s): 'version_number' differs whereas no discontinuity has occured") {
    return {[](const Table& t, const tabrix_decoder_t&, const tabrix_psi_section_t& s) {
                return t.i_version != s.i_version;
            },
            message};
}
template <class Table>
constexpr Key<Table> key_last_section() {
    return {[](const Table&, const tabrix_decoder_t& h, const tabrix_psi_section_t& s) {
                return h.i_last_section_number != s.i_last_number;
            },
            "derozavid error (%s): 'last_section_number' differs whereas no discontinuity has occured"};
}
inline constexpr const char* kTsIdDiffers =
    "derozavid error (%s): 'transport_stream_id' differs whereas no TS discontinuity has occured";

// The record items of a profile (table_t, decoder_t, callback, building,
// current and the G8 assertion texts) for a decoder record whose fields are
// named after x: pf_x_callback, p_building_x, current_x.
#define TABRIX_PROFILE_RECORD(Table, Decoder, x)                                            \
    using table_t = Table;                                                                  \
    using decoder_t = Decoder;                                                              \
    static constexpr auto callback = &decoder_t::pf_##x##_callback;                         \
    static constexpr auto building = &decoder_t::p_building_##x;                            \
    static constexpr auto current = &decoder_t::current_##x;                                \
    static constexpr const char* callback_assert = "p_" #x "_decoder->pf_" #x "_callback"; \
    static constexpr const char* sections_assert = "p_" #x "_decoder->p_sections == NULL"

// Defaults of a profile; a family shadows what it does differently.
struct Profile {
    static constexpr Discontinuity discontinuity = Discontinuity::own;
    static constexpr Delivery delivery = Delivery::always;
    static constexpr MissingRecord missing_record = MissingRecord::assert;
    // G6: sections of the delivered version are ignored.
    static constexpr bool ignore_delivered = true;
    // G1: also assert that the handle has a decoder.
    static constexpr bool assert_decoder = true;
    // Subtable decoders keyed with extension 0 whatever the caller passes.
    static constexpr bool key_extension_zero = false;
    // Messages of A2.2, D2; the name used in D2; names in G7 messages.
    static constexpr const char* already_message =
        "derozavid error (%s): Already a decoder for (table_id == 0x%02x,extension == 0x%02x)";
    // The A2.2 message takes the extension after the table_id; false for a
    // message that names the table_id only.
    static constexpr bool already_names_extension = true;
    static constexpr const char* no_such_message = nullptr;  // subtable families set it
    static constexpr const char* detach_name = nullptr;      // defaults to name
    static constexpr const char* create_failed_name = nullptr;  // defaults to name
    static constexpr const char* overwrite_name = nullptr;      // defaults to name

    // Optional hooks, found by name when the family defines them:
    //   static uint8_t expected_table_id(const tabrix_psi_section_t&);        G2, default table_id
    //   static bool check(tabrix_t*, tabrix_psi_section_t*);    G2: the family's own section check,
    //                                                   in place of tabrix_CheckPSISection
    //   static bool accept(tabrix_t*, decoder_t* (may be null), const tabrix_psi_section_t&);
    //                                                   G3: false drops, after reporting
    //   static void started(decoder_t&, const tabrix_psi_section_t&);        G7, after creation
    //   static bool complete(decoder_t&, const tabrix_psi_section_t& just_collected);   G8 test
    //   static bool complete(decoder_t&, const tabrix_psi_section_t& just_collected, bool replaced);
    //                                                   the same, told whether the section replaced a
    //                                                   collected one of its number (it came round again)
};

// Accepts any table_id of a set, passing the main one for the others so
// that the section check refuses them.
template <uint8_t Main, uint8_t... Others>
struct TableIds {
    static uint8_t pick(const tabrix_psi_section_t& s) {
        if (s.i_table_id == Main || ((s.i_table_id == Others) || ...)) return s.i_table_id;
        return Main;
    }
};
template <uint8_t Lo, uint8_t Hi>
struct TableIdRange {
    static uint8_t pick(const tabrix_psi_section_t& s) {
        return s.i_table_id >= Lo && s.i_table_id <= Hi ? s.i_table_id : Lo;
    }
};

namespace detail {
template <class P>
concept has_expected = requires(const tabrix_psi_section_t& s) { P::expected_table_id(s); };
template <class P>
concept has_check = requires(tabrix_t* h, tabrix_psi_section_t* s) {
    { P::check(h, s) } -> std::same_as<bool>;
};
template <class P>
concept has_accept = requires(tabrix_t* h, typename P::decoder_t* d, const tabrix_psi_section_t& s) {
    { P::accept(h, d, s) } -> std::same_as<bool>;
};
template <class P>
concept has_complete = requires(typename P::decoder_t& d, const tabrix_psi_section_t& s) {
    { P::complete(d, s) } -> std::same_as<bool>;
};
template <class P>
concept has_complete_replaced = requires(typename P::decoder_t& d, const tabrix_psi_section_t& s, bool replaced) {
    { P::complete(d, s, replaced) } -> std::same_as<bool>;
};
template <class P>
concept has_started = requires(typename P::decoder_t& d, const tabrix_psi_section_t& s) { P::started(d, s); };
}  // namespace detail

template <class P>
class Engine {
public:
    using table_t = typename P::table_t;
    using decoder_t = typename P::decoder_t;
    using callback_t = std::remove_reference_t<decltype(std::declval<decoder_t&>().*P::callback)>;

    static tabrix_decoder_t* head(decoder_t* d) { return &d->head; }

    // Beside each record it creates, the engine keeps where the collected
    // list ends and how many sections it holds from number 0 on without a
    // gap. Sections that arrive in order are then collected, and the
    // version found complete, in constant time; the head's own list
    // functions walk the list, 256 steps a section for a table of 256.
    struct Collection {
        tabrix_psi_section_t* last;
        unsigned run;  // sections 0 .. run - 1 are all in the list
    };
    static constexpr size_t kCollectionAt =
        (sizeof(decoder_t) + alignof(Collection) - 1) / alignof(Collection) * alignof(Collection);
    static constexpr size_t kRecordSize = kCollectionAt + sizeof(Collection);
    static Collection& collection(decoder_t* d) {
        return *std::launder(reinterpret_cast<Collection*>(reinterpret_cast<unsigned char*>(d) + kCollectionAt));
    }

    // ---------------------------------------------------------- form A1
    // Attaches the decoder directly to the handle; the record is returned so
    // that the family can store its own arguments, or null.
    static decoder_t* attach(tabrix_t* p_tabrix, callback_t cb, void* cb_data, tabrix_callback_gather_t gather) {
        TABRIX_REQUIRE(p_tabrix);
        TABRIX_ASSERT(p_tabrix->p_decoder == nullptr, "p_tabrix->p_decoder == NULL");
        auto* d = reinterpret_cast<decoder_t*>(tabrix_decoder_new(gather, 1024, true, kRecordSize));
        if (!d) return nullptr;
        d->*P::callback = cb;
        d->p_cb_data = cb_data;
        d->*P::building = nullptr;
        p_tabrix->p_decoder = head(d);
        return d;
    }

    // ---------------------------------------------------------- form D1
    static void detach(tabrix_t* p_tabrix) {
        TABRIX_REQUIRE(p_tabrix);
        TABRIX_REQUIRE(p_tabrix->p_decoder);
        auto* d = reinterpret_cast<decoder_t*>(p_tabrix->p_decoder);
        if (d->*P::building) P::destroy(d->*P::building);
        d->*P::building = nullptr;
        tabrix_decoder_delete(p_tabrix->p_decoder);
        p_tabrix->p_decoder = nullptr;
    }

    // ---------------------------------------------------------- form A2
    static decoder_t* attach_sub(tabrix_t* p_tabrix, uint8_t table_id, uint16_t extension, callback_t cb,
                                 void* cb_data, tabrix_demux_gather_cb_t gather, tabrix_demux_detach_cb_t detach) {
        TABRIX_REQUIRE(p_tabrix);
        TABRIX_REQUIRE(p_tabrix->p_decoder);
        if (P::key_extension_zero) extension = 0;
        auto* demux = reinterpret_cast<tabrix_demux_t*>(p_tabrix->p_decoder);
        if (tabrix_demuxGetSubDec(demux, table_id, extension)) {
            if constexpr (P::already_names_extension)
                tabrix_message(p_tabrix, TABRIX_MSG_ERROR, P::already_message, P::name, unsigned(table_id),
                               unsigned(extension));
            else
                tabrix_message(p_tabrix, TABRIX_MSG_ERROR, P::already_message, P::name, unsigned(table_id));
            return nullptr;
        }
        auto* d = reinterpret_cast<decoder_t*>(tabrix_decoder_new(nullptr, 0, true, kRecordSize));
        if (!d) return nullptr;
        tabrix_demux_subdec_t* sub = tabrix_NewDemuxSubDecoder(table_id, extension, detach, gather, head(d));
        if (!sub) {
            tabrix_decoder_delete(head(d));
            return nullptr;
        }
        tabrix_AttachDemuxSubDecoder(demux, sub);
        d->*P::callback = cb;
        d->p_cb_data = cb_data;
        d->*P::building = nullptr;
        return d;
    }

    // ---------------------------------------------------------- form D2
    static void detach_sub(tabrix_t* p_tabrix, uint8_t table_id, uint16_t extension) {
        TABRIX_REQUIRE(p_tabrix);
        TABRIX_REQUIRE(p_tabrix->p_decoder);
        if (P::key_extension_zero) extension = 0;
        auto* demux = reinterpret_cast<tabrix_demux_t*>(p_tabrix->p_decoder);
        tabrix_demux_subdec_t* sub = tabrix_demuxGetSubDec(demux, table_id, extension);
        if (!sub) {
            tabrix_message(p_tabrix, TABRIX_MSG_ERROR, P::no_such_message, P::detach_name ? P::detach_name : P::name,
                           unsigned(table_id), unsigned(extension));
            return;
        }
        if (P::missing_record == MissingRecord::assert) TABRIX_ASSERT(sub->p_decoder, "p_subdec->p_decoder");
        if (P::missing_record == MissingRecord::silent && !sub->p_decoder) return;
        auto* d = reinterpret_cast<decoder_t*>(sub->p_decoder);
        if (d && d->*P::building) {
            P::destroy(d->*P::building);
            d->*P::building = nullptr;
        }
        tabrix_DetachDemuxSubDecoder(demux, sub);
        tabrix_DeleteDemuxSubDecoder(sub);
    }

    // ---------------------------------------------------------- G1 to G8
    // Form A1: the section goes to the handle's own decoder.
    static void gather(tabrix_t* p_tabrix, tabrix_psi_section_t* s) {
        TABRIX_REQUIRE(p_tabrix);
        gather(p_tabrix, reinterpret_cast<decoder_t*>(p_tabrix->p_decoder), s);
    }

    // d is the family's decoder record: the handle's decoder in form A1, the
    // record the demultiplexer passes in form A2 (may be null there).
    static void gather(tabrix_t* p_tabrix, decoder_t* d, tabrix_psi_section_t* s) {
        // G1
        TABRIX_REQUIRE(p_tabrix);
        if (P::assert_decoder) TABRIX_REQUIRE(p_tabrix->p_decoder);

        // G2
        if constexpr (detail::has_check<P>) {
            if (!P::check(p_tabrix, s)) return drop(p_tabrix, s);
        } else {
            uint8_t expected;
            if constexpr (detail::has_expected<P>)
                expected = P::expected_table_id(*s);
            else
                expected = P::table_id;
            if (!tabrix_CheckPSISection(p_tabrix, s, expected, P::name)) return drop(p_tabrix, s);
        }

        // G3
        if constexpr (detail::has_accept<P>) {
            if (!P::accept(p_tabrix, d, *s)) return drop(p_tabrix, s);
        }
        if (!d) return drop(p_tabrix, s);

        // G4, G5
        bool* flag = P::discontinuity == Discontinuity::own ? &d->head.b_discontinuity
                                                              : &p_tabrix->p_decoder->b_discontinuity;
        if (*flag) {
            reset(p_tabrix, d, true);
            *flag = false;
            d->head.b_discontinuity = false;
        } else if (d->*P::building) {
            for (const Key<table_t>& key : P::keys) {
                if (key.differs(*(d->*P::building), d->head, *s)) {
                    tabrix_message(p_tabrix, TABRIX_MSG_ERROR, key.message, P::name);
                    reset(p_tabrix, d, true);
                    break;
                }
            }
        } else if (delivered(*d, *s)) {
            // G6
            tabrix_message(p_tabrix, TABRIX_MSG_DEBUG, "derozavid debug (%s): ignoring already decoded section %d",
                           P::name, int(s->i_number));
            return drop(p_tabrix, s);
        }

        // G7
        if (!(d->*P::building)) {
            d->*P::building = P::create(*d, *s);
            if (!(d->*P::building)) {
                tabrix_message(p_tabrix, TABRIX_MSG_ERROR, "derozavid error (%s): failed decoding section %d",
                               P::create_failed_name ? P::create_failed_name : P::name, int(s->i_number));
                return drop(p_tabrix, s);
            }
            d->head.i_last_section_number = s->i_last_number;
            if constexpr (detail::has_started<P>) P::started(*d, *s);
        }
        const bool replaced = collect(d, s);
        if (replaced)
            tabrix_message(p_tabrix, TABRIX_MSG_DEBUG, "derozavid debug (%s): overwrite section number %d",
                           P::overwrite_name ? P::overwrite_name : P::name, int(s->i_number));

        // G8
        bool complete;
        if constexpr (detail::has_complete_replaced<P>)
            complete = P::complete(*d, *s, replaced);
        else if constexpr (detail::has_complete<P>)
            complete = P::complete(*d, *s);
        else
            complete = collection(d).run > d->head.i_last_section_number;
        if (!complete) return;

        TABRIX_ASSERT(d->*P::callback, P::callback_assert);
        table_t* table = d->*P::building;
        copy_header(d->*P::current, *table);
        if (P::delivery == Delivery::always) {
            d->head.b_current_valid = true;
            decode(p_tabrix, table, d->head.p_sections);
            (d->*P::callback)(d->p_cb_data, table);
            reset(p_tabrix, d, false);
        } else {
            if (decode(p_tabrix, table, d->head.p_sections)) d->head.b_current_valid = true;
            if (d->head.b_current_valid) {
                (d->*P::callback)(d->p_cb_data, table);
                reset(p_tabrix, d, false);
            } else {
                reset(p_tabrix, d, true);
            }
        }
        TABRIX_ASSERT(d->head.p_sections == nullptr, P::sections_assert);
    }

    // ---------------------------------------------------------- G9
    static void reset(tabrix_t* p_tabrix, decoder_t* d, bool force) {
        TABRIX_ASSERT(d, "p_decoder");
        reset_head(p_tabrix, &d->head, force);
        collection(d) = {};
        if (force && d->*P::building) P::destroy(d->*P::building);
        d->*P::building = nullptr;
    }

private:
    // A dropped section goes back to the handle's demultiplexer, if it takes it.
    static void drop(tabrix_t* p_tabrix, tabrix_psi_section_t* s) { release_sections(p_tabrix, s); }

    // G7: the ordered insertion of the head (true when a section of the
    // same number was replaced), at the end of the list straight away when
    // the section comes after the last one.
    static bool collect(decoder_t* d, tabrix_psi_section_t* s) {
        Collection& c = collection(d);
        tabrix_decoder_t& h = d->head;
        if (h.p_sections && c.last && s->i_number > c.last->i_number) {
            TABRIX_ASSERT(s->p_next == nullptr, "p_section->p_next == NULL");
            c.last->p_next = s;
            c.last = s;
            if (s->i_number == c.run) ++c.run;
            return false;
        }
        const bool replaced = tabrix_decoder_psi_section_add(&h, s);
        c = {};
        for (tabrix_psi_section_t* x = h.p_sections; x; x = x->p_next) {
            if (x->i_number == c.run) ++c.run;
            c.last = x;
        }
        return replaced;
    }

    // G8: the family's decode, with or without the handle; true when it
    // tells nothing.
    static bool decode(tabrix_t* p_tabrix, table_t* table, tabrix_psi_section_t* sections) {
        if constexpr (std::is_invocable_v<decltype(P::decode), tabrix_t*, table_t*, tabrix_psi_section_t*>) {
            if constexpr (std::is_void_v<decltype(P::decode(p_tabrix, table, sections))>) {
                P::decode(p_tabrix, table, sections);
                return true;
            } else {
                return P::decode(p_tabrix, table, sections);
            }
        } else {
            if constexpr (std::is_void_v<decltype(P::decode(table, sections))>) {
                P::decode(table, sections);
                return true;
            } else {
                return P::decode(table, sections);
            }
        }
    }

    // G6: the section belongs to the version delivered last (families
    // without version, such as the RST, have no such rule).
    static bool delivered(const decoder_t& d, const tabrix_psi_section_t& s) {
        if constexpr (P::ignore_delivered)
            return d.head.b_current_valid && s.i_version == (d.*P::current).i_version &&
                   s.b_current_next == (d.*P::current).b_current_next;
        else
            return false;
    }

    // current_X keeps the header of the last table delivered; its list
    // pointers are not meaningful and are cleared.
    template <class Current>
    static void copy_header(Current& current, const table_t& table) {
        static_assert(std::is_same_v<Current, table_t>, "current_X is a copy of the table header");
        current = table;
        clear_lists(current);
    }
    static void clear_lists(table_t& t) {
        if constexpr (requires { P::clear_lists(t); }) P::clear_lists(t);
    }
};

}  // namespace tabrix::gather

// The entry points of a family, each a thin wrapper over its Engine E. The
// pieces are bare definitions, the caller gives their linkage; the
// *_ENTRY_POINTS forms emit the usual extern "C" trio of a family named
// tabrix_<family>_attach, tabrix_<family>_detach and
// tabrix_<family>_sections_gather.

// Form A1 (the decoder is the handle's own).
#define TABRIX_TABLE_GATHER(Gather, E) \
    void Gather(tabrix_t* p_tabrix, tabrix_psi_section_t* p_section) { E::gather(p_tabrix, p_section); }
#define TABRIX_TABLE_DETACH(Detach, E) \
    void Detach(tabrix_t* p_tabrix) { E::detach(p_tabrix); }
#define TABRIX_TABLE_ATTACH(Attach, Gather, E)                                                 \
    bool Attach(tabrix_t* p_tabrix, E::callback_t pf_callback, void* p_cb_data) {               \
        return E::attach(p_tabrix, pf_callback, p_cb_data, &Gather) != nullptr;                 \
    }
#define TABRIX_TABLE_ENTRY_POINTS(family, E)                                        \
    extern "C" TABRIX_TABLE_GATHER(tabrix_##family##_sections_gather, E)            \
    extern "C" TABRIX_TABLE_DETACH(tabrix_##family##_detach, E)                     \
    extern "C" TABRIX_TABLE_ATTACH(tabrix_##family##_attach, tabrix_##family##_sections_gather, E)

// Form A2 (a subdecoder of the demultiplexer).
#define TABRIX_SUBTABLE_GATHER(Gather, E)                                                          \
    void Gather(tabrix_t* p_tabrix, tabrix_decoder_t* p_decoder, tabrix_psi_section_t* p_section) { \
        E::gather(p_tabrix, reinterpret_cast<E::decoder_t*>(p_decoder), p_section);                 \
    }
#define TABRIX_SUBTABLE_DETACH(Detach, E)                                       \
    void Detach(tabrix_t* p_tabrix, uint8_t i_table_id, uint16_t i_extension) { \
        E::detach_sub(p_tabrix, i_table_id, i_extension);                       \
    }
#define TABRIX_SUBTABLE_ATTACH(Attach, Detach, Gather, E)                                                   \
    bool Attach(tabrix_t* p_tabrix, uint8_t i_table_id, uint16_t i_extension, E::callback_t pf_callback,    \
                void* p_cb_data) {                                                                          \
        return E::attach_sub(p_tabrix, i_table_id, i_extension, pf_callback, p_cb_data, &Gather, &Detach) != \
               nullptr;                                                                                     \
    }
#define TABRIX_SUBTABLE_ENTRY_POINTS(family, E)                                      \
    extern "C" TABRIX_SUBTABLE_GATHER(tabrix_##family##_sections_gather, E)          \
    extern "C" TABRIX_SUBTABLE_DETACH(tabrix_##family##_detach, E)                   \
    extern "C" TABRIX_SUBTABLE_ATTACH(tabrix_##family##_attach, tabrix_##family##_detach, \
                                      tabrix_##family##_sections_gather, E)
