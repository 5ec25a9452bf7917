/*
 * Lists the Vulkan GPUs on the machine and prints one block of fields per distinct device, calling
 * Vulkan and allocating memory only through the GpuProbeVulkan table it is given. gpu_probe_run
 * drives gpu_probe_collect, which checks for the properties2 instance extension, creates an
 * instance with it enabled when present, describes each physical device, keeps only those not seen
 * before, and destroys the instance. The kept devices belong to the GpuReport and are freed
 * through gpu_probe_report_release with the same table. Printing routes every driver-supplied text
 * through gpu_probe_write_printable. Any failure ends with one status text on the error stream and
 * a return value of 255.
 */
#include "probe.h"

#include "printable.h"

#include <string.h> /* memcmp, memcpy, strcmp, strlen */

#define PROPERTIES2_EXTENSION "VK_KHR_get_physical_device_properties2"
#define DRIVER_PROPERTIES_EXTENSION "VK_KHR_driver_properties"
#define DRM_FORMAT_MODIFIER_EXTENSION "VK_EXT_image_drm_format_modifier"
/* Placed in both driver texts before any driver properties query, and kept when the device lacks
   VK_KHR_driver_properties; sizeof includes its terminator. */
#define UNKNOWN_TEXT "Unknown"

/* The driver's fixed-size texts are copied with copy_bounded_string, which
 * relies on their size. */
_Static_assert(VK_MAX_PHYSICAL_DEVICE_NAME_SIZE == GPU_PROBE_TEXT_SIZE, "device name size");
_Static_assert(VK_MAX_DRIVER_NAME_SIZE == GPU_PROBE_TEXT_SIZE, "driver name size");
_Static_assert(VK_MAX_DRIVER_INFO_SIZE == GPU_PROBE_TEXT_SIZE, "driver info size");

/* Vulkan's own encoding: major << 22 | minor << 12 | patch. */
#define PROBE_VERSION(major, minor, patch) \
    (((uint32_t)(major) << 22) | ((uint32_t)(minor) << 12) | (uint32_t)(patch))

/* Copies at most 255 bytes and always terminates, so a driver text that fills all 256 bytes
   without a terminator comes out as its first 255 bytes; source is never read past index 255. */
void copy_bounded_string(const char *source, char destination[GPU_PROBE_TEXT_SIZE]) {
    size_t length = 0;
    while (length < GPU_PROBE_TEXT_SIZE - 1 && source[length] != '\0') {
        ++length;
    }
    memcpy(destination, source, length);
    destination[length] = '\0';
}

/* Exact match of a driver's extension name, which may lack its terminator,
 * without reading past its VK_MAX_EXTENSION_NAME_SIZE bytes. */
static int extension_name_is(const char listed[VK_MAX_EXTENSION_NAME_SIZE], const char *name) {
    /* Compares length + 1 bytes, so the terminator must match too. For VK_KHR_driver_properties
       (24 characters) against VK_KHR_driver_properties_extended, byte 24 is '_' instead of '\0'
       and they differ; the length check keeps memcmp within the listed bytes. */
    size_t length = strlen(name);
    return length < VK_MAX_EXTENSION_NAME_SIZE && memcmp(listed, name, length + 1) == 0;
}

static int list_has_extension(const VkExtensionProperties *list, uint32_t count, const char *name) {
    for (uint32_t i = 0; i < count; ++i) {
        if (extension_name_is(list[i].extensionName, name)) {
            return 1;
        }
    }
    return 0;
}

/* A count that grew between the two calls yields VK_INCOMPLETE and the first
 * entries; only negative results are failures. */
static int failed(VkResult result) { return result < 0; }

/* Caps a count the second call reports at the number of entries allocated after the first. */
static uint32_t at_most(uint32_t value, uint32_t limit) { return value < limit ? value : limit; }

/* Lists the device's extensions afresh on each call: a failed or zero count, a failed allocation
   or a failed fetch all answer 0. describe_device calls it twice per device. */
int has_device_extension(const GpuProbeVulkan *vk, VkPhysicalDevice device, const char *name) {
    uint32_t count = 0;
    if (failed(vk->enumerate_device_extension_properties(device, NULL, &count, NULL)) || count == 0) {
        return 0;
    }
    VkExtensionProperties *list = vk->allocate_zeroed(count, sizeof *list);
    if (list == NULL) {
        return 0;
    }
    uint32_t fetched = count;
    int found = 0;
    if (!failed(vk->enumerate_device_extension_properties(device, NULL, &fetched, list))) {
        found = list_has_extension(list, at_most(fetched, count), name);
    }
    vk->release(list);
    return found;
}

/* Whether the loader offers the instance extension. A list that cannot be
 * allocated counts as not offering it. */
static GpuProbeStatus find_instance_extension(const GpuProbeVulkan *vk, const char *name, int *found) {
    *found = 0;
    uint32_t count = 0;
    /* Only a failed count query is an error here; a zero count or a failed allocation returns
       GPU_PROBE_OK with found 0, and a failed fetch returns its own status. */
    if (failed(vk->enumerate_instance_extension_properties(NULL, &count, NULL))) {
        return GPU_PROBE_INSTANCE_EXTENSION_COUNT_FAILED;
    }
    if (count == 0) {
        return GPU_PROBE_OK;
    }
    VkExtensionProperties *list = vk->allocate_zeroed(count, sizeof *list);
    if (list == NULL) {
        return GPU_PROBE_OK;
    }
    uint32_t fetched = count;
    GpuProbeStatus status = GPU_PROBE_OK;
    if (failed(vk->enumerate_instance_extension_properties(NULL, &fetched, list))) {
        status = GPU_PROBE_INSTANCE_EXTENSIONS_FAILED;
    } else {
        *found = list_has_extension(list, at_most(fetched, count), name);
    }
    vk->release(list);
    return status;
}

/* Requests API 1.0 and enables the properties2 extension only when find_instance_extension found
   it. */
static VkResult create_instance(const GpuProbeVulkan *vk, int enable_properties2, VkInstance *instance) {
    static const char *const properties2[] = {PROPERTIES2_EXTENSION};
    const VkApplicationInfo application = {
        .sType = VK_STRUCTURE_TYPE_APPLICATION_INFO,
        .pApplicationName = "gpu-probe",
        .applicationVersion = PROBE_VERSION(1, 0, 0),
        .pEngineName = "NoEngine",
        .engineVersion = PROBE_VERSION(1, 0, 0),
        .apiVersion = PROBE_VERSION(1, 0, 0),
    };
    const VkInstanceCreateInfo create_info = {
        .sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
        .pApplicationInfo = &application,
        .enabledExtensionCount = enable_properties2 ? 1u : 0u,
        .ppEnabledExtensionNames = enable_properties2 ? properties2 : NULL,
    };
    return vk->create_instance(&create_info, NULL, instance);
}

static int uuid_is_set(const uint8_t uuid[VK_UUID_SIZE]) {
    for (size_t i = 0; i < VK_UUID_SIZE; ++i) {
        if (uuid[i] != 0) {
            return 1;
        }
    }
    return 0;
}

/* Driver texts and UUID from the properties2 chain; left as they are when the
 * loader has no vkGetPhysicalDeviceProperties2. */
static void query_driver_properties(const GpuProbeVulkan *vk, VkInstance instance, VkPhysicalDevice device,
                                    GpuDevice *out) {
    /* The chain is properties2, then driver, then ID, so one call fills the texts and the UUID.
       Unfilled members start at zero from the initializers, so a driver that skips the driver
       structure yields empty texts rather than Unknown. */
    VkPhysicalDeviceIDProperties id = {.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ID_PROPERTIES};
    VkPhysicalDeviceDriverProperties driver = {
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES,
        .pNext = &id,
    };
    VkPhysicalDeviceProperties2 properties2 = {
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2,
        .pNext = &driver,
    };
    /* Looked up through the instance on each call; a NULL result leaves the Unknown texts and the
       zero UUID that describe_device set. */
    PFN_vkGetPhysicalDeviceProperties2 get_properties2 =
        (PFN_vkGetPhysicalDeviceProperties2)vk->get_instance_proc_addr(instance, "vkGetPhysicalDeviceProperties2");
    if (get_properties2 == NULL) {
        return;
    }
    get_properties2(device, &properties2);
    copy_bounded_string(driver.driverName, out->driver_name);
    copy_bounded_string(driver.driverInfo, out->driver_info);
    memcpy(out->record.device_uuid, id.deviceUUID, VK_UUID_SIZE);
}

static void describe_device(const GpuProbeVulkan *vk, VkInstance instance, VkPhysicalDevice device,
                            uint32_t index, GpuDevice *out) {
    VkPhysicalDeviceProperties properties;
    /* Zeroed first so any field the driver leaves unwritten reads as zero. */
    memset(&properties, 0, sizeof properties);
    vk->get_physical_device_properties(device, &properties);

    memset(out, 0, sizeof *out);
    /* Position in the driver's list before duplicates are dropped, so printed numbers can skip:
       when entry 1 of three repeats entry 0, the output shows GPU #0 and GPU #2. */
    out->index = index;
    out->record.vendor_id = properties.vendorID;
    out->record.device_id = properties.deviceID;
    out->record.device_type = (uint32_t)properties.deviceType;
    copy_bounded_string(properties.deviceName, out->record.device_name);
    out->api_version = properties.apiVersion;
    out->driver_version = properties.driverVersion;
    out->supports_drm_format_modifier = (uint32_t)has_device_extension(vk, device, DRM_FORMAT_MODIFIER_EXTENSION);

    memcpy(out->driver_name, UNKNOWN_TEXT, sizeof UNKNOWN_TEXT);
    memcpy(out->driver_info, UNKNOWN_TEXT, sizeof UNKNOWN_TEXT);
    /* The UUID comes from the same chain, so a device without VK_KHR_driver_properties keeps an
       all-zero UUID and uuid_valid 0, and is matched by identity alone. */
    if (has_device_extension(vk, device, DRIVER_PROPERTIES_EXTENSION)) {
        query_driver_properties(vk, instance, device, out);
    }
    out->record.uuid_valid = (uint32_t)uuid_is_set(out->record.device_uuid);
}

/* UUIDs decide only when both records have one; otherwise vendor, device, type and name must all
   match, so a record with a UUID and one without but with the same identity count as duplicates. */
int gpu_records_duplicate(const GpuRecord *kept, const GpuRecord *candidate) {
    if (kept->uuid_valid && candidate->uuid_valid) {
        return memcmp(kept->device_uuid, candidate->device_uuid, VK_UUID_SIZE) == 0;
    }
    return kept->vendor_id == candidate->vendor_id && kept->device_id == candidate->device_id &&
           kept->device_type == candidate->device_type &&
           strcmp(kept->device_name, candidate->device_name) == 0;
}

/* Linear scan over the kept list, so n devices cost up to n*(n-1)/2 comparisons. */
static int seen_before(const GpuDevice *kept, uint32_t kept_count, const GpuRecord *candidate) {
    for (uint32_t i = 0; i < kept_count; ++i) {
        if (gpu_records_duplicate(&kept[i].record, candidate)) {
            return 1;
        }
    }
    return 0;
}

/* On success the report takes ownership of kept; on every failure path nothing is stored in report
   and each buffer allocated so far is released. */
static GpuProbeStatus collect_devices(const GpuProbeVulkan *vk, VkInstance instance, GpuReport *report) {
    uint32_t count = 0;
    if (failed(vk->enumerate_physical_devices(instance, &count, NULL))) {
        return GPU_PROBE_DEVICE_COUNT_FAILED;
    }
    if (count == 0) {
        return GPU_PROBE_OK;
    }
    VkPhysicalDevice *handles = vk->allocate_zeroed(count, sizeof *handles);
    if (handles == NULL) {
        return GPU_PROBE_ENUMERATE_DEVICES_FAILED;
    }
    uint32_t fetched = count;
    if (failed(vk->enumerate_physical_devices(instance, &fetched, handles))) {
        vk->release(handles);
        return GPU_PROBE_ENUMERATE_DEVICES_FAILED;
    }
    fetched = at_most(fetched, count);
    /* Sized for count entries, and fetched is capped at count, so kept_count can never exceed the
       allocation. */
    GpuDevice *kept = vk->allocate_zeroed(count, sizeof *kept);
    if (kept == NULL) {
        vk->release(handles);
        return GPU_PROBE_ALLOCATE_SEEN_FAILED;
    }
    uint32_t kept_count = 0;
    for (uint32_t i = 0; i < fetched; ++i) {
        GpuDevice candidate;
        describe_device(vk, instance, handles[i], i, &candidate);
        /* The first of a set of duplicates is the one kept, in the driver's order. */
        if (!seen_before(kept, kept_count, &candidate.record)) {
            kept[kept_count++] = candidate;
        }
    }
    vk->release(handles);
    report->devices = kept;
    report->count = kept_count;
    return GPU_PROBE_OK;
}

GpuProbeStatus gpu_probe_collect(const GpuProbeVulkan *vk, GpuReport *report) {
    /* Reset first, so every failing return leaves an empty report. */
    report->devices = NULL;
    report->count = 0;
    int properties2 = 0;
    GpuProbeStatus status = find_instance_extension(vk, PROPERTIES2_EXTENSION, &properties2);
    if (status != GPU_PROBE_OK) {
        return status;
    }
    VkInstance instance = VK_NULL_HANDLE;
    if (failed(create_instance(vk, properties2, &instance))) {
        return GPU_PROBE_CREATE_INSTANCE_FAILED;
    }
    status = collect_devices(vk, instance, report);
    /* Runs whatever collect_devices returned; the kept GpuDevice entries hold copies, not handles,
       so they outlive the instance. */
    vk->destroy_instance(instance, NULL);
    return status;
}

void gpu_probe_report_release(const GpuProbeVulkan *vk, GpuReport *report) {
    vk->release(report->devices);
    report->devices = NULL;
    report->count = 0;
}

/* Every failing status has a text; GPU_PROBE_OK and values outside the enum give NULL. */
const char *gpu_probe_status_text(GpuProbeStatus status) {
    switch (status) {
    case GPU_PROBE_OK:
        return NULL;
    case GPU_PROBE_INSTANCE_EXTENSION_COUNT_FAILED:
        return "Failed to get instance extension count";
    case GPU_PROBE_INSTANCE_EXTENSIONS_FAILED:
        return "Failed to enumerate instance extensions";
    case GPU_PROBE_CREATE_INSTANCE_FAILED:
        return "Failed to create Vulkan instance";
    case GPU_PROBE_DEVICE_COUNT_FAILED:
        return "Failed to get physical device count";
    case GPU_PROBE_ENUMERATE_DEVICES_FAILED:
        return "Failed to enumerate physical devices";
    case GPU_PROBE_ALLOCATE_SEEN_FAILED:
        return "Failed to allocate seen device list";
    }
    return NULL;
}

/* Types outside the five Vulkan defines, such as 5 or 0x7fffffff, print as UNKNOWN. */
static const char *device_type_text(uint32_t type) {
    switch (type) {
    case VK_PHYSICAL_DEVICE_TYPE_OTHER:
        return "OTHER";
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU:
        return "INTEGRATED_GPU";
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU:
        return "DISCRETE_GPU";
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU:
        return "VIRTUAL_GPU";
    case VK_PHYSICAL_DEVICE_TYPE_CPU:
        return "CPU";
    default:
        return "UNKNOWN";
    }
}

/* The top ten bits are the major number, variant bits included. */
static void print_version(FILE *out, const char *key, uint32_t version) {
    /* Example: 0xffffffff prints as 1023.1023.4095; variant 1 with major 1, minor 3 prints as
       129.3.0. */
    fprintf(out, "%s: %u.%u.%u\n", key, (unsigned)(version >> 22), (unsigned)((version >> 12) & 0x3ffu),
            (unsigned)(version & 0xfffu));
}

/* Driver texts are never formats, and reach the terminal without control
 * characters, so each field stays on its line. */
static void print_text(FILE *out, const char *key, const char *text) {
    fputs(key, out);
    fputs(": ", out);
    gpu_probe_write_printable(out, text);
    fputc('\n', out);
}

static void print_device(FILE *out, const GpuDevice *device) {
    fprintf(out, "GPU #%u\n", (unsigned)device->index);
    fprintf(out, "gpu_id: %u\n", (unsigned)device->record.device_id);
    /* %04x pads short IDs to four digits and prints longer ones in full, so 0x92020010 shows all
       eight. */
    fprintf(out, "vendor_id: 0x%04x\n", (unsigned)device->record.vendor_id);
    fprintf(out, "device_id: 0x%04x\n", (unsigned)device->record.device_id);
    print_text(out, "device_name", device->record.device_name);
    print_text(out, "driver_name", device->driver_name);
    print_text(out, "driver_info", device->driver_info);
    print_version(out, "api_version", device->api_version);
    print_version(out, "driver_version", device->driver_version);
    fprintf(out, "device_type: %s\n", device_type_text(device->record.device_type));
    fprintf(out, "supports_vk_ext_image_drm_format_modifier: %u\n", (unsigned)device->supports_drm_format_modifier);
    fputc('\n', out);
}

void gpu_probe_print_report(FILE *out, const GpuReport *report) {
    if (report->count == 0) {
        fputs("No Vulkan-compatible GPUs found\n", out);
        return;
    }
    for (uint32_t i = 0; i < report->count; ++i) {
        print_device(out, &report->devices[i]);
    }
}

/* The report is printed and released only on success; on failure gpu_probe_collect has left it
   empty, and the return value is 255. */
int gpu_probe_run(const GpuProbeVulkan *vk, FILE *out, FILE *err) {
    GpuReport report;
    GpuProbeStatus status = gpu_probe_collect(vk, &report);
    if (status != GPU_PROBE_OK) {
        fprintf(err, "%s\n", gpu_probe_status_text(status));
        return 255;
    }
    gpu_probe_print_report(out, &report);
    gpu_probe_report_release(vk, &report);
    return 0;
}
