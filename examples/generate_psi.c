/* The generating road: a PAT and the PMT of its program are filled in, turned
 * into sections (header and CRC_32 written by the library), cut into 188-byte
 * transport packets on their PIDs, and written to a file or printed.
 *
 * Usage: generate_psi [out.ts]. Without a file the packets are printed. */
#include <tabrix/all.h>

#include <stdio.h>
#include <stdlib.h>

static void on_message(tabrix_t *h, tabrix_msg_level_t level, const char *text)
{
    (void)h;
    (void)level;
    fprintf(stderr, "%s\n", text);
}

/* Sections -> packets on a PID, written to out or printed; the sections
 * are released. Returns the number of packets, 0 on failure. */
static size_t emit(tabrix_psi_section_t *sections, uint16_t pid, const char *what, FILE *out)
{
    tabrix_packetizer_t pz;
    const tabrix_psi_section_t *s;
    size_t count = 0, i, j;
    uint8_t *ts;

    if (sections == NULL)
        return 0;
    for (s = sections; s != NULL; s = s->p_next)
        printf("%s section %u/%u: %u bytes\n", what, s->i_number, s->i_last_number, 3u + s->i_length);
    tabrix_packetizer_init(&pz, pid);
    ts = tabrix_packetize_alloc(&pz, sections, &count);
    tabrix_DeletePSISections(sections);
    if (ts == NULL)
        return 0;
    for (i = 0; i < count; i++) {
        const uint8_t *p = ts + i * TABRIX_TS_PACKET_SIZE;
        if (out != NULL) {
            if (fwrite(p, TABRIX_TS_PACKET_SIZE, 1, out) != 1)
                count = 0;
            continue;
        }
        printf("packet on PID 0x%04x:", pid);
        for (j = 0; j < 32; j++)
            printf(" %02x", p[j]);
        printf(" ...\n");
    }
    free(ts);
    return count;
}

int main(int argc, char **argv)
{
    static const uint8_t ca[4] = {0x06, 0x04, 0xe1, 0x10};   /* CA_system_ID 0x0604, ECM PID 0x110 */
    static const uint8_t lang[4] = {'d', 'e', 'u', 0};
    tabrix_t *h = tabrix_new(on_message, TABRIX_MSG_ERROR);
    tabrix_pat_t *pat = tabrix_pat_new(0x0437, 2, true);
    tabrix_pmt_t *pmt = tabrix_pmt_new(101, 5, true, 0x0101);
    FILE *out = NULL;
    tabrix_pmt_es_t *audio;
    size_t packets = 0;
    int ok;

    if (h == NULL || pat == NULL || pmt == NULL)
        return 1;
    if (argc > 1 && (out = fopen(argv[1], "wb")) == NULL) {
        perror(argv[1]);
        return 1;
    }

    tabrix_pat_program_add(pat, 0, 0x0010);      /* the network PID */
    tabrix_pat_program_add(pat, 101, 0x0100);    /* program 101, PMT on PID 0x100 */

    tabrix_pmt_descriptor_add(pmt, 0x09, sizeof ca, ca);
    tabrix_pmt_es_add(pmt, 0x1b, 0x0101);        /* H.264 video, also the PCR */
    audio = tabrix_pmt_es_add(pmt, 0x0f, 0x0102); /* AAC audio */
    if (audio != NULL)
        tabrix_pmt_es_descriptor_add(audio, 0x0a, sizeof lang, lang);

    packets += emit(tabrix_pat_sections_generate(h, pat, 0), 0x0000, "PAT", out);
    packets += emit(tabrix_pmt_sections_generate(h, pmt), 0x0100, "PMT", out);
    ok = packets == 2;
    printf("%zu packets%s%s\n", packets, out != NULL ? " written to " : "", out != NULL ? argv[1] : "");

    if (out != NULL && fclose(out) != 0)
        ok = 0;
    tabrix_pat_delete(pat);
    tabrix_pmt_delete(pmt);
    tabrix_delete(h);
    return ok ? 0 : 1;
}
