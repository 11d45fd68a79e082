/* A C host: asks the user for a date, starting from the first argument, and prints it.
 * Build it against an edition, e.g.  cc pick.c $(pkg-config --cflags --libs vespra-us) */
#include <stdio.h>
#include <string.h>
#include <vespra.h>

int main(int argc, char **argv) {
  char date[256] = "";                       /* CALEND writes up to 256 bytes here */
  if (argc > 1) strncat(date, argv[1], sizeof date - 1);
  CALEND(date, 1 /* Monday first */, 0 /* no auto-close */);
  puts(date);                                /* code page 1252 text */
  return 0;
}
