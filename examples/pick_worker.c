/* A host with its own event loop. CALEND blocks the thread that calls it until the dialog has
 * closed, so a host that must keep drawing (a window that repaints, an animation, a progress
 * display) calls it from a worker thread, as here, and its main thread goes on with its loop
 * until the date is back. The loop here draws nothing: it writes "frame N" on standard error ten
 * times a second. The date, as the dialog left it, goes to standard output.
 *
 * Build it against an edition with threads, e.g.
 *   cc -pthread pick_worker.c $(pkg-config --cflags --libs vespra-us) */
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <vespra.h>

static char date[256];      /* CALEND writes up to 256 bytes here; main reads it after the join */
static atomic_int answered;  /* set by the worker once CALEND has returned */

static void *AskForDate(void *unused) {
  (void)unused;
  CALEND(date, 1 /* Monday first */, 0 /* no auto-close */);
  atomic_store(&answered, 1);
  return NULL;
}

int main(int argc, char **argv) {
  if (argc > 1) strncat(date, argv[1], sizeof date - 1);
  pthread_t worker;
  if (pthread_create(&worker, NULL, AskForDate, NULL) != 0) {
    fputs("pick_worker: cannot start a thread\n", stderr);
    return 1;
  }
  /* The host's own loop keeps running while the dialog is open. */
  const struct timespec tenth = {0, 100 * 1000 * 1000};
  for (unsigned long frame = 1; !atomic_load(&answered); ++frame) {
    fprintf(stderr, "frame %lu\n", frame);
    nanosleep(&tenth, NULL);
  }
  pthread_join(worker, NULL);
  puts(date); /* code page 1252 text */
  return 0;
}
