/* A stand-in edition for testing the command on its own. It takes the status channel at load, as
 * the editions do, and answers the way it is told through FAKE_STATUS ("closed" when unset;
 * "none" writes no status line; "nodisplay REASON" and "refused" also say why on standard error,
 * as an edition does). On "closed" it writes back what it was given: "<text>|<week start>|<auto-close>";
 * or, with FAKE_HEX set, the bytes of the text in hex; or, with FAKE_REPLY set, that text as it
 * stands; or, with FAKE_PROBE set, "<VESPRA_STATUS_FD>|<VESPRA_WIN_INI>" as the call sees them
 * ("-" for unset). FAKE_STDERR is written on standard error during the call; FAKE_RAISE_TERM
 * ends the call, and the process, with SIGTERM. */
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int StatusFd = -1;

/* Only the descriptor of the value counts here; the editions also check what it is. */
__attribute__((constructor)) static void TakeChannel(void) {
  const char *value = getenv("VESPRA_STATUS_FD");
  if (value) StatusFd = atoi(value);
}

static const char *OrDash(const char *text) { return text ? text : "-"; }

__attribute__((visibility("default"))) char *CALEND(char *DateText, uint16_t WeekStart,
                                                    uint16_t AutoClose) {
  const char *status = getenv("FAKE_STATUS");
  const char *say = getenv("FAKE_STDERR");
  if (!status) status = "closed";
  if (say) fprintf(stderr, "%s\n", say);
  if (getenv("FAKE_RAISE_TERM")) raise(SIGTERM);
  if (strncmp(status, "nodisplay ", 10) == 0)
    fprintf(stderr, "vespra: cannot show the date picker: %s\n", status + 10);
  if (strcmp(status, "refused") == 0)
    fprintf(stderr, "vespra: CALEND refused: another call is in progress\n");
  if (strcmp(status, "closed") == 0 || strcmp(status, "none") == 0) {
    char reply[600];
    const char *fixed = getenv("FAKE_REPLY");
    if (fixed) {
      snprintf(reply, sizeof reply, "%.255s", fixed);
    } else if (getenv("FAKE_PROBE")) {
      snprintf(reply, sizeof reply, "%.120s|%.120s", OrDash(getenv("VESPRA_STATUS_FD")),
               OrDash(getenv("VESPRA_WIN_INI")));
    } else if (getenv("FAKE_HEX")) {
      reply[0] = '\0';
      for (const unsigned char *p = (const unsigned char *)DateText; *p && p - (const unsigned char *)DateText < 127; ++p)
        snprintf(reply + strlen(reply), 3, "%02x", *p);
    } else {
      snprintf(reply, sizeof reply, "%.255s|%u|%u", DateText, (unsigned)WeekStart, (unsigned)AutoClose);
    }
    memcpy(DateText, reply, 255);
    DateText[255] = '\0';
  }
  if (StatusFd >= 0 && strcmp(status, "none") != 0) {
    char line[300];
    const int n = snprintf(line, sizeof line, "%s\n", status);
    if (write(StatusFd, line, (size_t)n) != n) return DateText;
  }
  return DateText;
}
