/* A renaming library that only describes itself: it cannot rename. */
#include <vantorim/renaming_library.h>

const char* Funktions_Beschreibung(void) { return "Describes itself only."; }
