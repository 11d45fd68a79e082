/* A stand-in edition for testing the command on its own. It answers the way it is told through
 * FAKE_STATUS ("closed" when unset; "none" writes no status line), and on "closed" writes back
 * what it was given: "<text>|<week start>|<auto-close>"; or, with FAKE_HEX set, the bytes of the
 * text in hex; or, with FAKE_REPLY set, that text as it stands. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

__attribute__((visibility("default"))) char *CALEND(char *DateText, uint16_t WeekStart,
                                                    uint16_t AutoClose) {
  const char *status = getenv("FAKE_STATUS");
  if (!status) status = "closed";
  if (strcmp(status, "closed") == 0 || strcmp(status, "none") == 0) {
    char reply[600];
    const char *fixed = getenv("FAKE_REPLY");
    if (fixed) {
      snprintf(reply, sizeof reply, "%.255s", fixed);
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
  const char *fd = getenv("VESPRA_STATUS_FD");
  if (fd && strcmp(status, "none") != 0) {
    char line[300];
    const int n = snprintf(line, sizeof line, "%s\n", status);
    if (write(atoi(fd), line, (size_t)n) != n) return DateText;
  }
  return DateText;
}
