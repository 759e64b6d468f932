/*
 * Loads captures with their facts and carries hand-built sections into a handle. build_section
 * fills a section from a spec, chain links several into one list, packetize turns the list into
 * 188-byte packets and push_all feeds these to the handle one by one. Packetizing only reads the
 * sections, so they stay the caller's to delete. Messages the library emits on the way reach the
 * owning Handle through p_sys.
 */
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace tabrix::test {

// A file that cannot be opened is recorded as a test failure and yields no bytes; the caller runs
// on.
Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string stream_path(const std::string& file) { return std::string(TABRIX_STREAMS_DIR) + "/" + file; }

bool stream_exists(const std::string& file) {
    struct stat st;
    return ::stat(stream_path(file).c_str(), &st) == 0;
}

std::vector<std::string> stream_names() {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(TABRIX_STREAMS_DIR)) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            const std::string suffix = ".facts.json";
            // The strict size test leaves out a file named just like the suffix. For
            // dvb-si-set.facts.json the last 11 of 21 characters match and dvb-si-set is kept.
            if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(n.substr(0, n.size() - suffix.size()));
        }
        ::closedir(d);
    }
    // A test that walks every capture must not pass by walking none.
    if (names.empty()) ADD_FAILURE() << "no capture facts in " << TABRIX_STREAMS_DIR;
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::json load_facts(const std::string& name) {
    Bytes b = read_file(stream_path(name + ".facts.json"));
    return nlohmann::json::parse(b.begin(), b.end());
}

// The pointers lead into ts, which must outlive them. Packets are cut every 188 bytes from byte 0,
// with no search for a sync byte.
std::vector<const uint8_t*> packets(const Bytes& ts) {
    std::vector<const uint8_t*> out;
    for (size_t i = 0; i + 188 <= ts.size(); i += 188) out.push_back(ts.data() + i);
    return out;
}

std::vector<Bytes> split_sections(const Bytes& bin) {
    std::vector<Bytes> out;
    size_t i = 0;
    while (i + 3 <= bin.size()) {
        // The length field counts what follows these three bytes: 0xb0 0x0d gives 13, so the
        // section takes 16.
        size_t len = 3u + (size_t(bin[i + 1] & 0x0f) << 8 | bin[i + 2]);
        if (i + len > bin.size()) break;
        out.emplace_back(bin.begin() + long(i), bin.begin() + long(i + len));
        i += len;
    }
    return out;
}

namespace {
void keep_message(tabrix_t* h, tabrix_msg_level_t level, const char* text) {
    static_cast<Handle*>(h->p_sys)->messages.push_back({level, text});
}
}  // namespace

// keep_message receives only the tabrix_t, so p_sys must lead back to this object.
Handle::Handle(int level) : h_(tabrix_new(&keep_message, level)) { h_->p_sys = this; }
Handle::~Handle() { tabrix_delete(h_); }

bool Handle::saw(const std::string& fragment) const { return count(fragment) > 0; }
size_t Handle::count(const std::string& fragment) const {
    return size_t(std::count_if(messages.begin(), messages.end(),
                                [&](const Message& m) { return m.text.find(fragment) != std::string::npos; }));
}

size_t section_count(const tabrix_psi_section_t* s) {
    size_t n = 0;
    for (; s; s = s->p_next) ++n;
    return n;
}

bool BytesLess::operator()(const Bytes& a, const Bytes& b) const { return a < b; }

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}

Bytes descriptor_list_bytes(const tabrix_descriptor_t* d) {
    Bytes out;
    for (; d; d = d->p_next) {
        out.push_back(d->i_tag);
        out.push_back(d->i_length);
        out.insert(out.end(), d->p_data, d->p_data + d->i_length);
    }
    return out;
}

Bytes section_bytes(const tabrix_psi_section_t* s) { return Bytes(s->p_data, s->p_data + 3 + s->i_length); }

// The caller owns the result. Header, payload and CRC_32 together must fit the 4096 bytes
// allocated here.
tabrix_psi_section_t* build_section(const SectionSpec& spec, const Bytes& payload) {
    tabrix_psi_section_t* s = tabrix_NewPSISection(4096);
    s->i_table_id = spec.table_id;
    s->b_syntax_indicator = spec.syntax;
    s->b_private_indicator = spec.private_indicator;
    s->i_extension = spec.extension;
    s->i_version = spec.version;
    s->b_current_next = spec.current_next;
    s->i_number = spec.number;
    s->i_last_number = spec.last_number;
    const size_t header = spec.syntax ? 8 : 3;
    s->p_payload_start = s->p_data + header;
    std::copy(payload.begin(), payload.end(), s->p_payload_start);
    s->p_payload_end = s->p_payload_start + payload.size();
    const uint8_t id = spec.table_id;
    // Four table_ids go without a CRC_32 whatever the syntax flag says, while 0x73 has one even
    // with the short header.
    const bool crc = !(id == 0x70 || id == 0x71 || id == 0x72 || id == 0x7E) && (spec.syntax || id == 0x73);
    // A long section with 10 payload bytes gets 5 + 10 + 4 = 19, a short 0x70 with 5 bytes gets 5.
    s->i_length = uint16_t(header - 3 + payload.size() + (crc ? 4 : 0));
    tabrix_BuildPSISection(nullptr, s);
    return s;
}

// Each argument may itself be a list: link moves on to its last p_next before the next one is hung
// there. Null arguments drop out. No section may occur twice, or the walk would circle forever.
tabrix_psi_section_t* chain(std::initializer_list<tabrix_psi_section_t*> sections) {
    tabrix_psi_section_t* first = nullptr;
    tabrix_psi_section_t** link = &first;
    for (tabrix_psi_section_t* s : sections) {
        *link = s;
        while (*link) link = &(*link)->p_next;
    }
    return first;
}

Bytes packetize(tabrix_packetizer_t& pz, const tabrix_psi_section_t* sections) {
    size_t n = 0;
    uint8_t* p = tabrix_packetize_alloc(&pz, sections, &n);
    Bytes out(p, p + n * 188);
    std::free(p);
    return out;
}

// The packetizer starts anew on each call; to keep the continuity counter running over several
// lists, use the overload that takes one.
Bytes packetize(const tabrix_psi_section_t* sections, uint16_t pid) {
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, pid);
    return packetize(pz, sections);
}

// The bytes go in as they are, with no header or CRC_32 rebuilt here. There must be at least
// three, as i_length is the size less 3.
Bytes packetize_bytes(tabrix_packetizer_t& pz, const Bytes& section) {
    tabrix_psi_section_t* one = tabrix_NewPSISection(int(section.size()));
    std::copy(section.begin(), section.end(), one->p_data);
    one->i_length = uint16_t(section.size() - 3);
    Bytes out = packetize(pz, one);
    tabrix_DeletePSISections(one);
    return out;
}

size_t push_all(tabrix_t* h, const Bytes& ts) {
    size_t accepted = 0;
    for (const uint8_t* p : packets(ts))
        if (tabrix_packet_push(h, p)) ++accepted;
    return accepted;
}

size_t push_pid(tabrix_t* h, const Bytes& ts, uint16_t pid) {
    size_t accepted = 0;
    for (const uint8_t* p : packets(ts))
        if (p[0] == 0x47 && packet_pid(p) == pid && tabrix_packet_push(h, p)) ++accepted;
    return accepted;
}

std::vector<int> tags(const tabrix_descriptor_t* d) {
    std::vector<int> out;
    for (; d; d = d->p_next) out.push_back(d->i_tag);
    return out;
}

namespace {
// One byte of two decimal digits: 0x45 gives 4 * 10 + 5 = 45.
int bcd(unsigned v) { return int((v >> 4) * 10 + (v & 0x0f)); }
}  // namespace

std::string dvb_time(uint64_t t) {
    if (t == 0xFFFFFFFFFFull) return "";
    long mjd = long(t >> 24);
    // The 16-bit day count has wrapped if it lies before 1970-01-01 (40587): 0 is read as 65536,
    // which is 2038-04-23.
    if (mjd < 40587) mjd += 65536;
    // Days since 1970-01-01 to a civil date.
    long z = mjd - 40587 + 719468;
    // Years are counted from 1 March, which puts the leap day last, in eras of 400 years or 146097
    // days. MJD 45218 gives z 724099, era 4, doe 139711, yoe 382, doy 189 and mp 6, hence
    // 1982-09-06.
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    long d = doy - (153 * mp + 2) / 5 + 1;
    long m = mp + (mp < 10 ? 3 : -9);
    // January and February close a year begun in March, so they belong to the next civil year.
    if (m <= 2) ++y;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld %02d:%02d:%02d", y, m, d, bcd((t >> 16) & 0xff),
                  bcd((t >> 8) & 0xff), bcd(t & 0xff));
    return buf;
}

std::string bcd_duration(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", bcd((v >> 16) & 0xff), bcd((v >> 8) & 0xff), bcd(v & 0xff));
    return buf;
}

}  // namespace tabrix::test
