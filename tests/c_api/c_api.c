/* Compiled as C11: every public header, through the umbrella header, and a
 * round trip through the C API. */
#include <tabrix/all.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int g_programs;

static void on_pat(void *p_cb_data, tabrix_pat_t *p_pat)
{
    const tabrix_pat_program_t *p;
    (void)p_cb_data;
    for (p = p_pat->p_first_program; p != NULL; p = p->p_next)
        g_programs++;
    tabrix_pat_delete(p_pat);
}

/* The version string is the three numbers, and the library the one of the
 * headers. */
static int check_version(void)
{
    char numbers[32];
    snprintf(numbers, sizeof numbers, "%d.%d.%d", TABRIX_VERSION_MAJOR, TABRIX_VERSION_MINOR, TABRIX_VERSION_PATCH);
    if (strcmp(numbers, TABRIX_VERSION_STRING) != 0 || strcmp(tabrix_version(), TABRIX_VERSION_STRING) != 0) {
        fprintf(stderr, "version: numbers %s, string %s, library %s\n", numbers, TABRIX_VERSION_STRING,
                tabrix_version());
        return 1;
    }
    return 0;
}

int main(void)
{
    tabrix_t *h = tabrix_new(NULL, TABRIX_MSG_ERROR);
    tabrix_pat_t pat;
    tabrix_psi_section_t *sections;
    tabrix_packetizer_t pz;
    uint8_t *ts;
    size_t n = 0, i;

    if (h == NULL)
        return 1;
    tabrix_pat_init(&pat, 1, 0, true);
    tabrix_pat_program_add(&pat, 0, 0x10);
    tabrix_pat_program_add(&pat, 1, 0x100);
    sections = tabrix_pat_sections_generate(h, &pat, 0);
    tabrix_pat_empty(&pat);
    tabrix_packetizer_init(&pz, 0);
    ts = tabrix_packetize_alloc(&pz, sections, &n);
    tabrix_DeletePSISections(sections);

    if (!tabrix_pat_attach(h, on_pat, NULL))
        return 1;
    for (i = 0; i < n; i++)
        tabrix_packet_push(h, ts + i * TABRIX_TS_PACKET_SIZE);
    tabrix_pat_detach(h);
    tabrix_delete(h);
    free(ts);
    if (g_programs != 2) {
        fprintf(stderr, "expected 2 programs, got %d\n", g_programs);
        return 1;
    }
    return check_version();
}
