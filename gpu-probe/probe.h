#ifndef GPU_PROBE_PROBE_H
#define GPU_PROBE_PROBE_H

#include <stdint.h>            /* uint32_t, uint8_t */
#include <stdio.h>             /* FILE */
#include <vulkan/vulkan_core.h> /* VkPhysicalDevice, VK_UUID_SIZE */

#include "vulkan_seam.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size of every text buffer of the probe, terminator included. */
#define GPU_PROBE_TEXT_SIZE 256

/* Identity of one device, as used to recognise the same GPU seen twice. */
typedef struct GpuRecord {
    uint32_t vendor_id;
    uint32_t device_id;
    uint32_t device_type; /* VkPhysicalDeviceType value; may be out of range */
    char device_name[GPU_PROBE_TEXT_SIZE]; /* always NUL-terminated */
    uint8_t device_uuid[VK_UUID_SIZE];     /* all zero when the driver gave none */
    uint32_t uuid_valid;                   /* 1 when any UUID byte is non-zero */
} GpuRecord;

/* One distinct device with everything its report block shows. */
typedef struct GpuDevice {
    uint32_t index; /* position in the loader's enumeration, duplicates counted */
    GpuRecord record;
    char driver_name[GPU_PROBE_TEXT_SIZE]; /* "Unknown" when the driver does not say */
    char driver_info[GPU_PROBE_TEXT_SIZE]; /* "Unknown" when the driver does not say */
    uint32_t api_version;                  /* Vulkan-encoded, as the driver gave it */
    uint32_t driver_version;               /* Vulkan-encoded, as the driver gave it */
    uint32_t supports_drm_format_modifier; /* 1 or 0 */
} GpuDevice;

/* The distinct devices in enumeration order; owned, released by
 * gpu_probe_report_release. */
typedef struct GpuReport {
    GpuDevice *devices;
    uint32_t count;
} GpuReport;

typedef enum GpuProbeStatus {
    GPU_PROBE_OK = 0,
    GPU_PROBE_INSTANCE_EXTENSION_COUNT_FAILED,
    GPU_PROBE_INSTANCE_EXTENSIONS_FAILED,
    GPU_PROBE_CREATE_INSTANCE_FAILED,
    GPU_PROBE_DEVICE_COUNT_FAILED,
    GPU_PROBE_ENUMERATE_DEVICES_FAILED,
    GPU_PROBE_ALLOCATE_SEEN_FAILED,
} GpuProbeStatus;

/* Creates an instance, lists the distinct devices into *report and destroys the
 * instance again. On any status but GPU_PROBE_OK, *report is empty and holds
 * nothing to release. */
GpuProbeStatus gpu_probe_collect(const GpuProbeVulkan *vk, GpuReport *report);

/* Releases the report's devices through vk's allocator and empties it. */
void gpu_probe_report_release(const GpuProbeVulkan *vk, GpuReport *report);

/* The one-line message of a failure, without line feed; NULL for GPU_PROBE_OK. */
const char *gpu_probe_status_text(GpuProbeStatus status);

/* Writes one block per device, or "No Vulkan-compatible GPUs found" when the
 * report is empty. */
void gpu_probe_print_report(FILE *out, const GpuReport *report);

/* The whole program: collect, then print the report on out (exit status 0) or
 * the failure's line on err (exit status 255). */
int gpu_probe_run(const GpuProbeVulkan *vk, FILE *out, FILE *err);

/* 1 when the device lists the extension under exactly that name, else 0 (also
 * when the list cannot be read). Driver names need not be NUL-terminated. */
int has_device_extension(const GpuProbeVulkan *vk, VkPhysicalDevice device, const char *name);

/* Copies at most GPU_PROBE_TEXT_SIZE - 1 bytes of source, stopping at its NUL,
 * and always terminates destination. source needs no terminator within its
 * GPU_PROBE_TEXT_SIZE bytes. */
void copy_bounded_string(const char *source, char destination[GPU_PROBE_TEXT_SIZE]);

/* 1 when both records are the same GPU: equal UUIDs when both have one, else
 * equal vendor id, device id, type and name. */
int gpu_records_duplicate(const GpuRecord *kept, const GpuRecord *candidate);

#ifdef __cplusplus
}
#endif

#endif
