// The dumper: routes packets to the library's decoders the way a receiver
// finds its tables, prints every table it gets back, keeps the statistics of
// the summary and holds its memory within fixed bounds.
//
// Routing. PID 0 carries the PAT, which names the PMT PIDs and the network
// PID; PID 1 the CAT; 0x10 (and the network PID) the NIT; 0x11 SDT and BAT;
// 0x12 EIT; 0x13 RST; 0x14 TDT and TOT; PIDs whose PMT stream_type is 0x86
// splice information; 0x1ffb the ATSC tables, and the PIDs the MGT names
// the ATSC EIT and ETT. One handle serves each decoder: a PAT, CAT, RST or
// PMT decoder (one per program) on a handle of its own, and per PID one
// demultiplexer whose new-subtable callback attaches a subtable decoder for
// each new (table_id, extension) of a family routed to that PID. With scan,
// every PID that carries sections is also watched by a raw section decoder:
// a PMT, DVB or splice section on a PID that the signalling did not name
// gets its decoder there.
//
// Bounds. Per PID a fixed record (8192 of them); at most kMaxPrograms PMT
// decoders; per demultiplexer at most kMaxSubtables subtable decoders and
// over all of them kMaxAllSubtables; the sections held by the decoders while
// they collect a table are counted every kCheckEvery packets and the least
// recently used subtable decoders are detached when they pass
// kMaxHeldSections; the set of tables printed (to print each version once)
// keeps the last kMaxPrinted; the summary keeps at most kMaxSeen table kinds.
#pragma once

#include <tabrix/demux.h>

#include <array>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "epg.h"
#include "input.h"
#include "progress.h"
#include "registry/node.h"
#include "registry/tables.h"
#include "registry/text.h"

namespace tdump {

// What each table family is, and how a table is shown: the registry's.
using namespace tabrix::registry;

// A set of families, by their index in families().
using FamMask = uint32_t;
inline FamMask fam_bit(const Family& f) { return FamMask(1) << index_of(f); }

struct Options {
    bool json = false;
    bool all_versions = false;
    bool summary = false;
    bool tables = true;  // print the tables (false: only the summary)
    bool scan = false;
    bool verbose = false;
    bool quiet = false;
    bool epg = false;  // gather the events of every service and print them at the end
    std::string xmltv;  // write them to this file as XMLTV at the end (empty: none)
    std::set<unsigned> pids;          // print only these PIDs (empty: all)
    std::set<std::string> names;      // print only these tables (lower case)
    std::set<unsigned> table_ids;     // ... or these table_ids
    // Called with every table printed, before it is released (the tests
    // see the decoded table behind each line).
    std::function<void(const Family&, const void* table)> on_printed;
};

class Dumper;

// One handle with what it serves; it receives the tables of its decoders.
struct Slot : Receiver {
    enum class Kind { direct, demux, sniffer };
    Dumper* dumper = nullptr;
    tabrix_t* h = nullptr;
    uint16_t pid = 0;
    Kind kind = Kind::direct;
    const Family* fam = nullptr;    // direct: the family
    uint16_t program = 0;           // direct PMT: the program
    FamMask allowed = 0;            // demux: families it may attach
    uint64_t born = 0;              // packets seen before it existed (it misses packet `born`)
    bool dropped = false;           // released once the packet being pushed is done
    std::unordered_map<uint32_t, uint64_t> subtables;  // demux: key -> last use
};

// What identifies a delivered table's decoder.
struct TableKey {
    const Family* fam;
    uint8_t table_id;
    uint16_t extension;  // as the decoder is keyed (0 for short-keyed families)
};

class Dumper {
public:
    static constexpr size_t kMaxPrograms = 256;
    static constexpr size_t kMaxSubtables = 4096;
    static constexpr size_t kMaxAllSubtables = 8192;
    static constexpr size_t kMaxHeldSections = 16384;  // about 64 MiB of 4 KiB section buffers
    static constexpr uint64_t kCheckEvery = 1024;
    static constexpr size_t kMaxPrinted = size_t(1) << 17;
    static constexpr size_t kMaxSeen = 8192;

    Dumper(const Options& opts, std::FILE* out, std::FILE* err, Progress* progress);
    ~Dumper();
    Dumper(const Dumper&) = delete;
    Dumper& operator=(const Dumper&) = delete;

    // One 188-byte packet.
    void packet(const uint8_t* p);
    // After the last packet: prints the summary when asked for.
    // False when the XMLTV file could not be written.
    bool finish(const InputStats& in);

    void want_program(uint16_t pid, uint16_t program);
    void want_family(uint16_t pid, const Family& f);
    // The PID carries what a stream type or the scan says (the family `only`,
    // or an elementary stream when null): the families that look at it
    // because it is their fixed PID no longer do.
    void claim(uint16_t pid, const Family* only);

    // Counters, for tests and the summary.
    uint64_t tables_printed() const { return printed_count_; }

    // The system of the stream so far, which gives private-range tags their
    // meaning; a dumper may start with one that a first look found.
    const StreamSystem& system() const { return system_; }
    void start_as(const StreamSystem& s) { system_ = s; }

private:
    struct Pid {
        uint64_t packets = 0, discontinuities = 0, duplicates = 0, crc_errors = 0;
        FamMask direct = 0;             // direct families wanted (PAT, CAT, RST)
        bool claimed = false;           // a stream type or the scan said what it carries
        FamMask allowed = 0;            // subtable families wanted
        std::vector<uint16_t> programs; // PMT programs wanted
        std::vector<std::unique_ptr<Slot>> slots;
        std::unique_ptr<Slot> sniffer;
        Slot* demux = nullptr;
        tabrix_t* counter = nullptr;    // the handle whose transport messages count
        bool seen = false;              // a packet arrived: handles exist
        bool classified = false, pes = false;
        int8_t last_cc = -1;            // own continuity check, on PIDs without a handle
        // Scan: the packet in which the section under reassembly began, and
        // in this push the start of the next section completed.
        uint64_t sniff_started = 0, sniff_next_start = 0;
        unsigned sniff_completed = 0;
    };
    struct Seen {
        uint64_t distinct = 0, deliveries = 0;
    };

    static void on_message(tabrix_t* h, int level, const char* text);
    static void on_new_subtable(tabrix_t* h, uint8_t table_id, uint16_t extension, void* data);
    static void on_sniffed(tabrix_t* h, tabrix_psi_section_t* section);
    // Every table of every family: described, printed, followed to the
    // PIDs it names, released.
    static void on_table(Receiver& r, const Family& f, void* table);
    static void on_named(void* dumper, uint16_t pid, uint8_t table_id, uint16_t extension);

    // Whether the options ask for a family's tables (or for what names
    // their PIDs), worked out once for every family.
    bool wanted(const Family& f) const;
    bool needed(const Family& f) const { return needed_ & fam_bit(f); }
    bool printable(const Node& table, uint16_t pid) const;
    void ensure(uint16_t pid);
    Slot* new_slot(uint16_t pid, Slot::Kind kind);
    void release(Slot& s);
    void sniff(uint16_t pid, const uint8_t* packet);
    void check_continuity(Pid& p, const uint8_t* packet);
    void sniffed(Slot& s, tabrix_psi_section_t* section);
    Slot* decoder_for(Pid& p, const Family& f, uint16_t extension);
    // True when the table was printed.
    bool deliver(Slot& s, const TableKey& key, Node&& table);
    void after_push();
    void forget_version(Slot& slot, const TableKey& key);
    void evict(Slot& s, uint32_t key);
    void evict_oldest(size_t count);
    void check_memory();
    void release_dropped();
    void emit(const Node& table, const std::string& json);
    void print_summary(const InputStats& in);

    Options opts_;
    std::FILE* out_;
    std::FILE* err_;
    Progress* progress_;
    // The one text converter of the run, installed while packets are pushed
    // and the summary is printed.
    TextConverter text_;
    const Family* programs_family_;  // the family attached per program (the PMT)
    FamMask needed_ = 0;  // families the options ask for
    std::vector<Pid> pids_;
    uint64_t packets_ = 0;
    uint64_t tick_ = 0;
    size_t programs_ = 0;
    size_t subtables_ = 0;
    bool warned_programs_ = false, warned_subtables_ = false;
    uint64_t evicted_ = 0;
    std::vector<std::pair<Slot*, TableKey>> invalidate_;
    std::vector<Slot*> over_cap_;
    bool dropped_ = false;  // a slot waits to be released
    std::unordered_set<uint64_t> printed_;
    std::deque<uint64_t> printed_order_;
    uint64_t printed_count_ = 0;
    std::map<std::tuple<uint16_t, std::string, uint8_t>, Seen> seen_;
    std::map<std::pair<uint16_t, uint8_t>, uint64_t> other_sections_;  // scan: table_ids not decoded
    // Tables that say whether they are complete (the EIT): per (PID,
    // table_id, extension), the name and version delivered last and
    // whether it lacked sections.
    struct Completeness {
        std::string table;
        unsigned version = 0;
        bool incomplete = false;
    };
    std::map<std::tuple<uint16_t, uint8_t, uint16_t>, Completeness> completeness_;
    bool first_output_ = true;
    StreamSystem system_;
    std::unique_ptr<Epg> epg_;  // with --epg or --xmltv
};

}  // namespace tdump
