/* A stand-in edition for testing the command on its own. It answers the way it is told through
 * FAKE_STATUS ("closed" when unset; "none" writes no status line), and on "closed" writes back
 * what it was given: "<text>|<week start>|<auto-close>". */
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
    char reply[300];
    snprintf(reply, sizeof reply, "%.255s|%u|%u", DateText, (unsigned)WeekStart, (unsigned)AutoClose);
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
