// Whatever a driver reports, the probe neither crashes nor reads past a
// buffer, and its output stays one bounded block per device, free of controls. The input bytes
// play the driver behind the seam: results, counts, texts, extension names.
#include "probe.h"

#include <cstdint>  // uint8_t, uint32_t
#include <cstdio>   // open_memstream, fclose
#include <cstdlib>  // abort, calloc, free
#include <cstring>  // memcpy, strcmp, strlen
#include <string>

namespace {

// The driver's next answers; zeros once the input is used up.
struct Answers {
    // The unread rest of the fuzz input; byte() shrinks size and advances data together, so the
    // two always describe the same tail.
    const uint8_t* data = nullptr;
    size_t size = 0;

    uint8_t byte() {
        if (size == 0) {
            return 0;
        }
        --size;
        return *data++;
    }
    // Bytes are taken most significant first: 01 02 03 04 gives 0x01020304, and when only one byte
    // 05 is left the missing bytes count as zero, giving 0x05000000.
    uint32_t word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = value << 8 | byte();
        }
        return value;
    }
    // One byte in eight fails and one in eight is VK_INCOMPLETE. An exhausted input reads as 0, so
    // every call past the end fails with VK_ERROR_OUT_OF_HOST_MEMORY.
    VkResult result() {
        switch (byte() % 8) {
        case 0:
            return VK_ERROR_OUT_OF_HOST_MEMORY;
        case 1:
            return VK_INCOMPLETE;
        default:
            return VK_SUCCESS;
        }
    }
    // 0xff claims 0xffffffff entries to stress the probe's sizing. Any other byte gives 0 to 5;
    // for example, 13 gives 1.
    uint32_t count() {
        const uint8_t b = byte();
        return b == 0xff ? 0xffffffffu : b % 6;
    }
    // A short terminated text, or the whole buffer without terminator.
    void text(char* out, size_t capacity) {
        // A length of at least capacity - 1 fills the whole buffer with no terminator: with
        // capacity 256, a length of 255 writes 256 bytes. A length of 254 writes 254 bytes and
        // then a NUL.
        const size_t length = byte();
        const size_t filled = length >= capacity - 1 ? capacity : length;
        for (size_t i = 0; i < filled; ++i) {
            out[i] = static_cast<char>(byte());
        }
        if (filled < capacity) {
            out[filled] = '\0';
        }
    }
    void extension_name(char* out) {
        static const char* const known[] = {"VK_KHR_get_physical_device_properties2", "VK_KHR_driver_properties",
                                            "VK_EXT_image_drm_format_modifier"};
        // Picks 0 to 2 copy one of the three names the probe looks for, terminator included. Pick
        // 3 gives arbitrary text that may fill the name buffer unterminated.
        const uint8_t pick = byte() % 4;
        if (pick < 3) {
            std::memcpy(out, known[pick], std::strlen(known[pick]) + 1);
        } else {
            text(out, VK_MAX_EXTENSION_NAME_SIZE);
        }
    }
};
// The seam's entry points are plain function pointers with no context argument, so the driver's
// state lives here and is reset for every input.
Answers answers;

// Only the addresses matter, as opaque handles. Device handles repeat every fourth index, so one
// handle can appear twice in a list.
int instance_token;
int device_tokens[4];

// Vulkan's two-call idiom, with the answers' result and count.
template <typename Entry, typename Fill>
VkResult answer_list(uint32_t* count, Entry* list, Fill fill) {
    // A fresh result and count are drawn on every call, so a count query and the following fetch
    // can disagree. A failure or a count query only stores the available count. A fetch writes the
    // smaller of capacity and available: capacity 3 with 5 available writes 3 and returns whatever
    // result was drawn.
    const VkResult result = answers.result();
    const uint32_t available = answers.count();
    if (result < 0 || list == nullptr) {
        *count = available;
        return result;
    }
    const uint32_t written = *count < available ? *count : available;
    for (uint32_t i = 0; i < written; ++i) {
        fill(list[i], i);
    }
    *count = written;
    return result;
}

VkResult list_extensions(uint32_t* count, VkExtensionProperties* list) {
    return answer_list(count, list, [](VkExtensionProperties& entry, uint32_t) {
        answers.extension_name(entry.extensionName);
    });
}

VkResult instance_extensions(const char*, uint32_t* count, VkExtensionProperties* list) {
    return list_extensions(count, list);
}

VkResult device_extensions(VkPhysicalDevice, const char*, uint32_t* count, VkExtensionProperties* list) {
    return list_extensions(count, list);
}

// The handle is stored before the result is drawn, so it is set even when creation reports
// failure.
VkResult create_instance(const VkInstanceCreateInfo*, const VkAllocationCallbacks*, VkInstance* instance) {
    *instance = reinterpret_cast<VkInstance>(&instance_token);
    return answers.result();
}

void destroy_instance(VkInstance instance, const VkAllocationCallbacks*) {
    // Any handle other than the one creation gave aborts the run.
    if (instance != reinterpret_cast<VkInstance>(&instance_token)) {
        std::abort();
    }
}

// The fetch may claim more devices than it had room for.
VkResult physical_devices(VkInstance, uint32_t* count, VkPhysicalDevice* list) {
    const VkResult result = answer_list(count, list, [](VkPhysicalDevice& entry, uint32_t i) {
        entry = reinterpret_cast<VkPhysicalDevice>(&device_tokens[i % 4]);
    });
    // For example, 2 written and a byte of 5 (5 % 3 = 2) leave *count claiming 4.
    if (result >= 0 && list != nullptr) {
        *count += answers.byte() % 3;
    }
    return result;
}

// Five words are read in this fixed order before the name. The type goes in through memcpy so that
// any 32-bit value, even one outside the enumeration, reaches the probe.
void properties(VkPhysicalDevice, VkPhysicalDeviceProperties* out) {
    out->apiVersion = answers.word();
    out->driverVersion = answers.word();
    out->vendorID = answers.word();
    out->deviceID = answers.word();
    const uint32_t type = answers.word();
    std::memcpy(&out->deviceType, &type, sizeof type);
    answers.text(out->deviceName, sizeof out->deviceName);
}

void properties2(VkPhysicalDevice device, VkPhysicalDeviceProperties2* out) {
    properties(device, &out->properties);
    // Only the driver and ID structures in the chain are filled; any other structure is left as
    // the caller set it.
    for (auto* next = static_cast<VkBaseOutStructure*>(out->pNext); next != nullptr; next = next->pNext) {
        if (next->sType == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES) {
            auto* driver = reinterpret_cast<VkPhysicalDeviceDriverProperties*>(next);
            answers.text(driver->driverName, sizeof driver->driverName);
            answers.text(driver->driverInfo, sizeof driver->driverInfo);
        } else if (next->sType == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ID_PROPERTIES) {
            auto* id = reinterpret_cast<VkPhysicalDeviceIDProperties*>(next);
            for (uint8_t& b : id->deviceUUID) {
                // One byte decides whether the UUID byte is zero (one time in three); otherwise a
                // second byte is the value, which may itself be zero. Wholly or partly zero UUIDs
                // are therefore common.
                b = answers.byte() % 3 == 0 ? 0 : answers.byte();
            }
        }
    }
}

PFN_vkVoidFunction proc_addr(VkInstance, const char* name) {
    // Any other name, and one lookup in four even for this name, gives null, so runs cover probing
    // both with and without properties2. Exhausted input always gives null.
    if (std::strcmp(name, "vkGetPhysicalDeviceProperties2") != 0 || answers.byte() % 4 == 0) {
        return nullptr;
    }
    return reinterpret_cast<PFN_vkVoidFunction>(properties2);
}

// Refuses what a real machine could not give, as calloc would.
void* allocate(size_t count, size_t size) {
    // The division keeps count * size from overflowing while capping a request at 64 KiB: with
    // size 8 any count above 8192 is refused.
    if (count > (1u << 16) / size) {
        return nullptr;
    }
    return std::calloc(count, size);
}

// Aggregate initialisation is positional, so this order must follow the fields of GpuProbeVulkan.
const GpuProbeVulkan fake_driver = {
    instance_extensions, create_instance, destroy_instance, physical_devices, properties,
    device_extensions,   proc_addr,       allocate,         std::free,
};

// Each failure's text as it must appear on err, line feed included.
const char* const failure_lines[] = {
    "Failed to get instance extension count\n", "Failed to enumerate instance extensions\n",
    "Failed to create Vulkan instance\n",        "Failed to get physical device count\n",
    "Failed to enumerate physical devices\n",    "Failed to allocate seen device list\n",
};

void check_report(const std::string& out) {
    if (out == "No Vulkan-compatible GPUs found\n") {
        return;
    }
    size_t lines = 0;
    // lines is incremented after each pass, so inside the body it is the index of the current
    // line. A missing final line feed aborts.
    for (size_t at = 0; at < out.size(); ++lines) {
        const size_t end = out.find('\n', at);
        // The longest line is a key and a 255-byte text.
        if (end == std::string::npos || end - at > 300) {
            std::abort();
        }
        for (size_t i = at; i < end; ++i) {
            const unsigned char c = static_cast<unsigned char>(out[i]);
            if (c < 0x20 || c == 0x7f) {
                std::abort();
            }
        }
        if (lines % 12 == 0 && out.compare(at, 5, "GPU #") != 0) {
            std::abort();
        }
        at = end + 1;
    }
    // Any other output must be one or more whole blocks.
    if (lines == 0 || lines % 12 != 0) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    answers = Answers{data, size};
    char* out_text = nullptr;
    char* err_text = nullptr;
    size_t out_size = 0;
    size_t err_size = 0;
    // The memory streams' buffers and sizes become valid only after fclose, so the strings are
    // built after both are closed.
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    if (out == nullptr || err == nullptr) {
        std::abort();
    }
    const int status = gpu_probe_run(&fake_driver, out, err);
    std::fclose(out);
    std::fclose(err);
    // Constructing with the size keeps any NUL bytes, which check_report then rejects as control
    // bytes.
    const std::string printed(out_text, out_size);
    const std::string failure(err_text, err_size);
    std::free(out_text);
    std::free(err_text);

    // Success needs an empty err and a well-formed report. Failure needs status 255, exactly one
    // known line on err and nothing on out.
    if (status == 0) {
        if (!failure.empty()) {
            std::abort();
        }
        check_report(printed);
    } else {
        bool known = false;
        for (const char* line : failure_lines) {
            known = known || failure == line;
        }
        if (status != 255 || !known || !printed.empty()) {
            std::abort();
        }
    }
    return 0;
}
