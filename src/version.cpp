// The version of the library, as built.
#include <tabrix/version.h>

extern "C" const char* tabrix_version(void) { return TABRIX_VERSION_STRING; }
