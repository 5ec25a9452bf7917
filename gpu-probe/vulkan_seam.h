#ifndef GPU_PROBE_VULKAN_SEAM_H
#define GPU_PROBE_VULKAN_SEAM_H

#include <stddef.h>            /* size_t */
#include <vulkan/vulkan_core.h> /* PFN_vk* */

#ifdef __cplusplus
extern "C" {
#endif

/* Every loader entry point and allocation the probe makes goes through this
 * table, so tests can wrap single calls and make them fail where the loader
 * would hide a driver's failure. */
typedef struct GpuProbeVulkan {
    PFN_vkEnumerateInstanceExtensionProperties enumerate_instance_extension_properties;
    PFN_vkCreateInstance create_instance;
    PFN_vkDestroyInstance destroy_instance;
    PFN_vkEnumeratePhysicalDevices enumerate_physical_devices;
    PFN_vkGetPhysicalDeviceProperties get_physical_device_properties;
    PFN_vkEnumerateDeviceExtensionProperties enumerate_device_extension_properties;
    PFN_vkGetInstanceProcAddr get_instance_proc_addr;
    /* calloc and free semantics: zeroed memory or NULL; releasing NULL is a no-op. */
    void *(*allocate_zeroed)(size_t count, size_t size);
    void (*release)(void *memory);
} GpuProbeVulkan;

/* The table of the Vulkan loader the program links against and the C library's
 * allocator. Static storage; never NULL. */
const GpuProbeVulkan *gpu_probe_loader_vulkan(void);

#ifdef __cplusplus
}
#endif

#endif
