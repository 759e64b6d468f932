// The table pattern, written once: attach (to the handle or under the
// demultiplexer), detach, and the gathering of sections into tables, as a
// template over a table family.
//
// A family is a struct that the Family concept below accepts: its records,
// its messages, its rules, its table_ids and key fields, and its hooks.
#pragma once

#include <tabrix/demux.h>
#include <tabrix/psi.h>
#include <tabrix/tabrix.h>

#include <array>
#include <concepts>
#include <cstddef>
#include <new>
#include <ranges>
#include <type_traits>
#include <utility>

#include "received_section.h"
#include "util/check.h"

namespace tabrix::gather {

// Which discontinuity restarts the collection of a table.
enum class Discontinuity {
    own,        // the flag of the decoder's own head (for most, only the attach raises it)
    transport,  // the flag of the handle's decoder, which packet reassembly raises; both are cleared
};

// What detaching a subtable does when its subdecoder has no decoder record.
enum class MissingRecord { assert, silent, unchecked };

// How a family's decoder behaves where families differ.
struct Rules {
    Discontinuity discontinuity = Discontinuity::own;
    // Sections of the version delivered last are dropped; false delivers
    // every table that completes, a repeated one too (clocks, cue messages).
    bool ignore_delivered = true;
    // The gather asserts that the handle has a decoder.
    bool require_decoder = true;
    // Subtable decoders are keyed with extension 0, whatever the caller passes.
    bool extension_zero = false;
    MissingRecord missing_record = MissingRecord::assert;
};

// The texts a family's decoder reports. Each is a printf format; the
// comment says what it is given. `name` is also what the section check and
// the key fields name.
struct Messages {
    const char* name;
    // Attaching a subtable that has a decoder: name, table_id, extension
    // (a text may leave the extension out).
    const char* already = "derozavid error (%s): Already a decoder for (table_id == 0x%02x,extension == 0x%02x)";
    // Detaching a subtable that has none: table_id, extension (the text
    // names its component itself). Every subtable family has one.
    const char* no_such = nullptr;
    // A section handed over without decoder record: name; none drops it silently.
    const char* no_decoder = nullptr;
    // The table of a new version could not be made: name, section_number. A
    // text that names another component takes the name with %.0s, which
    // prints nothing.
    const char* create_failed = "derozavid error (%s): failed decoding section %d";
    // A section replaced a collected one of its number: name, section_number.
    const char* overwrite = "derozavid debug (%s): overwrite section number %d";
    // A section of the version delivered last: name, section_number.
    const char* ignoring_delivered = "derozavid debug (%s): ignoring already decoded section %d";
};

// The number of conversions in a printf format ("%%" is none).
constexpr int conversions(const char* format) {
    int n = 0;
    for (; *format; ++format) {
        if (*format != '%') continue;
        if (format[1] == '%')
            ++format;
        else
            ++n;
    }
    return n;
}

// The table_ids a family decodes: `main`, `also`, and any from `main` to
// `last`. A section of another table_id is checked against `main`, so that
// the section check refuses it.
struct TableIds {
    uint8_t main;
    uint8_t also = main;
    uint8_t last = main;

    constexpr uint8_t expected(uint8_t table_id) const {
        return (table_id >= main && table_id <= last) || table_id == also ? table_id : main;
    }
};

// A key field: does the section differ from the table being built? Then
// the message is reported (given the family's name) and the collection
// starts again.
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

// The record items of a family (table_t, decoder_t, callback, building,
// current and the texts of the delivery's assertions) for a decoder record
// whose fields are named after x: pf_x_callback, p_building_x, current_x.
#define TABRIX_FAMILY_RECORD(Table, Decoder, x)                                             \
    using table_t = Table;                                                                  \
    using decoder_t = Decoder;                                                              \
    static constexpr auto callback = &decoder_t::pf_##x##_callback;                         \
    static constexpr auto building = &decoder_t::p_building_##x;                            \
    static constexpr auto current = &decoder_t::current_##x;                                \
    static constexpr const char* callback_assert = "p_" #x "_decoder->pf_" #x "_callback"; \
    static constexpr const char* sections_assert = "p_" #x "_decoder->p_sections == NULL"

// A pointer to a bool member of T.
template <class T>
using bool_member = bool T::*;

// A hook of exactly this signature.
template <class F, class Signature>
concept hook = std::same_as<F, Signature*>;

template <class P>
concept has_check_section = requires { &P::check_section; };
template <class P>
concept has_accept = requires { &P::accept; };
template <class P>
concept has_complete = requires { &P::complete; };
template <class P>
concept has_clear_lists = requires { &P::clear_lists; };
template <class P>
concept has_all_announced = requires { &P::all_announced; };
template <class P>
concept has_complete_flag = requires { P::complete_flag; };
template <class P>
concept has_collected = requires { typename P::Collected; };

// The summary of the collected sections kept by a family without one: nothing.
struct NoSummary {
    void note(const tabrix_psi_section_t&) {}
};
template <class P>
struct summary_of {
    using type = NoSummary;
};
template <has_collected P>
struct summary_of<P> {
    using type = typename P::Collected;
};

// What the engine needs of a family P.
template <class P>
concept Family =
    requires(typename P::decoder_t& d, typename P::table_t* t) {
        // The decoder record starts with its head (tabrix_decoder_t head)
        // and holds the caller's callback and data, the table being built
        // and a copy of the header of the table delivered last.
        { d.head } -> std::same_as<tabrix_decoder_t&>;
        { d.p_cb_data } -> std::same_as<void*&>;
        (d.*P::callback)(d.p_cb_data, t);
        { d.*P::building } -> std::same_as<typename P::table_t*&>;
        { d.*P::current } -> std::same_as<typename P::table_t&>;
        { P::callback_assert } -> std::convertible_to<const char*>;
        { P::sections_assert } -> std::convertible_to<const char*>;
        // static constexpr Messages messages, Rules rules, TableIds table_ids.
        { P::messages } -> std::same_as<const Messages&>;
        { P::rules } -> std::same_as<const Rules&>;
        { P::table_ids } -> std::same_as<const TableIds&>;
        // The key fields, compared in order while a table is being built.
        requires std::same_as<std::ranges::range_value_t<decltype(P::keys)>, Key<typename P::table_t>>;
    } &&
    // The table of the version that begins with this section, or null on
    // out of memory; it may note in the decoder what the version needs.
    hook<decltype(&P::create), typename P::table_t*(typename P::decoder_t&, const tabrix_psi_section_t&)> &&
    // Fills the table from the collected sections; false when they gave it
    // nothing to deliver (it is then delivered only while an earlier
    // version is current).
    hook<decltype(&P::decode), bool(tabrix_t*, typename P::table_t*, tabrix_psi_section_t*)> &&
    // The family's delete.
    hook<decltype(&P::destroy), void(typename P::table_t*)> &&
    // Optional hooks; where a family has one, it has exactly this signature.
    // check_section: the family's own section check, in place of
    // tabrix_CheckPSISection against table_ids.
    (!has_check_section<P> || hook<decltype(&P::check_section), bool(tabrix_t*, tabrix_psi_section_t*)>) &&
    // accept: false drops the section, after reporting; the decoder record
    // may be null under the demultiplexer.
    (!has_accept<P> ||
     hook<decltype(&P::accept), bool(tabrix_t*, typename P::decoder_t*, const tabrix_psi_section_t&)>) &&
    // Collected: a family whose completion test looks at the sections
    // collected so far keeps a summary of them instead of walking the list
    // (whose sections, with hundreds of tables under way, are long out of
    // the cache): a trivially copyable type whose value-initialised state
    // stands for no section, with note(section), which the engine calls
    // with every section it collects (one that replaces a collected one of
    // its number too), while the section is still warm. The engine resets
    // it with the list.
    (!has_collected<P> || (std::is_trivially_copyable_v<typename P::Collected> &&
                           requires(typename P::Collected& c, const tabrix_psi_section_t& s) { c.note(s); })) &&
    (has_complete<P> == has_collected<P>) &&
    // complete: whether the table is complete, once this section has been
    // collected; `replaced` tells that it replaced one of its number. By
    // default, when sections 0 to last_section_number are all in.
    (!has_complete<P> || hook<decltype(&P::complete), bool(typename P::decoder_t&, const typename summary_of<P>::type&,
                                                            const tabrix_psi_section_t&, bool replaced)>) &&
    // A family whose own test may find a table complete with sections
    // missing says what having them all means, and where its table tells
    // its user which it was:
    // all_announced: every section that the headers of the collected ones
    // announce is in;
    // complete_flag: the table's bool member set to that at delivery.
    // A version delivered with sections missing is delivered again, once,
    // when its repetitions have brought them all in. The default test
    // needs neither: it delivers only with sections 0 to
    // last_section_number all in.
    (has_complete<P> == has_all_announced<P> && has_complete<P> == has_complete_flag<P>) &&
    (!has_all_announced<P> || hook<decltype(&P::all_announced),
                                   bool(const typename P::decoder_t&, const typename summary_of<P>::type&)>) &&
    (!has_complete_flag<P> ||
     std::same_as<std::remove_cv_t<decltype(P::complete_flag)>, bool_member<typename P::table_t>>) &&
    // clear_lists: clears the list pointers of the copy of a delivered
    // table's header that the decoder keeps.
    (!has_clear_lists<P> || hook<decltype(&P::clear_lists), void(typename P::table_t&)>);

template <Family P>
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
    //
    // It also keeps whether the version delivered last lacked sections
    // that its headers announce: its sections then stay in the list, and
    // the repetitions of the version are collected on top of them until
    // every announced one is in.
    struct Collection {
        tabrix_psi_section_t* last;
        unsigned run;  // sections 0 .. run - 1 are all in the list
    };
    using Summary = typename summary_of<P>::type;
    struct State {
        Collection collection;
        bool refill;  // the version delivered last had sections missing; its sections are kept
        Summary summary;  // the family's summary of the collected sections
    };
    static constexpr size_t kStateAt =
        (sizeof(decoder_t) + alignof(State) - 1) / alignof(State) * alignof(State);
    static constexpr size_t kRecordSize = kStateAt + sizeof(State);
    static State& state(decoder_t* d) {
        return *std::launder(reinterpret_cast<State*>(reinterpret_cast<unsigned char*>(d) + kStateAt));
    }
    static const State& state(const decoder_t* d) { return state(const_cast<decoder_t*>(d)); }
    static Collection& collection(decoder_t* d) { return state(d).collection; }

    // Attaches the decoder to the handle itself; the record is returned so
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

    static void detach(tabrix_t* p_tabrix) {
        TABRIX_REQUIRE(p_tabrix);
        TABRIX_REQUIRE(p_tabrix->p_decoder);
        auto* d = reinterpret_cast<decoder_t*>(p_tabrix->p_decoder);
        if (d->*P::building) P::destroy(d->*P::building);
        d->*P::building = nullptr;
        tabrix_decoder_delete(p_tabrix->p_decoder);
        p_tabrix->p_decoder = nullptr;
    }

    // Attaches the decoder of one subtable under the handle's demultiplexer.
    static decoder_t* attach_sub(tabrix_t* p_tabrix, uint8_t table_id, uint16_t extension, callback_t cb,
                                 void* cb_data, tabrix_demux_gather_cb_t gather, tabrix_demux_detach_cb_t detach) {
        TABRIX_REQUIRE(p_tabrix);
        TABRIX_REQUIRE(p_tabrix->p_decoder);
        if (P::rules.extension_zero) extension = 0;
        auto* demux = reinterpret_cast<tabrix_demux_t*>(p_tabrix->p_decoder);
        if (tabrix_demuxGetSubDec(demux, table_id, extension)) {
            if constexpr (conversions(P::messages.already) == 2)  // the text leaves the extension out
                tabrix_message(p_tabrix, TABRIX_MSG_ERROR, P::messages.already, P::messages.name, unsigned(table_id));
            else
                tabrix_message(p_tabrix, TABRIX_MSG_ERROR, P::messages.already, P::messages.name, unsigned(table_id),
                               unsigned(extension));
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

    static void detach_sub(tabrix_t* p_tabrix, uint8_t table_id, uint16_t extension) {
        static_assert(P::messages.no_such != nullptr, "a subtable family names its no_such message");
        TABRIX_REQUIRE(p_tabrix);
        TABRIX_REQUIRE(p_tabrix->p_decoder);
        if (P::rules.extension_zero) extension = 0;
        auto* demux = reinterpret_cast<tabrix_demux_t*>(p_tabrix->p_decoder);
        tabrix_demux_subdec_t* sub = tabrix_demuxGetSubDec(demux, table_id, extension);
        if (!sub) {
            tabrix_message(p_tabrix, TABRIX_MSG_ERROR, P::messages.no_such, unsigned(table_id), unsigned(extension));
            return;
        }
        if (P::rules.missing_record == MissingRecord::assert) TABRIX_ASSERT(sub->p_decoder, "p_subdec->p_decoder");
        if (P::rules.missing_record == MissingRecord::silent && !sub->p_decoder) return;
        auto* d = reinterpret_cast<decoder_t*>(sub->p_decoder);
        if (d && d->*P::building) {
            P::destroy(d->*P::building);
            d->*P::building = nullptr;
        }
        tabrix_DetachDemuxSubDecoder(demux, sub);
        tabrix_DeleteDemuxSubDecoder(sub);
    }

    // A section for the handle's own decoder.
    static void gather(tabrix_t* p_tabrix, tabrix_psi_section_t* s) {
        TABRIX_REQUIRE(p_tabrix);
        gather(p_tabrix, reinterpret_cast<decoder_t*>(p_tabrix->p_decoder), s);
    }

    // A section for the family's decoder record d: the handle's own decoder,
    // or the record the demultiplexer passes (which may be null there).
    static void gather(tabrix_t* p_tabrix, decoder_t* d, tabrix_psi_section_t* s) {
        if (!accept_section(p_tabrix, d, s) || !check_version(p_tabrix, d, s) || !start_collection(p_tabrix, d, s))
            return drop(p_tabrix, s);
        const bool replaced = collect(p_tabrix, d, s);
        if (complete(d, *s, replaced)) deliver(p_tabrix, d);
    }

private:
    // The section passes the section check (table_id, syntax) and the
    // family's filter, and there is a record to collect it in.
    static bool accept_section(tabrix_t* p_tabrix, decoder_t* d, tabrix_psi_section_t* s) {
        TABRIX_REQUIRE(p_tabrix);
        if (P::rules.require_decoder) TABRIX_REQUIRE(p_tabrix->p_decoder);
        if constexpr (has_check_section<P>) {
            if (!P::check_section(p_tabrix, s)) return false;
        } else {
            if (!tabrix_CheckPSISection(p_tabrix, s, P::table_ids.expected(s->i_table_id), P::messages.name))
                return false;
        }
        if constexpr (has_accept<P>) {
            if (!P::accept(p_tabrix, d, *s)) return false;
        }
        if (!d) {
            if constexpr (P::messages.no_decoder != nullptr)
                tabrix_message(p_tabrix, TABRIX_MSG_ERROR, P::messages.no_decoder, P::messages.name);
            return false;
        }
        return true;
    }

    // A discontinuity, or a section that differs from the table being built
    // in a key field, starts the collection again; a section of the version
    // delivered last is dropped (false), unless that version lacked
    // sections: it is then collected with the sections kept, which a
    // section of another version releases.
    static bool check_version(tabrix_t* p_tabrix, decoder_t* d, const tabrix_psi_section_t* s) {
        bool* flag = P::rules.discontinuity == Discontinuity::own ? &d->head.b_discontinuity
                                                                   : &p_tabrix->p_decoder->b_discontinuity;
        if (*flag) {
            reset(p_tabrix, d, true);
            *flag = false;
            d->head.b_discontinuity = false;
        } else if (d->*P::building) {
            for (const Key<table_t>& key : P::keys) {
                if (key.differs(*(d->*P::building), d->head, *s)) {
                    tabrix_message(p_tabrix, TABRIX_MSG_ERROR, key.message, P::messages.name);
                    reset(p_tabrix, d, true);
                    break;
                }
            }
        } else if (!delivered(*d, *s)) {
            if (state(d).refill) reset(p_tabrix, d, false);
        } else if (!state(d).refill) {
            tabrix_message(p_tabrix, TABRIX_MSG_DEBUG, P::messages.ignoring_delivered, P::messages.name,
                           int(s->i_number));
            return false;
        } else if (s->i_last_number != d->head.i_last_section_number) {
            // The same version with another extent: what was kept does not
            // belong with it.
            reset(p_tabrix, d, false);
            state(d).refill = true;
        }
        return true;
    }

    // The first section of a version makes its table; false when it cannot
    // be made.
    static bool start_collection(tabrix_t* p_tabrix, decoder_t* d, const tabrix_psi_section_t* s) {
        if (d->*P::building) return true;
        d->*P::building = P::create(*d, *s);
        if (!(d->*P::building)) {
            tabrix_message(p_tabrix, TABRIX_MSG_ERROR, P::messages.create_failed, P::messages.name, int(s->i_number));
            return false;
        }
        d->head.i_last_section_number = s->i_last_number;
        return true;
    }

    // The ordered insertion of the head (true when a section of the same
    // number was replaced), at the end of the list straight away when the
    // section comes after the last one.
    static bool collect(tabrix_t* p_tabrix, decoder_t* d, tabrix_psi_section_t* s) {
        Collection& c = collection(d);
        tabrix_decoder_t& h = d->head;
        state(d).summary.note(*s);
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
        if (replaced)
            tabrix_message(p_tabrix, TABRIX_MSG_DEBUG, P::messages.overwrite, P::messages.name, int(s->i_number));
        return replaced;
    }

    // A version delivered with sections missing is complete again only
    // once every announced section is in.
    static bool complete(decoder_t* d, const tabrix_psi_section_t& just_collected, bool replaced) {
        if constexpr (has_complete<P>)
            return state(d).refill ? P::all_announced(*d, state(d).summary)
                                   : P::complete(*d, state(d).summary, just_collected, replaced);
        else
            return collection(d).run > d->head.i_last_section_number;
    }

    // Every section the collected headers announce is in.
    static bool all_announced(const decoder_t* d) {
        if constexpr (has_all_announced<P>)
            return P::all_announced(*d, state(d).summary);
        else
            return true;
    }

    // Decodes the table and hands it to the callback; the decoder starts
    // afresh for the next version, or, when the table lacked sections and
    // repetitions of the version are looked at, keeps the sections to
    // deliver the version again once the missing ones are in.
    static void deliver(tabrix_t* p_tabrix, decoder_t* d) {
        TABRIX_ASSERT(d->*P::callback, P::callback_assert);
        table_t* table = d->*P::building;
        const bool whole = all_announced(d);
        if constexpr (has_complete_flag<P>) table->*P::complete_flag = whole;
        copy_header(d->*P::current, *table);
        if (P::decode(p_tabrix, table, d->head.p_sections)) d->head.b_current_valid = true;
        if (!d->head.b_current_valid) return reset(p_tabrix, d, true);
        (d->*P::callback)(d->p_cb_data, table);
        if (!whole && P::rules.ignore_delivered) {
            d->*P::building = nullptr;
            state(d).refill = true;
            return;
        }
        reset(p_tabrix, d, false);
        TABRIX_ASSERT(d->head.p_sections == nullptr, P::sections_assert);
    }

    // Releases the collected sections and forgets the table being built
    // (deleting it when forced: it was not handed over).
    static void reset(tabrix_t* p_tabrix, decoder_t* d, bool force) {
        TABRIX_ASSERT(d, "p_decoder");
        reset_head(p_tabrix, &d->head, force);
        state(d) = {};
        if (force && d->*P::building) P::destroy(d->*P::building);
        d->*P::building = nullptr;
    }

    // A dropped section goes back to the handle, which may keep its block.
    static void drop(tabrix_t* p_tabrix, tabrix_psi_section_t* s) { release_sections(p_tabrix, s); }

    // The section belongs to the version delivered last.
    static bool delivered(const decoder_t& d, const tabrix_psi_section_t& s) {
        if constexpr (P::rules.ignore_delivered)
            return d.head.b_current_valid && s.i_version == (d.*P::current).i_version &&
                   s.b_current_next == (d.*P::current).b_current_next;
        else
            return false;
    }

    // current_X keeps the header of the last table delivered; its list
    // pointers are not meaningful and are cleared.
    static void copy_header(table_t& current, const table_t& table) {
        current = table;
        if constexpr (has_clear_lists<P>) P::clear_lists(current);
    }
};

}  // namespace tabrix::gather

// The entry points of a family, each a thin wrapper over its Engine E. The
// pieces are bare definitions, the caller gives their linkage; the
// *_ENTRY_POINTS forms emit the usual extern "C" trio of a family named
// tabrix_<family>_attach, tabrix_<family>_detach and
// tabrix_<family>_sections_gather.

// A decoder attached to the handle itself.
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

// A subtable decoder under the demultiplexer.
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
