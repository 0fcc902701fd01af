/* A renaming library that answers with names no file can take, chosen by the
 * name it is given; other names get "ok-" in front. No description. */
#include <vantorim/renaming_library.h>

#include <stdio.h>
#include <string.h>

static char buffer[4096];

const char* Neuen_Dateinamen_bestimmen(const char* name) {
  if (strcmp(name, "null.txt") == 0) return NULL;
  if (strcmp(name, "empty.txt") == 0) return "";
  if (strcmp(name, "slash.txt") == 0) return "a/b.txt";
  if (strcmp(name, "dots.txt") == 0) return "..";
  if (strcmp(name, "latin1.txt") == 0) return "caf\xE9.txt";
  snprintf(buffer, sizeof buffer, "ok-%s", name);
  return buffer;
}
