// Test helpers for the table families attached to a handle: decoded tables
// kept as they arrive, plain views of tables for comparison, and a stream of
// sections into a handle with one continuity counter.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "support/support.h"

namespace tabrix::test {

// ------------------------------------------------------------ received tables

inline void release(tabrix_pat_t* t) { tabrix_pat_delete(t); }
inline void release(tabrix_pmt_t* t) { tabrix_pmt_delete(t); }
inline void release(tabrix_cat_t* t) { tabrix_cat_delete(t); }
inline void release(tabrix_rst_t* t) { tabrix_rst_delete(t); }

// Keeps every table a decoder delivers; &Received<T>::take is the callback
// and the Received object its data.
template <class T>
class Received {
public:
    struct Deleter {
        void operator()(T* t) const { release(t); }
    };
    static void take(void* self, T* table) { static_cast<Received*>(self)->tables.emplace_back(table); }

    size_t size() const { return tables.size(); }
    bool empty() const { return tables.empty(); }
    const T& operator[](size_t i) const { return *tables[i]; }
    const T& last() const { return *tables.back(); }
    void clear() { tables.clear(); }

    std::vector<std::unique_ptr<T, Deleter>> tables;
};

// Detaches at scope end whatever is still attached to the handle (declare
// it after the Handle).
class Attached {
public:
    Attached(tabrix_t* h, void (*detach)(tabrix_t*)) : h_(h), detach_(detach) {}
    ~Attached() {
        if (h_->p_decoder) detach_(h_);
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    tabrix_t* h_;
    void (*detach_)(tabrix_t*);
};

// ------------------------------------------------------------ views

struct Desc {
    int tag;
    Bytes body;
    bool operator==(const Desc&) const = default;
};
std::vector<Desc> descs(const tabrix_descriptor_t* d);

struct PatView {
    int ts_id, version;
    bool current_next;
    std::vector<std::pair<int, int>> programs;  // (number, pid)
    bool operator==(const PatView&) const = default;
};
PatView view(const tabrix_pat_t& t);

struct EsView {
    int type, pid;
    std::vector<Desc> descriptors;
    bool operator==(const EsView&) const = default;
};
struct PmtView {
    int program, version;
    bool current_next;
    int pcr_pid;
    std::vector<Desc> descriptors;
    std::vector<EsView> streams;
    bool operator==(const PmtView&) const = default;
};
PmtView view(const tabrix_pmt_t& t);

struct CatView {
    int version;
    bool current_next;
    std::vector<Desc> descriptors;
    bool operator==(const CatView&) const = default;
};
CatView view(const tabrix_cat_t& t);

struct RstEventView {
    int ts_id, network_id, service_id, event_id, running_status;
    bool operator==(const RstEventView&) const = default;
};
std::vector<RstEventView> view(const tabrix_rst_t& t);

std::ostream& operator<<(std::ostream& o, const Desc& d);
std::ostream& operator<<(std::ostream& o, const PatView& v);
std::ostream& operator<<(std::ostream& o, const EsView& v);
std::ostream& operator<<(std::ostream& o, const PmtView& v);
std::ostream& operator<<(std::ostream& o, const CatView& v);
std::ostream& operator<<(std::ostream& o, const RstEventView& v);

// ------------------------------------------------------------ input

// Sends sections into a handle as transport packets of one PID, keeping the
// continuity counter from one call to the next.
class Feed {
public:
    explicit Feed(tabrix_t* h, uint16_t pid = 0x100) : h_(h) { tabrix_packetizer_init(&pz_, pid); }
    // The whole list, back to back.
    void send(const tabrix_psi_section_t* list) { push_all(h_, packetize(pz_, list)); }
    // Only this section of its list.
    void send_one(tabrix_psi_section_t* s);
    // The sections of a list in the given order of positions.
    void send_in_order(tabrix_psi_section_t* list, std::initializer_list<size_t> order);
    // Skips continuity counters so that the next packet is a discontinuity.
    void skip_counter() { pz_.i_continuity_counter = uint8_t((pz_.i_continuity_counter + 5) & 0x0f); }

private:
    tabrix_t* h_;
    tabrix_packetizer_t pz_;
};

// A handle with a decoder of family T attached, what it delivers, and a feed
// into it on one PID. attach(handle, callback, data) attaches the decoder.
template <class T>
struct Decoder {
    Handle h;
    Attached attached;
    Received<T> got;
    Feed feed;
    template <class Attach>
    Decoder(uint16_t pid, Attach attach, void (*detach)(tabrix_t*), int level = TABRIX_MSG_DEBUG)
        : h(level), attached(h, detach), feed(h, pid) {
        EXPECT_TRUE(attach(h.get(), &Received<T>::take, &got));
    }
    // Sends one section, or a list, and releases it.
    void send(tabrix_psi_section_t* s) {
        Sections owned(s);
        feed.send(s);
    }
};

// The section at a position of a list.
tabrix_psi_section_t* nth(tabrix_psi_section_t* list, size_t i);

}  // namespace tabrix::test
