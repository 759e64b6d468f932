/* Compiled as C11: every public header, through the umbrella header, and a
 * round trip through the C API. */
#include <tabrix/all.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Builds a two-entry PAT, turns it into sections and transport packets, and pushes those through
   an attached decoder whose callback counts the entries in g_programs. The version check and the
   cue round trip run only once that count is right, and main returns 1 at the first failure. */
static int g_programs;

static void on_pat(void *p_cb_data, tabrix_pat_t *p_pat)
{
    const tabrix_pat_program_t *p;
    (void)p_cb_data;
    for (p = p_pat->p_first_program; p != NULL; p = p->p_next)
        g_programs++;
    /* The callback disposes of the table it receives, after the loop has finished with its list. */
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

/* A cue from base64 text to a record and back to the same text. */
static int scte35_round_trip(void)
{
    static const char cue[] = "/DAvAAAAAAAA///wFAVIAACPf+/+c2nALv4AUsz1AAAAAAAKAAhDVUVJAAABNWLbowo=";
    char text[TABRIX_SCTE35_BASE64_MAX];
    tabrix_scte35_t *x = tabrix_scte35_decode_cue(NULL, cue);
    int ok;
    if (x == NULL)
        return 1;
    /* The order matters: text is uninitialised until the generate call fills it, so strcmp runs
       only after a result above 0. */
    ok = x->splice_command.i_splice_command_type == TABRIX_SCTE35_SPLICE_INSERT &&
         x->splice_command.u.splice_insert.i_splice_event_id == 0x4800008fu &&
         tabrix_scte35_generate_base64(NULL, x, text, sizeof text) > 0 && strcmp(text, cue) == 0;
    tabrix_scte35_delete(x);
    if (!ok)
        fprintf(stderr, "the cue did not come back as it went\n");
    return ok ? 0 : 1;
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
    /* n counts packets, not bytes, hence the scaling of i. */
    for (i = 0; i < n; i++)
        tabrix_packet_push(h, ts + i * TABRIX_TS_PACKET_SIZE);
    tabrix_pat_detach(h);
    tabrix_delete(h);
    free(ts);
    /* The entries for numbers 0 and 1 both count, giving 2. The counter is never reset, so a table
       delivered twice would give 4 and fail too. */
    if (g_programs != 2) {
        fprintf(stderr, "expected 2 programs, got %d\n", g_programs);
        return 1;
    }
    if (check_version() != 0)
        return 1;
    return scte35_round_trip();
}
