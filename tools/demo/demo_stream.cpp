// tabrix-demo-stream: writes a small multiplex made with the library's own
// table generators and packetizer: PAT, two PMTs, CAT, NIT, SDT, BAT, EIT
// present/following and schedule, TDT, TOT and a splice information
// section, repeated as a carousel. Everything in it is fixed, so the output
// is the same on every run. Tables whose family this build of the library
// lacks are left out. The stream goes to -o FILE, or to standard output when
// that is not a terminal.
#include <tabrix/all.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Also returned when the stream would go to a terminal. Failing to open the output, to create the
// library handle or to write returns 1 instead.
constexpr int kExitUsage = 2;  // bad command line
// put_time() uses round * 10 as the seconds of a BCD time, so more than 6 rounds would produce a
// second of 60 or above.
constexpr int kRounds = 3;
constexpr uint16_t kTsId = 1;
constexpr uint16_t kNetworkId = 0x3001;
// The PAT and program 1's PMT announce these PIDs and the sections are sent on the same constants,
// so both sides change together.
constexpr uint16_t kNitPid = 0x0010, kPmt1Pid = 0x0100, kPmt2Pid = 0x0200, kSplicePid = 0x0103;
// 2024-03-01 (MJD 60370) 12:00:00, as the 40-bit MJD + BCD time.
constexpr uint64_t kMjd = 60370;
// The day number fills the upper 16 bits and each time field takes one byte of two decimal digits.
// For day 60370 (0xebd2) at 11:30:00 the result is 0xebd2113000. Fields must stay below 100 to fit
// their two digits.
constexpr uint64_t utc(uint64_t mjd, unsigned h, unsigned m, unsigned s) {
    auto bcd = [](unsigned v) { return uint64_t((v / 10) << 4 | (v % 10)); };
    return mjd << 24 | bcd(h) << 16 | bcd(m) << 8 | bcd(s);
}

[[maybe_unused]] Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }

[[maybe_unused]] Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A DVB text with its length byte in front.
[[maybe_unused]] Bytes counted(const Bytes& b) { return cat({Bytes{uint8_t(b.size())}, b}); }

// Descriptor bodies, as the standards lay them out.
[[maybe_unused]] Bytes service_body(uint8_t type, const Bytes& provider, const Bytes& name) {
    // The type byte comes first, then two length-prefixed texts. With provider "Tabrix" and an
    // 11-byte name the body is 1 + 7 + 12 = 20 bytes. Each text must fit in 255 bytes, since
    // counted() narrows its length to one byte.
    return cat({Bytes{type}, counted(provider), counted(name)});
}
// The language code has no length byte, so it must be exactly three letters. A 12-byte name and a
// 20-byte text give 3 + 13 + 21 = 37 bytes.
[[maybe_unused]] Bytes short_event_body(const char* lang, const Bytes& name, const Bytes& txt) {
    return cat({text(lang), counted(name), counted(txt)});
}

// Sends section lists to one output file and remembers whether a write came up short. One Writer
// must serve all rounds: it holds the packetizer of each PID, and a new one would restart the
// continuity counters in mid-stream.
class Writer {
public:
    explicit Writer(std::FILE* f) : f_(f) {}
    // Packetizes a section list on a PID (one continuity counter per PID) and
    // releases it.
    void put(uint16_t pid, tabrix_psi_section_t* sections) {
        // A generator that returned no sections adds nothing to the stream.
        if (!sections) return;
        tabrix_packetizer_t& pz = packetizer(pid);
        size_t count = 0;
        uint8_t* packets = tabrix_packetize_alloc(&pz, sections, &count);
        if (packets) {
            // The item size is a whole packet, so the result compares directly with count. A short
            // write is only recorded here; main() reads it through ok() at the end.
            if (std::fwrite(packets, TABRIX_TS_PACKET_SIZE, count, f_) != count) ok_ = false;
            std::free(packets);
        }
        // The whole list is released here, whether or not packets were made, so callers must not
        // touch the sections after put().
        tabrix_DeletePSISections(sections);
    }
    bool ok() const { return ok_; }

private:
    // Finds the packetizer of a PID or creates it on first use. The reference lasts only until the
    // next new PID, because emplace_back() may move the vector's elements; put() uses it before
    // asking for another.
    tabrix_packetizer_t& packetizer(uint16_t pid) {
        for (auto& p : pz_)
            if (p.i_pid == pid) return p;
        pz_.emplace_back();
        tabrix_packetizer_init(&pz_.back(), pid);
        return pz_.back();
    }
    std::FILE* f_;
    std::vector<tabrix_packetizer_t> pz_;
    bool ok_ = true;
};

// ------------------------------------------------------------ tables

void put_pat(tabrix_t* h, Writer& w) {
    tabrix_pat_t* pat = tabrix_pat_new(kTsId, 0, true);
    if (!pat) return;
    // Program number 0 is reserved for the network PID; the other entries point to PMT PIDs.
    tabrix_pat_program_add(pat, 0, kNitPid);
    tabrix_pat_program_add(pat, 1, kPmt1Pid);
    tabrix_pat_program_add(pat, 2, kPmt2Pid);
    w.put(0x0000, tabrix_pat_sections_generate(h, pat, 253));
    tabrix_pat_delete(pat);
}

// Adds one elementary stream with its descriptors, in the order given. Each body must fit in 255
// bytes, as its length is narrowed to one byte.
void es(tabrix_pmt_t* pmt, uint8_t type, uint16_t pid, std::initializer_list<std::pair<uint8_t, Bytes>> descriptors) {
    tabrix_pmt_es_t* e = tabrix_pmt_es_add(pmt, type, pid);
    if (!e) return;
    for (const auto& [tag, body] : descriptors) tabrix_pmt_es_descriptor_add(e, tag, uint8_t(body.size()), body.data());
}

void put_pmts(tabrix_t* h, Writer& w) {
    // Program 1: AVC video, English audio, and cue messages on PID 0x103.
    if (tabrix_pmt_t* pmt = tabrix_pmt_new(1, 0, true, 0x0101)) {
        const Bytes cuei = text("CUEI");
        // Registration descriptor: the "CUEI" identifier marks a program that carries SCTE 35 cue
        // messages.
        tabrix_pmt_descriptor_add(pmt, 0x05, uint8_t(cuei.size()), cuei.data());
        // PID 0x0101 is also the PCR PID given to tabrix_pmt_new(), so the video stream carries
        // the program clock.
        es(pmt, 0x1b, 0x0101, {{0x52, {0x01}}});
        // Tag 0x0a is the language descriptor, three letters and an audio type. Tag 0x52 gives the
        // stream a component tag, 2 here and 1 for the video.
        es(pmt, 0x04, 0x0102, {{0x0a, cat({text("eng"), Bytes{0x00}})}, {0x52, {0x02}}});
        es(pmt, 0x86, kSplicePid, {{0x8a, {0x01}}});
        w.put(kPmt1Pid, tabrix_pmt_sections_generate(h, pmt));
        tabrix_pmt_delete(pmt);
    }
    // Program 2: MPEG-2 video, teletext and DVB subtitles.
    if (tabrix_pmt_t* pmt = tabrix_pmt_new(2, 0, true, 0x0201)) {
        es(pmt, 0x02, 0x0201, {});
        // The byte 0x09 packs teletext type 1 (initial page) in the upper five bits and magazine 1
        // in the lower three; with page number 0x00 that is page 100.
        es(pmt, 0x06, 0x0202, {{0x56, cat({text("fra"), Bytes{0x09, 0x00}})}});
        // After the language come subtitling type 0x10, then composition page 1 and ancillary page
        // 1, two bytes each.
        es(pmt, 0x06, 0x0203, {{0x59, cat({text("deu"), Bytes{0x10, 0x00, 0x01, 0x00, 0x01}})}});
        w.put(kPmt2Pid, tabrix_pmt_sections_generate(h, pmt));
        tabrix_pmt_delete(pmt);
    }
}

void put_cat(tabrix_t* h, Writer& w) {
    tabrix_cat_t* c = tabrix_cat_new(0, true);
    if (!c) return;
    // The last two bytes hold three reserved one bits above the 13-bit PID: 0xf000 & 0x1fff =
    // 0x1000.
    const Bytes ca = {0x0b, 0x00, 0xf0, 0x00};  // CA system 0x0b00, EMM PID 0x1000
    tabrix_cat_descriptor_add(c, 0x09, uint8_t(ca.size()), ca.data());
    w.put(0x0001, tabrix_cat_sections_generate(h, c));
    tabrix_cat_delete(c);
}

void put_nit(tabrix_t* h, Writer& w) {
    tabrix_nit_t* nit = tabrix_nit_new(0x40, kNetworkId, kNetworkId, 0, true);
    if (!nit) return;
    const Bytes name = text("Tabrix Demo Network");
    tabrix_nit_descriptor_add(nit, 0x40, uint8_t(name.size()), name.data());
    if (tabrix_nit_ts_t* ts = tabrix_nit_ts_add(nit, kTsId, kNetworkId)) {
        // Three bytes per service, a 16-bit id and a type: service 1 is television (0x01) and
        // service 2 radio (0x02). The SDT gives the same types, so keep the two in step.
        const Bytes services = {0x00, 0x01, 0x01, 0x00, 0x02, 0x02};
        tabrix_nit_ts_descriptor_add(ts, 0x41, uint8_t(services.size()), services.data());
        // 506 MHz (centre_frequency in 10 Hz units), 8 MHz, 64-QAM, 8k.
        const Bytes terr = {0x03, 0x04, 0x18, 0x40, 0x1f, 0x82, 0x1a, 0xff, 0xff, 0xff, 0xff};
        tabrix_nit_ts_descriptor_add(ts, 0x5a, uint8_t(terr.size()), terr.data());
    }
    // The table id 0x40 (actual network) is passed to the generator as well as to
    // tabrix_nit_new().
    w.put(kNitPid, tabrix_nit_sections_generate(h, nit, 0x40));
    tabrix_nit_delete(nit);
}

void put_sdt(tabrix_t* h, Writer& w) {
    tabrix_sdt_t* sdt = tabrix_sdt_new(0x42, kTsId, 0, true, kNetworkId);
    if (!sdt) return;
    if (tabrix_sdt_service_t* s = tabrix_sdt_service_add(sdt, 1, true, true, 4, false)) {
        // The default character table: 0xc2 is the acute accent of the next letter.
        const Bytes body = service_body(0x01, text("Tabrix"), text("Cin\xc2" "ema One"));
        tabrix_sdt_service_descriptor_add(s, 0x48, uint8_t(body.size()), body.data());
    }
    if (tabrix_sdt_service_t* s = tabrix_sdt_service_add(sdt, 2, false, true, 4, false)) {
        // 0x15 selects UTF-8.
        const Bytes body = service_body(0x02, text("Tabrix"), cat({Bytes{0x15}, text("Radio \xc3\x9c" "ber")}));
        tabrix_sdt_service_descriptor_add(s, 0x48, uint8_t(body.size()), body.data());
    }
    w.put(0x0011, tabrix_sdt_sections_generate(h, sdt));
    tabrix_sdt_delete(sdt);
}

void put_bat(tabrix_t* h, Writer& w) {
    tabrix_bat_t* bat = tabrix_bat_new(0x4a, 0x0042, 0, true);
    if (!bat) return;
    const Bytes name = text("Demo Bouquet");
    tabrix_bat_bouquet_descriptor_add(bat, 0x47, uint8_t(name.size()), name.data());
    if (tabrix_bat_ts_t* ts = tabrix_bat_ts_add(bat, kTsId, kNetworkId)) {
        const Bytes services = {0x00, 0x01, 0x01};
        tabrix_bat_ts_descriptor_add(ts, 0x41, uint8_t(services.size()), services.data());
    }
    // The BAT shares PID 0x0011 with the SDT, and so shares its packetizer and continuity counter.
    w.put(0x0011, tabrix_bat_sections_generate(h, bat));
    tabrix_bat_delete(bat);
}

// Adds an event with an English short event descriptor (0x4d) and a content descriptor (0x54). The
// duration is BCD hours, minutes and seconds, so 0x013000 is 1:30:00 and not a count of seconds.
void event(tabrix_eit_t* eit, uint16_t id, uint64_t start, uint32_t duration, uint8_t status, const char* name,
           const char* txt, uint8_t content) {
    tabrix_eit_event_t* e = tabrix_eit_event_add(eit, id, start, duration, status, false, 0);
    if (!e) return;
    const Bytes se = short_event_body("eng", text(name), text(txt));
    tabrix_eit_event_descriptor_add(e, 0x4d, uint8_t(se.size()), se.data());
    const Bytes ct = {content, 0x00};
    tabrix_eit_event_descriptor_add(e, 0x54, uint8_t(ct.size()), ct.data());
}

void put_eits(tabrix_t* h, Writer& w) {
    // Present/following of service 1: one event per section.
    tabrix_eit_t* present = tabrix_eit_new(0x4e, 1, 0, true, kTsId, kNetworkId, 0, 0x4e);
    tabrix_eit_t* following = tabrix_eit_new(0x4e, 1, 0, true, kTsId, kNetworkId, 0, 0x4e);
    if (present && following) {
        // Status 4 means running: the event lasts from 11:30 to 13:00, around the 12:00 sent by
        // put_time(), and the next one starts as it ends.
        event(present, 0x0101, utc(kMjd, 11, 30, 0), 0x013000, 4, "Morning News", "The news of the day.", 0x21);
        event(following, 0x0102, utc(kMjd, 13, 0, 0), 0x004500, 1, "Weather", "Sun, then rain.", 0x21);
        tabrix_psi_section_t* s0 = tabrix_eit_sections_generate(h, present, 0x4e);
        tabrix_psi_section_t* s1 = tabrix_eit_sections_generate(h, following, 0x4e);
        // One table of two sections: renumber the second one and rebuild both.
        if (s0 && s1) {
            s0->i_last_number = 1;
            s1->i_number = 1;
            s1->i_last_number = 1;
            // Offset 12 follows the 8-byte section header, the transport stream id and the
            // original network id (8 + 2 + 2). The byte is written directly into the section data,
            // so this must come before the rebuild.
            s0->p_data[12] = 1;  // segment_last_section_number
            s1->p_data[12] = 1;
            tabrix_BuildPSISection(h, s0);
            tabrix_BuildPSISection(h, s1);
            s0->p_next = s1;
            // s0 now owns the second section through p_next and put() releases both; without this
            // reset the delete below would free s1 again.
            s1 = nullptr;
            w.put(0x0012, s0);
        } else {
            tabrix_DeletePSISections(s0);
        }
        tabrix_DeletePSISections(s1);
    }
    tabrix_eit_delete(present);
    tabrix_eit_delete(following);
    // Schedule of service 1 for the afternoon.
    if (tabrix_eit_t* sched = tabrix_eit_new(0x50, 1, 0, true, kTsId, kNetworkId, 0, 0x50)) {
        // This film ends at 16:00, exactly where the next event begins.
        event(sched, 0x0103, utc(kMjd, 14, 0, 0), 0x020000, 0, "Afternoon Film", "A film in two parts.", 0x10);
        event(sched, 0x0104, utc(kMjd, 16, 0, 0), 0x003000, 0, "Cartoons", "For the young ones.", 0x50);
        w.put(0x0012, tabrix_eit_sections_generate(h, sched, 0x50));
        tabrix_eit_delete(sched);
    }
}

void put_time(tabrix_t* h, Writer& w, int round) {
    // The three rounds give 12:00:00, 12:00:10 and 12:00:20.
    const uint64_t now = utc(kMjd, 12, 0, unsigned(round * 10));
    // The TDT comes from the TOT generator, told apart by table id 0x70 and given no descriptors.
    if (tabrix_tot_t* tdt = tabrix_tot_new(0x70, 0, 0, true, now)) {
        w.put(0x0014, tabrix_tot_sections_generate(h, tdt));
        tabrix_tot_delete(tdt);
    }
    // Plain addition works on the BCD time only because the last digit of the seconds is 0: 0x10 +
    // 5 = 0x15. A sum above 9 in that digit would not carry.
    if (tabrix_tot_t* tot = tabrix_tot_new(0x73, 0, 0, true, now + 5)) {
        // France, +01:00, changing to +02:00 on 2024-03-31 01:00:00.
        const Bytes lto = cat({text("FRA"), Bytes{0x02, 0x01, 0x00}, Bytes{0xeb, 0xf0, 0x01, 0x00, 0x00}, Bytes{0x02, 0x00}});
        tabrix_tot_descriptor_add(tot, 0x58, uint8_t(lto.size()), lto.data());
        w.put(0x0014, tabrix_tot_sections_generate(h, tot));
        tabrix_tot_delete(tot);
    }
}

void put_splice(tabrix_t* h, Writer& w) {
    tabrix_sis_t* sis = tabrix_sis_new(0xfc, 0, 0, true, 0);
    if (!sis) return;
    sis->i_pts_adjustment = 0;
    sis->i_cw_index = 0xff;
    sis->i_splice_command_length = 0;
    sis->i_splice_command_type = 0x00;  // splice_null
    // An avail descriptor: identifier "CUEI", provider_avail_id 7.
    const Bytes avail = cat({text("CUEI"), Bytes{0x00, 0x00, 0x00, 0x07}});
    tabrix_sis_descriptor_add(sis, 0x00, uint8_t(avail.size()), avail.data());
    // Counts the descriptor's tag and length bytes as well as its body: 2 + 8 = 10. A further
    // descriptor would have to be added to this sum.
    sis->i_descriptors_length = uint16_t(2 + avail.size());
    w.put(kSplicePid, tabrix_sis_sections_generate(h, sis));
    tabrix_sis_delete(sis);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tabrix-demo-stream: writes a demo transport stream made with tabrix's own table generators and "
                 "packetizer",
                 "tabrix-demo-stream"};
    std::string path;
    app.add_option("-o,--output", path,
                   "write the stream to FILE (- for standard output, the default when it is not a terminal)")
        ->option_text("FILE");
    app.footer("See man tabrix-demo-stream.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints through the parser; its errors get our prefix.
        if (e.get_exit_code() == 0) return app.exit(e);
        std::fprintf(stderr, "tabrix-demo-stream: %s\nRun with --help for more information.\n", e.what());
        return kExitUsage;
    }
    const bool to_stdout = path.empty() || path == "-";
    // Only a missing -o is refused on a terminal; an explicit "-" writes there anyway.
    if (path.empty() && isatty(STDOUT_FILENO)) {
        std::fprintf(stderr,
                     "tabrix-demo-stream: standard output is a terminal: give -o FILE or redirect the output\n"
                     "Run with --help for more information.\n");
        return kExitUsage;
    }
    const std::string shown = to_stdout ? std::string("standard output") : path;
    std::FILE* f = to_stdout ? stdout : std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "tabrix-demo-stream: %s: %s\n", shown.c_str(), std::strerror(errno));
        return 1;
    }
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
    if (!h) {
        if (!to_stdout) std::fclose(f);
        return 1;
    }
    Writer w(f);
    // Table versions stay 0 from round to round; the time tables alone change content.
    for (int round = 0; round < kRounds; ++round) {
        put_pat(h, w);
        put_pmts(h, w);
        put_cat(h, w);
        put_nit(h, w);
        put_sdt(h, w);
        put_bat(h, w);
        put_eits(h, w);
        put_time(h, w, round);
        put_splice(h, w);
    }
    tabrix_delete(h);
    // Buffered data may fail only when flushed, so the result of fflush() or fclose() counts as
    // part of writing. Standard output is flushed but not closed.
    const bool ok = w.ok() && (to_stdout ? std::fflush(f) == 0 && !std::ferror(f) : std::fclose(f) == 0);
    if (!ok) std::fprintf(stderr, "tabrix-demo-stream: %s: write error: %s\n", shown.c_str(), std::strerror(errno));
    return ok ? 0 : 1;
}
