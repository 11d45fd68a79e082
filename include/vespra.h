/* Vespra: ask the user for a date.
 *
 * Link against one edition, VESPRAUS (US English) or VESPRAFR (French), or load it with dlopen
 * and look CALEND up by name. Both editions behave alike; only the texts the user sees differ. */
#ifndef VESPRA_H
#define VESPRA_H

#include <stdint.h>

/* On Windows the editions are VESPRAUS.DLL and VESPRAFR.DLL. They export CALEND at ordinal 1
 * and WEP at ordinal 2, by these plain names (no decoration) in both architectures, and load
 * with LoadLibrary or an import library. Both functions use the Windows API calling convention
 * (WINAPI, __stdcall: the function removes its own arguments), which is what a 32-bit host that
 * declares them in its own language expects; on 64-bit Windows there is one convention only.
 * Their loading and unloading (DllMain) does what load and unload do on Linux. There the dialog
 * is a window of the calling thread, owned by the thread's active window: its modal loop
 * dispatches all of the thread's messages, so the host's windows on that thread go on painting
 * while they are disabled for the call. */
#if defined(_WIN32)
#define VESPRA_CALL __stdcall
#else
#define VESPRA_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Shows the date-picker dialog and waits until the user closes it.
 *
 * DateText   a writable buffer of at least 256 bytes holding a NUL-terminated start date in the
 *            short-date layout of the user's settings (code page 1252 text); an empty text, or
 *            one that is not a date, starts on today. At most its first 255 characters are read.
 *            When the dialog closes, the date box's text (at most 255 characters and a NUL) is
 *            written back into it.
 * WeekStart  the first day of the week in the month grid, 0 = Sunday ... 6 = Saturday. Only the
 *            low byte counts; a low byte above 6 is taken modulo 7 (7 is Sunday again, 8 Monday,
 *            255 Wednesday), and the header row and the days follow that one weekday. The whole
 *            16-bit value shows in the about dialog's comment line.
 * AutoClose  non-zero: the dialog closes as soon as a day is picked in the grid or Enter is
 *            pressed in the date box.
 *
 * Returns DateText, always (so NULL for NULL, which shows nothing). The buffer is left as it was
 * when the dialog could not be shown (one line on standard error says why), when the run ended
 * without the dialog being closed, and when another call is in progress: the library serves one
 * call at a time, and a call made meanwhile, from another thread or from inside the run, is
 * refused. Each call builds a fresh dialog and destroys it before it returns. Never throws.
 *
 * The call blocks the thread that makes it until the dialog has closed: the dialog runs its own
 * event loop, on a display connection of its own, and the caller's loop does not run meanwhile,
 * so a host that draws its own windows does not repaint them during the call. A host that must
 * keep its loop going (repaint, animate, answer its own events) calls CALEND from a worker thread
 * and goes on in its main thread until the call returns (examples/pick_worker.c); it must not
 * make a second call meanwhile, which would be refused.
 *
 * On X11 the dialog belongs to the host's active window when that window is the calling
 * process's own: the window manager keeps the dialog above it, and the process's top-level
 * windows take no clicks until the dialog closes. */
char *VESPRA_CALL CALEND(char *DateText, uint16_t WeekStart, uint16_t AutoClose);

/* Releases what the library holds (it also runs by itself when the library is unloaded). Reason
 * is ignored. During a call the release waits until that call has returned; a later CALEND
 * starts the library again, reading the settings afresh. Returns 1. */
int16_t VESPRA_CALL WEP(int16_t Reason);

/* The types of the two exports, for hosts that look them up by name (dlsym, GetProcAddress). */
typedef char *(VESPRA_CALL *TCalendFunction)(char *DateText, uint16_t WeekStart, uint16_t AutoClose);
typedef int16_t (VESPRA_CALL *TWepFunction)(int16_t Reason);

#ifdef __cplusplus
}
#endif

#endif /* VESPRA_H */
