/* The decoding road: a PAT decoder on PID 0 names the programs and their PMT
 * PIDs; from its callback one PMT decoder per program is attached, each on a
 * handle of its own (several programs may share a PMT PID, and a handle holds
 * one decoder). Every packet of the stream goes to the handles of its PID.
 *
 * Usage: decode_psi [file.ts]. Without a file, a small stream made with the
 * library's own generators is decoded. */
#include <tabrix/all.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_PROGRAMS 256

struct program {
    uint16_t i_number;
    uint16_t i_pmt_pid;
    tabrix_t *p_handle;     /* with a PMT decoder for this program */
};

struct app {
    tabrix_t *p_pat_handle;
    struct program programs[MAX_PROGRAMS];
    int i_programs;
    int i_pmts;             /* PMTs received */
};

static void on_message(tabrix_t *h, tabrix_msg_level_t level, const char *text)
{
    (void)h;
    (void)level;
    fprintf(stderr, "%s\n", text);
}

static void print_tags(const tabrix_descriptor_t *d)
{
    printf(" [");
    for (; d != NULL; d = d->p_next)
        printf(" 0x%02x", d->i_tag);
    printf(" ]");
}

static void on_pmt(void *data, tabrix_pmt_t *pmt)
{
    struct app *app = data;
    const tabrix_pmt_es_t *es;

    printf("PMT program %u version %u, PCR PID 0x%04x, descriptors", pmt->i_program_number, pmt->i_version,
           pmt->i_pcr_pid);
    print_tags(pmt->p_first_descriptor);
    printf("\n");
    for (es = pmt->p_first_es; es != NULL; es = es->p_next) {
        printf("  stream type 0x%02x on PID 0x%04x, descriptors", es->i_type, es->i_pid);
        print_tags(es->p_first_descriptor);
        printf("\n");
    }
    app->i_pmts++;
    tabrix_pmt_delete(pmt);
}

static struct program *find_program(struct app *app, uint16_t number, uint16_t pid)
{
    int i;
    for (i = 0; i < app->i_programs; i++)
        if (app->programs[i].i_number == number && app->programs[i].i_pmt_pid == pid)
            return &app->programs[i];
    return NULL;
}

/* Each new PAT version: a PMT decoder for every program not yet followed. */
static void on_pat(void *data, tabrix_pat_t *pat)
{
    struct app *app = data;
    const tabrix_pat_program_t *p;

    printf("PAT ts_id %u version %u\n", pat->i_ts_id, pat->i_version);
    for (p = pat->p_first_program; p != NULL; p = p->p_next) {
        struct program *prog;
        if (p->i_number == 0) {
            printf("  network PID 0x%04x\n", p->i_pid);
            continue;
        }
        printf("  program %u: PMT on PID 0x%04x\n", p->i_number, p->i_pid);
        if (find_program(app, p->i_number, p->i_pid) != NULL || app->i_programs == MAX_PROGRAMS)
            continue;
        prog = &app->programs[app->i_programs];
        prog->p_handle = tabrix_new(on_message, TABRIX_MSG_ERROR);
        if (prog->p_handle == NULL)
            continue;
        if (!tabrix_pmt_attach(prog->p_handle, p->i_number, on_pmt, app)) {
            tabrix_delete(prog->p_handle);
            continue;
        }
        prog->i_number = p->i_number;
        prog->i_pmt_pid = p->i_pid;
        app->i_programs++;
    }
    tabrix_pat_delete(pat);
}

static void push(struct app *app, const uint8_t *packet)
{
    uint16_t pid = (uint16_t)(((packet[1] & 0x1f) << 8) | packet[2]);
    int i;

    if (packet[0] != 0x47)
        return;
    if (pid == 0x0000)
        tabrix_packet_push(app->p_pat_handle, packet);
    for (i = 0; i < app->i_programs; i++)
        if (app->programs[i].i_pmt_pid == pid)
            tabrix_packet_push(app->programs[i].p_handle, packet);
}

/* Appends the packets of a section list on a PID to a growing buffer. */
static int append_packets(uint8_t **ts, size_t *size, tabrix_psi_section_t *sections, uint16_t pid)
{
    tabrix_packetizer_t pz;
    size_t count = 0;
    uint8_t *packets, *grown;

    if (sections == NULL)
        return 0;
    tabrix_packetizer_init(&pz, pid);
    packets = tabrix_packetize_alloc(&pz, sections, &count);
    tabrix_DeletePSISections(sections);
    if (packets == NULL)
        return 0;
    grown = realloc(*ts, *size + count * TABRIX_TS_PACKET_SIZE);
    if (grown == NULL) {
        free(packets);
        return 0;
    }
    memcpy(grown + *size, packets, count * TABRIX_TS_PACKET_SIZE);
    *ts = grown;
    *size += count * TABRIX_TS_PACKET_SIZE;
    free(packets);
    return 1;
}

/* A stream of one PAT and two PMTs, made with the generators. */
static uint8_t *generated_stream(tabrix_t *h, size_t *size)
{
    static const uint8_t lang[4] = {'f', 'r', 'a', 0};
    uint8_t *ts = NULL;
    tabrix_pat_t *pat = tabrix_pat_new(0x0437, 1, true);
    tabrix_pmt_t *pmt1 = tabrix_pmt_new(1, 0, true, 0x101);
    tabrix_pmt_t *pmt2 = tabrix_pmt_new(2, 0, true, 0x201);
    int ok = pat != NULL && pmt1 != NULL && pmt2 != NULL;

    *size = 0;
    if (ok) {
        tabrix_pat_program_add(pat, 0, 0x0010);
        tabrix_pat_program_add(pat, 1, 0x0100);
        tabrix_pat_program_add(pat, 2, 0x0200);
        tabrix_pmt_es_add(pmt1, 0x1b, 0x101);
        tabrix_pmt_es_descriptor_add(tabrix_pmt_es_add(pmt1, 0x0f, 0x102), 0x0a, 4, lang);
        tabrix_pmt_es_add(pmt2, 0x02, 0x201);
        ok = append_packets(&ts, size, tabrix_pat_sections_generate(h, pat, 0), 0x0000) &&
             append_packets(&ts, size, tabrix_pmt_sections_generate(h, pmt1), 0x0100) &&
             append_packets(&ts, size, tabrix_pmt_sections_generate(h, pmt2), 0x0200);
    }
    tabrix_pat_delete(pat);
    tabrix_pmt_delete(pmt1);
    tabrix_pmt_delete(pmt2);
    if (!ok) {
        free(ts);
        return NULL;
    }
    return ts;
}

static uint8_t *read_stream(const char *path, size_t *size)
{
    FILE *f = fopen(path, "rb");
    uint8_t *data = NULL;
    size_t cap = 0, n;

    *size = 0;
    if (f == NULL)
        return NULL;
    for (;;) {
        uint8_t *grown;
        if (*size == cap) {
            cap = cap ? 2 * cap : 65536;
            grown = realloc(data, cap);
            if (grown == NULL)
                break;
            data = grown;
        }
        n = fread(data + *size, 1, cap - *size, f);
        if (n == 0)
            break;
        *size += n;
    }
    fclose(f);
    return data;
}

int main(int argc, char **argv)
{
    struct app app;
    uint8_t *ts;
    size_t size, i;
    int k;

    memset(&app, 0, sizeof app);
    app.p_pat_handle = tabrix_new(on_message, TABRIX_MSG_ERROR);
    if (app.p_pat_handle == NULL || !tabrix_pat_attach(app.p_pat_handle, on_pat, &app))
        return 1;
    ts = argc > 1 ? read_stream(argv[1], &size) : generated_stream(app.p_pat_handle, &size);
    if (ts == NULL) {
        fprintf(stderr, "no stream to read\n");
        tabrix_pat_detach(app.p_pat_handle);
        tabrix_delete(app.p_pat_handle);
        return 1;
    }

    for (i = 0; i + TABRIX_TS_PACKET_SIZE <= size; i += TABRIX_TS_PACKET_SIZE)
        push(&app, ts + i);
    printf("%d program(s) followed, %d PMT(s) received\n", app.i_programs, app.i_pmts);

    for (k = 0; k < app.i_programs; k++) {
        tabrix_pmt_detach(app.programs[k].p_handle);
        tabrix_delete(app.programs[k].p_handle);
    }
    tabrix_pat_detach(app.p_pat_handle);
    tabrix_delete(app.p_pat_handle);
    free(ts);
    /* The generated stream holds two programs with one PMT each. */
    return argc > 1 || (app.i_programs == 2 && app.i_pmts == 2) ? 0 : 1;
}
