/* Preloaded (LD_PRELOAD) into a program to stand in for the C library's time(): it gives
 * VESPRA_TEST_TIME, in seconds since 1970 (negative before), so that a test can set the machine's
 * clock to a date no real clock shows. Without the variable it gives the real time. */
#include <stdlib.h>
#include <time.h>

__attribute__((visibility("default"))) time_t time(time_t *out) {
  const char *given = getenv("VESPRA_TEST_TIME");
  time_t now;
  if (given) {
    now = (time_t)strtoll(given, NULL, 10);
  } else {
    struct timespec real;
    clock_gettime(CLOCK_REALTIME, &real);
    now = real.tv_sec;
  }
  if (out) *out = now;
  return now;
}
