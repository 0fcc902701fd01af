/*
 * Vantorim Steerhall renaming libraries: the two functions a shared library
 * exports so that the rename panel's mode "External Renaming Function" and
 * `vantorim-cli rename --library` can compute new file names with it.
 *
 * Build the library as a shared object (for example
 *   cc -shared -fPIC -o libmyrename.so myrename.c
 * ) and put it into the program folder or into
 *   $XDG_DATA_HOME/Belvantic/Vantorim/plugins   (~/.local/share/... by default).
 * The program loads libraries from these two folders and from its own data
 * folder (share/vantorim, where the shipped ones lie) only, and refuses a
 * library when the file or its folder can be written by group or others.
 *
 * All strings are zero-terminated UTF-8. The program loads the library once per
 * use (one preview or one run), calls the functions, and unloads it again.
 */
#ifndef VANTORIM_RENAMING_LIBRARY_H
#define VANTORIM_RENAMING_LIBRARY_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VANTORIM_RENAMING_EXPORT __attribute__((visibility("default")))
#else
#define VANTORIM_RENAMING_EXPORT
#endif

/*
 * Called once for every file, in list order, while the new names are computed
 * (before anything is renamed). `currentName` is the file's name with its
 * extension and without its folder; the library must neither change nor keep
 * it. Return the new name with extension, without folder. The returned memory
 * belongs to the library and must stay valid until the next call or until the
 * library is unloaded; the program copies it at once. A null pointer, an empty
 * name, a name with "/" or a name that is not valid UTF-8 fails that file,
 * which then keeps its name.
 */
VANTORIM_RENAMING_EXPORT const char* Neuen_Dateinamen_bestimmen(const char* currentName);

/*
 * A description of what the library does, shown to the user. Same memory rule.
 */
VANTORIM_RENAMING_EXPORT const char* Funktions_Beschreibung(void);

#ifdef __cplusplus
}
#endif

#endif /* VANTORIM_RENAMING_LIBRARY_H */
