/* Watches a start-up from outside, as a compositor would see it: the first top-level window to be
 * mapped, the time of its map and the time of the last change to its contents (a DAMAGE report).
 * Started before the subject; prints "ready" once it watches, and then, when that window has
 * had no new change for 150 ms, one line: the map's time and the last change's, in ms of
 * CLOCK_MONOTONIC, and how many changes there were.
 *
 * The DAMAGE library is opened at run time and its two calls declared here, so that the build
 * needs no development package of it; without the library the watcher says so and exits 4. */
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

typedef XID Damage;
enum { kDamageNotify = 0, kReportRawRectangles = 0, kQuietMs = 150 };

/* The head of a DAMAGE report, which every event shares up to its window. */
typedef struct {
  int type;
  unsigned long serial;
  Bool send_event;
  Display *display;
  Drawable drawable;
} DamageHead;

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* A window that went before its report is asked for is no failure of the watch. */
static int ignore_error(Display *d, XErrorEvent *e) {
  (void)d;
  (void)e;
  return 0;
}

int main(void) {
  void *lib = dlopen("libXdamage.so.1", RTLD_NOW);
  Bool (*query)(Display *, int *, int *) = NULL;
  Damage (*create)(Display *, Drawable, int) = NULL;
  if (lib) {
    void *q = dlsym(lib, "XDamageQueryExtension"), *c = dlsym(lib, "XDamageCreate");
    memcpy(&query, &q, sizeof query);
    memcpy(&create, &c, sizeof create);
  }
  if (!query || !create) {
    fprintf(stderr, "damage_watch: libXdamage.so.1 is not installed\n");
    return 4;
  }
  Display *dpy = XOpenDisplay(NULL);
  int event_base = 0, error_base = 0;
  if (!dpy || !query(dpy, &event_base, &error_base)) {
    fprintf(stderr, "damage_watch: no display, or it has no DAMAGE extension\n");
    return 3;
  }
  XSetErrorHandler(ignore_error);
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);
  printf("ready\n");
  fflush(stdout);
  Window target = 0;
  double mapped = 0, last = 0;
  int changes = 0;
  for (;;) {
    if (target && !XPending(dpy)) {
      struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
      if (poll(&p, 1, kQuietMs) == 0) break;
    }
    XEvent e;
    XNextEvent(dpy, &e);
    const double t = now_ms();
    if (e.type == CreateNotify && !e.xcreatewindow.override_redirect && e.xcreatewindow.width > 1) {
      /* Every candidate is watched from its creation: its first picture may come with its map. */
      create(dpy, e.xcreatewindow.window, kReportRawRectangles);
      XFlush(dpy);
    } else if (e.type == MapNotify && !target && !e.xmap.override_redirect) {
      target = e.xmap.window;
      mapped = last = t;
    } else if (e.type == event_base + kDamageNotify && target && ((DamageHead *)&e)->drawable == target) {
      last = t;
      ++changes;
    }
  }
  printf("%.3f %.3f %d\n", mapped, last, changes);
  fflush(stdout);
  XCloseDisplay(dpy);
  return 0;
}
