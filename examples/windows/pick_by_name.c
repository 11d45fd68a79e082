/* A Windows host that loads an edition at run time, as a host written in another language does:
 * it declares CALEND itself, with the Windows API convention, instead of including vespra.h, loads
 * the DLL by name and looks the function up by name or by its ordinal, 1.
 *
 *   pick_by_name VESPRAUS.DLL|VESPRAFR.DLL [DATE [ordinal]]
 *
 * Asks for a date starting from DATE and prints it, in the short-date layout of WIN.INI's [intl]
 * section (code page 1252 text). */
#include <stdio.h>
#include <string.h>
#include <windows.h>

/* The declaration a 32-bit host writes: a pointer to 256 writable bytes, two 16-bit values, the
 * buffer returned; the function removes its own arguments (__stdcall). */
typedef char *(__stdcall *TCalend)(char *DateText, unsigned short WeekStart, unsigned short AutoClose);

int main(int argc, char **argv) {
  if (argc < 2) {
    fputs("usage: pick_by_name VESPRAUS.DLL|VESPRAFR.DLL [DATE [ordinal]]\n", stderr);
    return 2;
  }
  HMODULE edition = LoadLibraryA(argv[1]);
  if (!edition) {
    fprintf(stderr, "pick_by_name: cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  /* By ordinal, the lookup's name is the number in the low word of the pointer. */
  const char *lookup = argc > 3 && strcmp(argv[3], "ordinal") == 0 ? MAKEINTRESOURCEA(1) : "CALEND";
  TCalend calend = (TCalend)(void (*)(void))GetProcAddress(edition, lookup);
  if (!calend) {
    fprintf(stderr, "pick_by_name: %s has no CALEND (error %lu)\n", argv[1], GetLastError());
    FreeLibrary(edition);
    return 1;
  }
  char date[256] = "";                       /* CALEND writes up to 256 bytes here */
  if (argc > 2) strncat(date, argv[2], sizeof date - 1);
  calend(date, 1 /* Monday first */, 0 /* no auto-close */);
  puts(date);
  FreeLibrary(edition);                      /* the edition's unload releases what it holds */
  return 0;
}
