/*
 * Generates a PAT section for one program, validates it, then compares the library and header
 * versions; either check failing makes the exit status 1.
 */
#include <stdio.h>
#include <string.h>
#include <tabrix/all.h>

int main(void)
{
    tabrix_t *h = tabrix_new(NULL, TABRIX_MSG_NONE);
    tabrix_pat_t *pat = tabrix_pat_new(1, 0, true);
    tabrix_psi_section_t *s;
    int ok;
    tabrix_pat_program_add(pat, 1, 0x100);
    s = tabrix_pat_sections_generate(h, pat, 0);
    /* A NULL section gives 0 here without reaching the validator. */
    ok = s != NULL && tabrix_ValidPSISection(s);
    tabrix_DeletePSISections(s);
    tabrix_pat_delete(pat);
    tabrix_delete(h);
    /* The library the program runs with is the one of its headers. */
    if (strcmp(tabrix_version(), TABRIX_VERSION_STRING) != 0) {
        fprintf(stderr, "library %s, headers %s\n", tabrix_version(), TABRIX_VERSION_STRING);
        /* A version mismatch fails the run even when the section was valid. */
        ok = 0;
    }
    return ok ? 0 : 1;
}
