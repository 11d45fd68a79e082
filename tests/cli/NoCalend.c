/* A library that loads but is no edition: it lacks CALEND. */
__attribute__((visibility("default"))) int NotCalend(void) { return 0; }
