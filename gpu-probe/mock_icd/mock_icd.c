/* A software-only Vulkan driver for the probe's tests. It speaks the loader's
 * driver interface and shows what no real driver does on demand: duplicate and
 * odd devices, bad texts and failing calls. The scenario is named by the
 * environment variable GPU_PROBE_MOCK_SCENARIO (see scenarios below). */
#include <stdint.h>     /* uint32_t, uint8_t */
#include <stdlib.h>     /* calloc, free, getenv */
#include <string.h>     /* memcpy, memset, strcmp, strlen */
#include <vulkan/vk_icd.h> /* loader interface, VK_LOADER_DATA, ICD_LOADER_MAGIC */

/* Both loader entry points at the end carry this, so they stay exported from the shared object
   even when the build hides symbols by default; every other function is static and reachable only
   through lookup. */
#define MOCK_EXPORT __attribute__((visibility("default")))
/* Capacity of Scenario.devices and MockInstance.devices; every scenario's device_count must stay
   at or below it, since create_instance and enumerate_physical_devices index both arrays up to
   device_count without a check. */
#define MOCK_MAX_DEVICES 8
/* Size set_text fills for an unterminated text; it matches the 256-byte device name, driver name
   and driver info fields of the Vulkan headers. */
#define TEXT_SIZE 256

/* Which call a scenario makes fail. FAIL_INSTANCE_EXTENSION_COUNT and FAIL_DEVICE_COUNT fail only
   the count query (output pointer NULL), while FAIL_CREATE_INSTANCE makes every instance creation
   fail. */
typedef enum MockFailure {
    FAIL_NONE,
    FAIL_INSTANCE_EXTENSION_COUNT,
    FAIL_CREATE_INSTANCE,
    FAIL_DEVICE_COUNT,
} MockFailure;

/* Everything one physical device reports. Fields left out of an initializer are zero: no UUID
   bytes, no driver texts, no extra extensions. */
typedef struct DeviceSpec {
    uint32_t vendor_id;
    uint32_t device_id;
    /* Stored as a plain integer rather than VkPhysicalDeviceType, so scenarios can give values
       outside the enum; fill_properties casts it on the way out. */
    uint32_t device_type;
    uint32_t api_version;
    uint32_t driver_version;
    const char *name;
    int driver_properties; /* lists VK_KHR_driver_properties and fills the chain */
    const char *driver_name;
    const char *driver_info;
    /* Copied into VkPhysicalDeviceIDProperties whenever the chain asks, even when
       driver_properties is 0, so specs that omit it hand out sixteen zero bytes. */
    uint8_t uuid[VK_UUID_SIZE];
    /* Nonzero lists VK_EXT_image_drm_format_modifier among the device extensions, which the probe
       prints as supports_vk_ext_image_drm_format_modifier. */
    int drm_format_modifier;
    /* Name, driver texts and one extension name fill their whole buffer with
     * no terminator; the list also holds names that only look alike. */
    int unterminated;
} DeviceSpec;

/* One named test setup, chosen at run time by current_scenario. */
typedef struct Scenario {
    const char *name;
    MockFailure failure;
    /* Nonzero hides the properties2 instance extension, so the instance extension list comes back
       empty. */
    int no_properties2_extension;
    /* Number of leading entries of devices that exist; must not exceed MOCK_MAX_DEVICES. */
    uint32_t device_count;
    DeviceSpec devices[MOCK_MAX_DEVICES];
} Scenario;

/* Variant is always 0 here. variant-version instead passes variant 1 to VK_MAKE_API_VERSION, which
   sets bit 29, so a reader taking the top ten bits as major sees 129 (1 << 7 | 1) rather than 1. */
#define V(major, minor, patch) VK_MAKE_API_VERSION(0, major, minor, patch)
#define UUID_A {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f}
#define UUID_B {0xb0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}

/* A typical discrete card that reports everything. */
#define FULL_GPU(device_name, device_uuid)                                                          \
    {.vendor_id = 0x10de, .device_id = 0x2204, .device_type = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, \
     .api_version = V(1, 3, 0), .driver_version = V(2, 5, 7), .name = device_name,                  \
     .driver_properties = 1, .driver_name = "mockdrv", .driver_info = "Mock driver 2.5.7",          \
     .uuid = device_uuid, .drm_format_modifier = 1}

/* An older card whose driver reports no driver properties, hence no UUID. */
#define PLAIN_GPU(device_name)                                                                      \
    {.vendor_id = 0x1002, .device_id = 0x67df, .device_type = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, \
     .api_version = V(1, 0, 61), .driver_version = V(1, 0, 0), .name = device_name}

/* Same identity for every use except the type, which is passed through raw; every-type feeds 0 to
   5 and 0x7fffffff, of which 5 and 0x7fffffff lie outside the five values the Vulkan enum defines. */
#define TYPED_GPU(device_name, type)                                                         \
    {.vendor_id = 0x8086, .device_id = 0x3e92, .device_type = (type), .api_version = V(1, 2, 0), \
     .driver_version = V(0, 0, 1), .name = device_name}

/* Looked up by name. Expected deduplication in the probe: same-uuid keeps entries 0 and 2 because
   entry 1 shares UUID_A; twins-without-uuid keeps one because vendor, device, type and name all
   match; uuid-on-one-side keeps one because only the second has a UUID, so identity decides and
   matches; same-ids-different-names keeps both. format-texts carries printf conversions and
   control bytes in its texts. */
static const Scenario scenarios[] = {
    {.name = "single", .device_count = 1, .devices = {FULL_GPU("Mock GPU", UUID_A)}},
    {.name = "none", .device_count = 0},
    {.name = "same-uuid",
     .device_count = 3,
     .devices =
         {
             FULL_GPU("Mock GPU", UUID_A),
             /* The same card through a second driver entry: other texts, same UUID. */
             {.vendor_id = 0x10de, .device_id = 0x2204, .device_type = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU,
              .api_version = V(1, 2, 0), .driver_version = V(9, 9, 9), .name = "Mock GPU (second entry)",
              .driver_properties = 1, .driver_name = "otherdrv", .driver_info = "Other", .uuid = UUID_A},
             FULL_GPU("Mock GPU", UUID_B),
         }},
    {.name = "twins-without-uuid", .device_count = 2, .devices = {PLAIN_GPU("Mock Twin"), PLAIN_GPU("Mock Twin")}},
    /* Only one side has a UUID, so identity decides. */
    {.name = "uuid-on-one-side",
     .device_count = 2,
     .devices =
         {
             PLAIN_GPU("Mock GPU"),
             {.vendor_id = 0x1002, .device_id = 0x67df, .device_type = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU,
              .api_version = V(1, 3, 0), .driver_version = V(1, 0, 0), .name = "Mock GPU", .driver_properties = 1,
              .driver_name = "mockdrv", .driver_info = "", .uuid = UUID_B},
         }},
    {.name = "same-ids-different-names",
     .device_count = 2,
     .devices = {PLAIN_GPU("Mock GPU A"), PLAIN_GPU("Mock GPU B")}},
    {.name = "every-type",
     .device_count = 7,
     .devices =
         {
             TYPED_GPU("t0", 0),
             TYPED_GPU("t1", 1),
             TYPED_GPU("t2", 2),
             TYPED_GPU("t3", 3),
             TYPED_GPU("t4", 4),
             TYPED_GPU("t5", 5),
             TYPED_GPU("tmax", 0x7fffffff),
         }},
    {.name = "variant-version",
     .device_count = 1,
     .devices = {{.vendor_id = 0x13b5, .device_id = 0x92020010, .device_type = VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU,
                  .api_version = VK_MAKE_API_VERSION(1, 1, 3, 0), .driver_version = 0xffffffffu, .name = "Mock Variant"}}},
    {.name = "unterminated",
     .device_count = 1,
     .devices = {{.vendor_id = 0x10de, .device_id = 0x2204, .device_type = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU,
                  .api_version = V(1, 3, 0), .driver_version = V(1, 0, 0), .driver_properties = 1,
                  .uuid = UUID_A, .unterminated = 1}}},
    {.name = "no-driver-properties", .device_count = 1, .devices = {PLAIN_GPU("Mock Plain")}},
    {.name = "format-texts",
     .device_count = 1,
     .devices = {{.vendor_id = 0x10de, .device_id = 0x2204, .device_type = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU,
                  .api_version = V(1, 3, 0), .driver_version = V(1, 0, 0), .name = "%s%n%x%%%99999d",
                  .driver_properties = 1, .driver_name = "%n%n%n", .driver_info = "%s\x1b[2J\nx", .uuid = UUID_A}}},
    {.name = "no-properties2-extension",
     .no_properties2_extension = 1,
     .device_count = 1,
     .devices = {PLAIN_GPU("Mock Plain")}},
    {.name = "create-instance-fails", .failure = FAIL_CREATE_INSTANCE},
    {.name = "instance-extension-count-fails", .failure = FAIL_INSTANCE_EXTENSION_COUNT},
    {.name = "device-count-fails", .failure = FAIL_DEVICE_COUNT, .device_count = 1, .devices = {PLAIN_GPU("x")}},
};

/* Dispatchable objects begin with the word the loader owns. */
typedef struct MockPhysicalDevice {
    VK_LOADER_DATA loader_data;
    const DeviceSpec *model;
    uint32_t position; /* in the scenario; also the device's PCI bus */
} MockPhysicalDevice;

typedef struct MockInstance {
    VK_LOADER_DATA loader_data;
    /* Set once in create_instance, so device-level calls keep the scenario chosen at creation even
       if the environment variable changes later. */
    const Scenario *scenario;
    /* Only the first scenario->device_count entries are set up; the handles handed out point into
       this array and live until destroy_instance frees the instance. */
    MockPhysicalDevice devices[MOCK_MAX_DEVICES];
} MockInstance;

/* Reads the environment on every call instead of caching it. An unset variable selects single; a
   name not in the table yields NULL, which makes create_instance fail with
   VK_ERROR_INITIALIZATION_FAILED while enumerate_instance_extension_properties still lists the
   extension. */
static const Scenario *current_scenario(void) {
    const char *name = getenv("GPU_PROBE_MOCK_SCENARIO");
    if (name == NULL) {
        name = "single";
    }
    for (size_t i = 0; i < sizeof scenarios / sizeof scenarios[0]; ++i) {
        if (strcmp(scenarios[i].name, name) == 0) {
            return &scenarios[i];
        }
    }
    return NULL;
}

/* Handles this driver returns are plain pointers to its own structs, so a cast recovers them; a
   handle from anywhere else would be misread. */
static MockInstance *instance_of(VkInstance instance) { return (MockInstance *)(void *)instance; }

static const MockPhysicalDevice *device_of(VkPhysicalDevice device) {
    return (const MockPhysicalDevice *)(const void *)device;
}

static const DeviceSpec *model_of(VkPhysicalDevice device) { return device_of(device)->model; }

/* Vulkan's two-call idiom over a list of fixed-size entries. */
static VkResult copy_out(const void *items, uint32_t available, size_t item_size, uint32_t *count, void *out) {
    /* Count query: report how many entries exist and write nothing. */
    if (out == NULL) {
        *count = available;
        return VK_SUCCESS;
    }
    /* Copies the smaller of the caller's capacity and the list size. For available 3: *count 2
       copies two entries and returns VK_INCOMPLETE; *count 5 copies three, sets *count to 3 and
       returns VK_SUCCESS. */
    uint32_t written = *count < available ? *count : available;
    memcpy(out, items, written * item_size);
    *count = written;
    return written < available ? VK_INCOMPLETE : VK_SUCCESS;
}

static void set_extension(VkExtensionProperties *out, const char *name) {
    /* Zeroes the whole entry first so the bytes after the terminator are defined; name must fit in
       VK_MAX_EXTENSION_NAME_SIZE including its terminator. */
    memset(out, 0, sizeof *out);
    memcpy(out->extensionName, name, strlen(name) + 1);
    out->specVersion = 1;
}

/* Writes text, or fills the whole buffer without terminator when unterminated. */
static void set_text(char out[TEXT_SIZE], const char *text, int unterminated, char fill) {
    /* text is not read in this branch, which is why the unterminated scenario can leave its name
       and driver texts NULL. Each caller passes its own fill byte (N, D, I), so a run of that byte
       in the output shows which field it came from. */
    if (unterminated) {
        memset(out, fill, TEXT_SIZE);
    } else {
        memcpy(out, text, strlen(text) + 1);
    }
}

static VKAPI_ATTR VkResult VKAPI_CALL enumerate_instance_extension_properties(const char *layer, uint32_t *count,
                                                                               VkExtensionProperties *out) {
    const Scenario *scenario = current_scenario();
    if (layer != NULL) {
        return VK_ERROR_LAYER_NOT_PRESENT;
    }
    /* Only the count query fails; a fetch call with an output array still succeeds. */
    if (scenario != NULL && scenario->failure == FAIL_INSTANCE_EXTENSION_COUNT && out == NULL) {
        return VK_ERROR_OUT_OF_HOST_MEMORY;
    }
    /* Holds at most the one extension this driver offers. */
    VkExtensionProperties extensions[1];
    uint32_t available = 0;
    if (scenario == NULL || !scenario->no_properties2_extension) {
        set_extension(&extensions[available++], VK_KHR_GET_PHYSICAL_DEVICE_PROPERTIES_2_EXTENSION_NAME);
    }
    return copy_out(extensions, available, sizeof extensions[0], count, out);
}

static VKAPI_ATTR VkResult VKAPI_CALL create_instance(const VkInstanceCreateInfo *info,
                                                      const VkAllocationCallbacks *allocator, VkInstance *out) {
    (void)info;
    (void)allocator;
    const Scenario *scenario = current_scenario();
    /* A missing scenario and an explicit failure look the same to the caller. */
    if (scenario == NULL || scenario->failure == FAIL_CREATE_INSTANCE) {
        return VK_ERROR_INITIALIZATION_FAILED;
    }
    /* calloc leaves unused device slots and every other field zero. */
    MockInstance *instance = calloc(1, sizeof *instance);
    if (instance == NULL) {
        return VK_ERROR_OUT_OF_HOST_MEMORY;
    }
    /* Dispatchable objects must carry the loader's magic value from vk_icd.h before they are
       returned. */
    set_loader_magic_value(instance);
    instance->scenario = scenario;
    for (uint32_t i = 0; i < scenario->device_count; ++i) {
        /* Each physical device is dispatchable too, so it gets the magic value as well; position
           records its index for the PCI bus reply. */
        set_loader_magic_value(&instance->devices[i]);
        instance->devices[i].model = &scenario->devices[i];
        instance->devices[i].position = i;
    }
    *out = (VkInstance)(void *)instance;
    return VK_SUCCESS;
}

static VKAPI_ATTR void VKAPI_CALL destroy_instance(VkInstance instance, const VkAllocationCallbacks *allocator) {
    (void)allocator;
    /* Also frees every physical device, since they live inside the instance; their handles are
       invalid afterwards. */
    free(instance_of(instance));
}

static VKAPI_ATTR VkResult VKAPI_CALL enumerate_physical_devices(VkInstance handle, uint32_t *count,
                                                                 VkPhysicalDevice *out) {
    MockInstance *instance = instance_of(handle);
    const Scenario *scenario = instance->scenario;
    /* Fails only the count query; a fetch call with an output array still succeeds. */
    if (scenario->failure == FAIL_DEVICE_COUNT && out == NULL) {
        return VK_ERROR_INITIALIZATION_FAILED;
    }
    /* Built fresh per call from addresses inside the instance, so repeated calls return the same
       handles in scenario order. */
    VkPhysicalDevice handles[MOCK_MAX_DEVICES];
    for (uint32_t i = 0; i < scenario->device_count; ++i) {
        handles[i] = (VkPhysicalDevice)(void *)&instance->devices[i];
    }
    return copy_out(handles, scenario->device_count, sizeof handles[0], count, out);
}

static void fill_properties(const DeviceSpec *model, VkPhysicalDeviceProperties *out) {
    /* Zeroes limits, sparse properties and every other member this mock does not model. */
    memset(out, 0, sizeof *out);
    out->apiVersion = model->api_version;
    out->driverVersion = model->driver_version;
    out->vendorID = model->vendor_id;
    out->deviceID = model->device_id;
    out->deviceType = (VkPhysicalDeviceType)model->device_type;
    set_text(out->deviceName, model->name, model->unterminated, 'N');
}

static VKAPI_ATTR void VKAPI_CALL get_physical_device_properties(VkPhysicalDevice device,
                                                                 VkPhysicalDeviceProperties *out) {
    fill_properties(model_of(device), out);
}

/* Each device sits on its own PCI bus, in scenario order, so the loader's
 * sorting by bus keeps that order among devices of one type. */
static VKAPI_ATTR void VKAPI_CALL get_physical_device_properties2(VkPhysicalDevice device,
                                                                  VkPhysicalDeviceProperties2 *out) {
    const DeviceSpec *model = model_of(device);
    fill_properties(model, &out->properties);
    /* Walks the caller's chain and fills only the three structure types it knows; other
       structures, and driver properties for a spec with driver_properties 0, are left as the
       caller set them. */
    for (VkBaseOutStructure *next = out->pNext; next != NULL; next = next->pNext) {
        if (next->sType == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES && model->driver_properties) {
            VkPhysicalDeviceDriverProperties *driver = (VkPhysicalDeviceDriverProperties *)(void *)next;
            /* The same fixed driver ID for every device; it is not taken from the spec. */
            driver->driverID = VK_DRIVER_ID_MESA_LLVMPIPE;
            set_text(driver->driverName, model->driver_name, model->unterminated, 'D');
            set_text(driver->driverInfo, model->driver_info, model->unterminated, 'I');
        } else if (next->sType == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ID_PROPERTIES) {
            VkPhysicalDeviceIDProperties *id = (VkPhysicalDeviceIDProperties *)(void *)next;
            memcpy(id->deviceUUID, model->uuid, VK_UUID_SIZE);
        } else if (next->sType == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PCI_BUS_INFO_PROPERTIES_EXT) {
            VkPhysicalDevicePCIBusInfoPropertiesEXT *pci = (VkPhysicalDevicePCIBusInfoPropertiesEXT *)(void *)next;
            pci->pciDomain = 0;
            /* Bus numbers start at 1: position 0 gives bus 1, position 2 gives bus 3. */
            pci->pciBus = device_of(device)->position + 1;
            pci->pciDevice = 0;
            pci->pciFunction = 0;
        }
    }
}

static VKAPI_ATTR VkResult VKAPI_CALL enumerate_device_extension_properties(VkPhysicalDevice device,
                                                                           const char *layer, uint32_t *count,
                                                                           VkExtensionProperties *out) {
    const DeviceSpec *model = model_of(device);
    if (layer != NULL) {
        return VK_ERROR_LAYER_NOT_PRESENT;
    }
    /* Six slots cover the largest list: the PCI extension, three lookalike entries, driver
       properties and DRM format modifier. */
    VkExtensionProperties extensions[6];
    uint32_t available = 0;
    /* Listed for every device. */
    set_extension(&extensions[available++], VK_EXT_PCI_BUS_INFO_EXTENSION_NAME);
    if (model->unterminated) {
        /* These two share a prefix with real names, one longer than VK_KHR_driver_properties and
           one shorter than VK_EXT_image_drm_format_modifier, so only a match that includes the
           terminator tells them apart. */
        set_extension(&extensions[available++], "VK_KHR_driver_properties_extended");
        set_extension(&extensions[available++], "VK_EXT_image_drm_format");
        /* This entry is zeroed and then filled with 'E' across all 256 bytes of the name, leaving
           no terminator and specVersion 0. */
        memset(&extensions[available], 0, sizeof extensions[available]);
        memset(extensions[available++].extensionName, 'E', VK_MAX_EXTENSION_NAME_SIZE);
    }
    if (model->driver_properties) {
        set_extension(&extensions[available++], VK_KHR_DRIVER_PROPERTIES_EXTENSION_NAME);
    }
    if (model->drm_format_modifier) {
        set_extension(&extensions[available++], VK_EXT_IMAGE_DRM_FORMAT_MODIFIER_EXTENSION_NAME);
    }
    return copy_out(extensions, available, sizeof extensions[0], count, out);
}

/* Entry points the loader insists on; the probe never reaches them. */
static VKAPI_ATTR void VKAPI_CALL get_physical_device_features(VkPhysicalDevice device,
                                                               VkPhysicalDeviceFeatures *out) {
    (void)device;
    memset(out, 0, sizeof *out);
}

static VKAPI_ATTR void VKAPI_CALL get_physical_device_format_properties(VkPhysicalDevice device, VkFormat format,
                                                                        VkFormatProperties *out) {
    (void)device;
    (void)format;
    memset(out, 0, sizeof *out);
}

static VKAPI_ATTR VkResult VKAPI_CALL get_physical_device_image_format_properties(
    VkPhysicalDevice device, VkFormat format, VkImageType type, VkImageTiling tiling, VkImageUsageFlags usage,
    VkImageCreateFlags flags, VkImageFormatProperties *out) {
    (void)device;
    (void)format;
    (void)type;
    (void)tiling;
    (void)usage;
    (void)flags;
    memset(out, 0, sizeof *out);
    return VK_ERROR_FORMAT_NOT_SUPPORTED;
}

static VKAPI_ATTR void VKAPI_CALL get_physical_device_queue_family_properties(VkPhysicalDevice device,
                                                                              uint32_t *count,
                                                                              VkQueueFamilyProperties *out) {
    (void)device;
    (void)out;
    *count = 0;
}

static VKAPI_ATTR void VKAPI_CALL get_physical_device_memory_properties(VkPhysicalDevice device,
                                                                        VkPhysicalDeviceMemoryProperties *out) {
    (void)device;
    memset(out, 0, sizeof *out);
}

static VKAPI_ATTR void VKAPI_CALL get_physical_device_sparse_image_format_properties(
    VkPhysicalDevice device, VkFormat format, VkImageType type, VkSampleCountFlagBits samples,
    VkImageUsageFlags usage, VkImageTiling tiling, uint32_t *count, VkSparseImageFormatProperties *out) {
    (void)device;
    (void)format;
    (void)type;
    (void)samples;
    (void)usage;
    (void)tiling;
    (void)out;
    *count = 0;
}

static VKAPI_ATTR VkResult VKAPI_CALL create_device(VkPhysicalDevice device, const VkDeviceCreateInfo *info,
                                                    const VkAllocationCallbacks *allocator, VkDevice *out) {
    (void)device;
    (void)info;
    (void)allocator;
    (void)out;
    /* Always fails, so no logical device can be made from this driver. */
    return VK_ERROR_INITIALIZATION_FAILED;
}

static VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL get_device_proc_addr(VkDevice device, const char *name) {
    (void)device;
    (void)name;
    return NULL;
}

/* Linear search over the entry points below; any other name gets NULL. The properties2 function is
   listed under both its core and KHR names. */
static PFN_vkVoidFunction lookup(const char *name) {
    static const struct {
        const char *name;
        PFN_vkVoidFunction function;
    } table[] = {
        {"vkEnumerateInstanceExtensionProperties", (PFN_vkVoidFunction)enumerate_instance_extension_properties},
        {"vkCreateInstance", (PFN_vkVoidFunction)create_instance},
        {"vkDestroyInstance", (PFN_vkVoidFunction)destroy_instance},
        {"vkEnumeratePhysicalDevices", (PFN_vkVoidFunction)enumerate_physical_devices},
        {"vkGetPhysicalDeviceProperties", (PFN_vkVoidFunction)get_physical_device_properties},
        {"vkGetPhysicalDeviceProperties2", (PFN_vkVoidFunction)get_physical_device_properties2},
        {"vkGetPhysicalDeviceProperties2KHR", (PFN_vkVoidFunction)get_physical_device_properties2},
        {"vkEnumerateDeviceExtensionProperties", (PFN_vkVoidFunction)enumerate_device_extension_properties},
        {"vkGetPhysicalDeviceFeatures", (PFN_vkVoidFunction)get_physical_device_features},
        {"vkGetPhysicalDeviceFormatProperties", (PFN_vkVoidFunction)get_physical_device_format_properties},
        {"vkGetPhysicalDeviceImageFormatProperties", (PFN_vkVoidFunction)get_physical_device_image_format_properties},
        {"vkGetPhysicalDeviceQueueFamilyProperties", (PFN_vkVoidFunction)get_physical_device_queue_family_properties},
        {"vkGetPhysicalDeviceMemoryProperties", (PFN_vkVoidFunction)get_physical_device_memory_properties},
        {"vkGetPhysicalDeviceSparseImageFormatProperties",
         (PFN_vkVoidFunction)get_physical_device_sparse_image_format_properties},
        {"vkCreateDevice", (PFN_vkVoidFunction)create_device},
        {"vkGetDeviceProcAddr", (PFN_vkVoidFunction)get_device_proc_addr},
    };
    for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i) {
        if (strcmp(table[i].name, name) == 0) {
            return table[i].function;
        }
    }
    return NULL;
}

/* Version 5: the driver may report an API version above the application's. */
MOCK_EXPORT VKAPI_ATTR VkResult VKAPI_CALL vk_icdNegotiateLoaderICDInterfaceVersion(uint32_t *version) {
    /* Interface versions below 2 are refused; a higher offer is lowered to 5, so an offer of 7
       becomes 5 while 3 stays 3. */
    if (*version < 2) {
        return VK_ERROR_INCOMPATIBLE_DRIVER;
    }
    if (*version > 5) {
        *version = 5;
    }
    return VK_SUCCESS;
}

MOCK_EXPORT VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL vk_icdGetInstanceProcAddr(VkInstance instance,
                                                                               const char *name) {
    (void)instance;
    /* The instance handle is ignored: the same table serves global and instance-level lookups. */
    return lookup(name);
}
