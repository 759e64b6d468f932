// The side-by-side comparison: one input (a transport stream and the
// sections it carries), and the systems that read it: the floor, tabrix and
// the peers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

struct tabrix_s;
typedef struct tabrix_s tabrix_t;

namespace bench {

// One complete section of the input, with a good CRC_32 where it carries one.
struct SectionRef {
    uint16_t pid;
    uint32_t offset;  // into Input::section_data
    uint32_t length;  // 3 + section_length
};

struct Input {
    std::string name;
    std::vector<uint8_t> ts;               // 188-byte packets
    std::vector<uint8_t> section_data;     // the sections back to back
    std::vector<SectionRef> sections;      // in the order they complete in the stream
    const uint8_t* section(const SectionRef& s) const { return section_data.data() + s.offset; }
    size_t section_bytes() const { return section_data.size(); }
    size_t packets() const { return ts.size() / 188; }
};

// The inputs, made once and kept: "hotbird", "isdbt", "atsc-eit" (section
// dumps of tests/data/streams, packetized, every section a new table version),
// on their own PIDs again for "atsc-eit"), "carousel" (the hotbird tables repeated 50 times, continuity kept),
// "mux-S-Dd" (a generated multiplex of S services with an EIT schedule of D
// days sent segment by segment; the list has S = 3, 300, 1000 and D = 8, 32). Null when the input cannot be made (capture missing).
const Input* input(const std::string& name);
// A file of tests/data/streams, whole (empty when it cannot be read).
std::vector<uint8_t> read_file(const std::string& name);
std::vector<std::string> input_names();

// Cuts sections out of transport packets, one state per PID. The harness
// of the floor and the extractor of the inputs.
class Sectioner {
public:
    Sectioner();
    ~Sectioner();
    Sectioner(const Sectioner&) = delete;
    Sectioner& operator=(const Sectioner&) = delete;
    // Calls sink(pid, bytes, length) for every complete section of the packet.
    template <class Sink>
    void push(const uint8_t* packet, Sink&& sink);
    // Forgets every PID's state, keeping the buffers.
    void reset();

private:
    struct Pid {
        int cc = -1;
        int want = -1;  // bytes of the section under way; -1: waiting for a start
        int have = 0;
        uint8_t buf[4096 + 188];
    };
    Pid* state(unsigned pid) {
        Pid* p = pids_[pid];
        return p ? p : add(pid);
    }
    Pid* add(unsigned pid);
    Pid* pids_[8192];
    std::vector<unsigned> used_;
};

// Whether a section carries a CRC_32, from its table_id and syntax indicator.
inline bool carries_crc(const uint8_t* s) {
    const uint8_t id = s[0];
    if (id == 0x70 || id == 0x71 || id == 0x72 || id == 0x7E) return false;
    return (s[1] & 0x80) || id == 0x73 || id == 0xFC;
}

template <class Sink>
void Sectioner::push(const uint8_t* p, Sink&& sink) {
    if (p[0] != 0x47) return;
    const unsigned pid = unsigned(p[1] & 0x1f) << 8 | p[2];
    Pid& st = *state(pid);
    const int cc = p[3] & 0x0f;
    if (st.cc >= 0) {
        if (cc == st.cc) return;                 // duplicate
        if (cc != ((st.cc + 1) & 0x0f)) st.want = -1;  // lost packets: drop the section under way
    }
    st.cc = cc;
    if (!(p[3] & 0x10)) return;
    int pos = (p[3] & 0x20) ? 5 + p[4] : 4;
    if (pos >= 188) return;
    int start = -1;
    if (p[1] & 0x40) {
        start = pos + 1 + p[pos];
        ++pos;
    }
    if (st.want < 0) {
        if (start < 0) return;
        pos = start;
        start = -1;
        st.have = 0;
        st.want = 3;
    }
    while (pos < 188) {
        if (st.want < 0) {
            if (start >= 0) {
                pos = start;
                start = -1;
            } else if (p[pos] == 0xFF) {
                return;
            }
            if (pos >= 188) return;
            st.have = 0;
            st.want = 3;
        }
        int n = st.want - st.have;
        if (n > 188 - pos) n = 188 - pos;
        __builtin_memcpy(st.buf + st.have, p + pos, size_t(n));
        st.have += n;
        pos += n;
        if (st.have < st.want) return;
        if (st.want == 3) {
            const int length = (st.buf[1] & 0x0f) << 8 | st.buf[2];
            if (length > 4093) {
                st.want = -1;
                continue;
            }
            st.want = 3 + length;
            if (length) continue;
        }
        sink(pid, st.buf, size_t(st.want));
        st.want = -1;
    }
}

// ------------------------------------------------------------ the systems
// Each reads one input once per call and returns a figure that depends on
// everything it read, so that nothing can be left out by the compiler.
struct Tally {
    size_t sections = 0;     // sections (floor, peers) or tables (tabrix) handled
    size_t descriptors = 0;  // descriptors visited
    size_t decoded = 0;      // descriptors a codec decoded
    size_t covered = 0;      // section bytes the system knew how to parse (peers)
    uint64_t sum = 0;
};

// The floor: reassembly, the library's fastest CRC-32 (carry-less
// multiplication where the processor has it) and one read of every byte;
// with bytewise the CRC-32 is the byte-wise table method.
Tally run_floor(const Input& in, Sectioner& cutter, bool bytewise = false);
// tabrix end to end on the packets; with or without descriptor decoding.
class TabrixSide {
public:
    TabrixSide();
    ~TabrixSide();
    TabrixSide(const TabrixSide&) = delete;
    TabrixSide& operator=(const TabrixSide&) = delete;
    Tally run(const Input& in, bool descriptors);

private:
    struct Plan;
    const Input* planned_ = nullptr;
    std::unique_ptr<Plan> plan_;
    std::vector<std::pair<size_t, tabrix_t*>> attached_;  // plan entry, handle
    std::vector<std::pair<unsigned, tabrix_t*>> extra_;
    tabrix_t* first_[8192];
};
// What the tabrix side attaches, for the report.
std::string tabrix_families();
size_t tabrix_codecs();

// Peers, when built: parse every section of the input once.
struct Peer {
    const char* name;
    bool has_descriptor_mode;  // false: descriptors are always parsed
    Tally (*run)(const Input& in, bool descriptors);
};
std::vector<Peer> peers();

}  // namespace bench
