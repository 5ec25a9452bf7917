#ifndef GPU_PROBE_PRINTABLE_H
#define GPU_PROBE_PRINTABLE_H

#include <stdio.h> /* FILE */

#ifdef __cplusplus
extern "C" {
#endif

/* Writes a NUL-terminated text from outside the program (a driver's name or
 * info) for a terminal: UTF-8 characters as they are, each control character
 * (C0, DEL, C1) and each byte that is not part of valid UTF-8 as one '?'. */
void gpu_probe_write_printable(FILE *out, const char *text);

#ifdef __cplusplus
}
#endif

#endif
