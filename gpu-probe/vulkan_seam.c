/*
 * Builds the seam's production table from the Vulkan loader's exported entry points and the C
 * library's calloc and free. The table is one static constant, so every call returns the same
 * address and callers never own or free it.
 */
#include "vulkan_seam.h"

#include <stdlib.h>        /* calloc, free */
#include <vulkan/vulkan.h> /* the loader's exported prototypes */

static const GpuProbeVulkan loader_vulkan = {
    .enumerate_instance_extension_properties = vkEnumerateInstanceExtensionProperties,
    .create_instance = vkCreateInstance,
    .destroy_instance = vkDestroyInstance,
    .enumerate_physical_devices = vkEnumeratePhysicalDevices,
    .get_physical_device_properties = vkGetPhysicalDeviceProperties,
    .enumerate_device_extension_properties = vkEnumerateDeviceExtensionProperties,
    .get_instance_proc_addr = vkGetInstanceProcAddr,
    .allocate_zeroed = calloc,
    .release = free,
};

const GpuProbeVulkan *gpu_probe_loader_vulkan(void) { return &loader_vulkan; }
