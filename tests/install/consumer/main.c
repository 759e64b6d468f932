#include <tabrix/all.h>

int main(void)
{
    tabrix_t *h = tabrix_new(NULL, TABRIX_MSG_NONE);
    tabrix_pat_t *pat = tabrix_pat_new(1, 0, true);
    tabrix_psi_section_t *s;
    int ok;
    tabrix_pat_program_add(pat, 1, 0x100);
    s = tabrix_pat_sections_generate(h, pat, 0);
    ok = s != NULL && tabrix_ValidPSISection(s);
    tabrix_DeletePSISections(s);
    tabrix_pat_delete(pat);
    tabrix_delete(h);
    return ok ? 0 : 1;
}
