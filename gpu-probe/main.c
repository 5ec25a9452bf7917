#include <stdio.h> /* stdout, stderr */

#include "probe.h"

/* Arguments are ignored. */
int main(void) { return gpu_probe_run(gpu_probe_loader_vulkan(), stdout, stderr); }
