/* Prints one line when the next top-level window is mapped on the display: the time a peer
 * dialog tool (which prints no marker of its own) is on screen. Started before the peer. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
  Display *dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "map_watch: cannot open display\n");
    return 3;
  }
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == MapNotify && !e.xmap.override_redirect) {
      printf("VESPRA_FRAME_ON_SCREEN\n");
      fflush(stdout);
      break;
    }
  }
  XCloseDisplay(dpy);
  return 0;
}
