// DVB text to UTF-8: the library's own Latin tables beside the C library's
// iconv, called per string as other libraries of the field do (open, convert,
// close), and with a descriptor kept open. The strings are the event names
// and texts and the service names of two captures: Czech in the default
// table (ISO/IEC 6937 with its diacritics) and Italian in ISO/IEC 8859-9.
// Throughput counts the input bytes; the library's rows also give how many
// times faster than iconv per string they are (x_iconv_per_string).
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <tabrix/text.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "compare/compare.h"
#include "util/reader.h"

namespace {

using tabrix::Reader;
using Strings = std::vector<std::vector<uint8_t>>;

void counted(Reader& r, Strings& out) {
    const size_t n = r.u8();
    const uint8_t* p = r.bytes(n);
    if (p && n) out.emplace_back(p, p + n);
}

// The text fields of the EIT and SDT sections of a section dump.
Strings capture_strings(const char* file) {
    const std::vector<uint8_t> bin = bench::read_file(file);
    Strings out;
    Reader all(bin.data(), bin.size());
    while (all.remaining() >= 3) {
        const uint8_t* head = all.pos();
        const size_t len = (size_t(head[1] & 0x0f) << 8 | head[2]) + 3;
        if (!all.has(len)) break;
        Reader s(all.bytes(len), len);
        const uint8_t table = s.u8();
        const bool eit = table >= 0x4e && table <= 0x6f, sdt = table == 0x42 || table == 0x46;
        if (!eit && !sdt) continue;
        s = Reader(head + (eit ? 14 : 11), len - (eit ? 18 : 15));
        while (s.remaining() >= (eit ? 12u : 5u)) {
            s.skip(eit ? 10 : 3);
            Reader d = s.sub_clamped(s.u16() & 0x0fff);
            while (d.remaining() >= 2) {
                const uint8_t tag = d.u8();
                Reader b = d.sub_clamped(d.u8());
                if (tag == 0x48) {
                    b.skip(1);
                    counted(b, out);
                    counted(b, out);
                } else if (tag == 0x4d) {
                    b.skip(3);
                    counted(b, out);
                    counted(b, out);
                } else if (tag == 0x4e) {
                    b.skip(4);
                    b.skip(b.u8());
                    counted(b, out);
                }
            }
        }
    }
    return out;
}

size_t total(const Strings& s) {
    size_t n = 0;
    for (const auto& x : s) n += x.size();
    return n;
}

// The iconv name of a field's table and the selection bytes to skip, for the
// two tables of these captures.
const char* iconv_table(const std::vector<uint8_t>& s, size_t& skip) {
    skip = s[0] < 0x20 ? 1 : 0;
    return s[0] == 0x05 ? "ISO-8859-9" : "ISO6937";
}

// What a caller of iconv does for one string: convert, and on a byte it
// refuses write U+FFFD and go on after it.
size_t iconv_string(iconv_t cd, const std::vector<uint8_t>& s, size_t skip, char* out, size_t room) {
    char* src = const_cast<char*>(reinterpret_cast<const char*>(s.data() + skip));
    size_t left = s.size() - skip;
    char* dst = out;
    while (left > 0) {
        if (iconv(cd, &src, &left, &dst, &room) != size_t(-1) || room < 4) break;
        *dst++ = '\xef';
        *dst++ = '\xbf';
        *dst++ = '\xbd';
        room -= 3;
        ++src;
        --left;
    }
    return size_t(dst - out);
}

// The library; iconv opened and closed for each string; iconv kept open.
enum Mode { kTabrix, kIconvPerString, kIconvKept };

// What a benchmark of one mode converts: every string once a pass.
struct Converters {
    std::vector<char> buf = std::vector<char>(TABRIX_TEXT_UTF8_SIZE(255));
    tabrix_text_converter_t* conv = tabrix_text_converter_new(0);
    iconv_t kept[2] = {iconv_open("UTF-8", "ISO6937"), iconv_open("UTF-8", "ISO-8859-9")};
    ~Converters() {
        iconv_close(kept[0]);
        iconv_close(kept[1]);
        tabrix_text_converter_delete(conv);
    }
    // One pass over the strings; the bytes of UTF-8 written.
    size_t pass(const Strings& strings, Mode mode) {
        size_t out_bytes = 0;
        for (const auto& s : strings) {
            size_t skip;
            const char* table = iconv_table(s, skip);
            if (mode == kTabrix) {
                out_bytes += tabrix_text_dvb_to_utf8(conv, s.data(), s.size(), buf.data(), buf.size());
            } else if (mode == kIconvPerString) {
                iconv_t cd = iconv_open("UTF-8", table);
                out_bytes += iconv_string(cd, s, skip, buf.data(), buf.size());
                iconv_close(cd);
            } else {
                out_bytes += iconv_string(kept[skip ? 1 : 0], s, skip, buf.data(), buf.size());
            }
            benchmark::DoNotOptimize(buf.data());
        }
        return out_bytes;
    }
    // Seconds a pass takes, the best of a few runs of about 20 ms each.
    double seconds_per_pass(const Strings& strings, Mode mode) {
        using clock = std::chrono::steady_clock;
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            size_t passes = 0;
            const auto start = clock::now();
            double elapsed = 0;
            while (elapsed < 0.02) {
                pass(strings, mode);
                ++passes;
                elapsed = std::chrono::duration<double>(clock::now() - start).count();
            }
            best = std::min(best, elapsed / double(passes));
        }
        return best;
    }
};

void run(benchmark::State& state, const Strings& strings, Mode mode) {
    if (strings.empty()) {
        state.SkipWithError("capture not found");
        return;
    }
    Converters c;
    size_t out_bytes = 0;
    for (auto _ : state) out_bytes += c.pass(strings, mode);
    // The library's rows say how many times faster than iconv per string
    // they are, both timed the same way beside each other.
    if (mode == kTabrix)
        state.counters["x_iconv_per_string"] =
            c.seconds_per_pass(strings, kIconvPerString) / c.seconds_per_pass(strings, kTabrix);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total(strings)));
    state.counters["strings"] = benchmark::Counter(double(strings.size()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["out_bytes"] = double(out_bytes) / double(state.iterations());
}

const Strings& czech() {
    static const Strings s = capture_strings("dvb-eit-czech-raw.sections.bin");
    return s;
}
const Strings& italian() {
    static const Strings s = capture_strings("dvbs-hotbird-live.sections.bin");
    return s;
}

void BM_DvbText(benchmark::State& state, const Strings& (*strings)(), Mode mode) { run(state, strings(), mode); }

BENCHMARK_CAPTURE(BM_DvbText, iso6937_tabrix, &czech, kTabrix);
BENCHMARK_CAPTURE(BM_DvbText, iso6937_iconv_per_string, &czech, kIconvPerString);
BENCHMARK_CAPTURE(BM_DvbText, iso6937_iconv_kept, &czech, kIconvKept);
BENCHMARK_CAPTURE(BM_DvbText, iso8859_9_tabrix, &italian, kTabrix);
BENCHMARK_CAPTURE(BM_DvbText, iso8859_9_iconv_per_string, &italian, kIconvPerString);
BENCHMARK_CAPTURE(BM_DvbText, iso8859_9_iconv_kept, &italian, kIconvKept);

}  // namespace
