/*
 * Sample renaming library: writes German umlauts and sharp s as two letters
 * (ä -> ae, Ö -> oe, ß -> ss, ...) and lower-cases the ASCII letters.
 * "Bild Äpfel.JPG" becomes "bild aepfel.jpg".
 */
#include <vantorim/renaming_library.h>

#include <stdlib.h>
#include <string.h>

static char* result;

const char* Neuen_Dateinamen_bestimmen(const char* currentName) {
  if (!currentName) return NULL;
  const size_t n = strlen(currentName);
  /* Every two-byte umlaut becomes two bytes: the name never grows. */
  char* out = realloc(result, n + 1);
  if (!out) return NULL;
  result = out;
  size_t o = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = (unsigned char)currentName[i];
    if (c == 0xC3 && i + 1 < n) {
      const unsigned char d = (unsigned char)currentName[i + 1];
      const char* two = NULL;
      switch (d) {
        case 0x84: case 0xA4: two = "ae"; break; /* Ä ä */
        case 0x96: case 0xB6: two = "oe"; break; /* Ö ö */
        case 0x9C: case 0xBC: two = "ue"; break; /* Ü ü */
        case 0x9F: two = "ss"; break;            /* ß */
        default: break;
      }
      if (two) {
        out[o++] = two[0];
        out[o++] = two[1];
        ++i;
        continue;
      }
    }
    out[o++] = (char)(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  out[o] = '\0';
  return out;
}

const char* Funktions_Beschreibung(void) {
  return "Replaces the umlauts \xC3\xA4, \xC3\xB6, \xC3\xBC (also upper case) by ae, oe, ue and "
         "\xC3\x9F by ss, and writes all letters A-Z in lower case.";
}

/* The last result is freed when the program unloads the library. */
__attribute__((destructor)) static void releaseResult(void) {
  free(result);
  result = NULL;
}
