/* The floor a date dialog is measured against: open a display, map a window of the dialog's
 * size (191 x 160, or WIDTHxHEIGHT as given, for a dialog at a scale), paint an image into it, and
 * say so once the image is on the server. Nothing else. The marker goes where the dialogs put
 * theirs: VESPRA_BENCH_MARK=fd:N names the descriptor; without it, standard output.
 *
 *   bare_window [WIDTHxHEIGHT] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
  int w = 191, h = 160;
  if (argc > 2 || (argc == 2 && (sscanf(argv[1], "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192))) {
    fprintf(stderr, "usage: bare_window [WIDTHxHEIGHT]\n");
    return 2;
  }
  Display *dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "bare_window: cannot open display\n");
    return 3;
  }
  const int scr = DefaultScreen(dpy);
  Window win = XCreateSimpleWindow(dpy, RootWindow(dpy, scr), 200, 99, w, h, 0, 0, 0xC0C0C0);
  XSelectInput(dpy, win, ExposureMask | StructureNotifyMask);
  XMapWindow(dpy, win);
  for (;;) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == MapNotify) break;
  }
  /* A picture in memory, as a toolkit would draw one, then sent in one request. */
  uint32_t *pixels = malloc((size_t)w * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[y * w + x] = ((x ^ y) & 8) ? 0xC0C0C0 : 0xFFFFFF;
  XImage *img = XCreateImage(dpy, DefaultVisual(dpy, scr), (unsigned)DefaultDepth(dpy, scr), ZPixmap,
                             0, (char *)pixels, (unsigned)w, (unsigned)h, 32, 0);
  GC gc = XCreateGC(dpy, win, 0, NULL);
  XPutImage(dpy, win, gc, img, 0, 0, 0, 0, (unsigned)w, (unsigned)h);
  XSync(dpy, False);
  const char *mark = getenv("VESPRA_BENCH_MARK");
  const int fd = mark && strncmp(mark, "fd:", 3) == 0 ? atoi(mark + 3) : 1;
  static const char line[] = "VESPRA_FRAME_ON_SCREEN\n";
  if (write(fd, line, sizeof line - 1) != (ssize_t)(sizeof line - 1)) return 4;
  /* Then wait, as a dialog waits for its user, until the window goes or the process is ended:
   * the start-up script reads the peak memory of a process that is still there. */
  for (;;) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == DestroyNotify) break;
  }
  XFreeGC(dpy, gc);
  XDestroyImage(img); /* frees pixels too */
  XCloseDisplay(dpy);
  return 0;
}
