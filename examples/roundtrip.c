/* The two roads in one program: a PAT is generated, cut into transport
 * packets, pushed back into a PAT decoder, and what arrives is printed. */
#include <tabrix/all.h>

#include <stdio.h>
#include <stdlib.h>

static void on_message(tabrix_t *h, tabrix_msg_level_t level, const char *text)
{
    (void)h;
    (void)level;
    fprintf(stderr, "%s\n", text);
}

static void on_pat(void *data, tabrix_pat_t *pat)
{
    const tabrix_pat_program_t *p;
    int *count = data;
    printf("PAT ts_id %u version %u%s\n", pat->i_ts_id, pat->i_version, pat->b_current_next ? "" : " (next)");
    for (p = pat->p_first_program; p != NULL; p = p->p_next) {
        printf("  program %5u -> PID 0x%04x%s\n", p->i_number, p->i_pid, p->i_number == 0 ? " (network)" : "");
        ++*count;
    }
    tabrix_pat_delete(pat);
}

int main(void)
{
    tabrix_t *h = tabrix_new(on_message, TABRIX_MSG_ERROR);
    tabrix_pat_t *pat = tabrix_pat_new(0x0437, 3, true);
    tabrix_psi_section_t *sections;
    tabrix_packetizer_t pz;
    uint8_t *ts;
    size_t packets = 0, i;
    int received = 0, sent = 0;
    unsigned n;

    if (h == NULL || pat == NULL)
        return 1;
    tabrix_pat_program_add(pat, 0, 0x0010);
    for (n = 1; n <= 5; n++)
        tabrix_pat_program_add(pat, (uint16_t)(1000 + n), (uint16_t)(0x100 + n));
    for (const tabrix_pat_program_t *p = pat->p_first_program; p; p = p->p_next)
        sent++;

    /* Generating road: table -> sections (two programs per section here) -> packets. */
    sections = tabrix_pat_sections_generate(h, pat, 2);
    tabrix_pat_delete(pat);
    if (sections == NULL)
        return 1;
    tabrix_packetizer_init(&pz, 0x0000);
    ts = tabrix_packetize_alloc(&pz, sections, &packets);
    tabrix_DeletePSISections(sections);
    printf("generated %zu packets\n", packets);

    /* Decoding road: packets -> decoder -> callback. */
    if (!tabrix_pat_attach(h, on_pat, &received))
        return 1;
    for (i = 0; i < packets; i++)
        tabrix_packet_push(h, ts + i * TABRIX_TS_PACKET_SIZE);
    tabrix_pat_detach(h);
    tabrix_delete(h);
    free(ts);
    return received == sent ? 0 : 1;
}
