// The probe's logic in-process: the bounded helpers, the duplicate rule, and
// the failures the Vulkan loader hides, injected through the seam around the
// real loader driving the test driver.
#include "probe.h"
#include "test_capture.h"

#include <gtest/gtest.h>

#include <cstdio>   // tmpfile
#include <cstdlib>  // setenv, unsetenv, calloc, free
#include <cstring>  // memset, memcpy, strcmp
#include <memory>   // unique_ptr
#include <string>
#include <type_traits>  // remove_reference_t
#include <utility>      // declval
#include <vector>

namespace {

// ---- bounded helpers ----------------------------------------------------

// A heap block of exactly GPU_PROBE_TEXT_SIZE bytes, so the sanitizer sees
// any read past it.
std::unique_ptr<char[]> driver_text(const std::string& text, bool terminated) {
    // Filling with 'x' leaves no NUL in an unterminated buffer. Callers keep text within
    // GPU_PROBE_TEXT_SIZE bytes and ask for a terminator only when there is room for one.
    std::unique_ptr<char[]> buffer(new char[GPU_PROBE_TEXT_SIZE]);
    std::memset(buffer.get(), 'x', GPU_PROBE_TEXT_SIZE);
    std::memcpy(buffer.get(), text.data(), text.size());
    if (terminated) {
        buffer[text.size()] = '\0';
    }
    return buffer;
}

TEST(CopyBoundedString, CopiesUpToTheTerminatorOrTwoHundredFiftyFiveBytes) {
    struct Case {
        const char* name;
        std::string text;
        bool terminated;
        std::string expected;
    };
    const std::string full(GPU_PROBE_TEXT_SIZE, 'N');
    // The unterminated case holds 256 'N' bytes and must yield exactly 255 of them with a
    // terminator.
    const Case cases[] = {
        {"empty", "", true, ""},
        {"short", "llvmpipe", true, "llvmpipe"},
        {"longest that fits", std::string(255, 'a'), true, std::string(255, 'a')},
        {"whole buffer without terminator", full, false, std::string(255, 'N')},
        {"stops at the first terminator", std::string("ab\0cd", 5), true, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A terminator is asked for only when the text is shorter than the buffer; the 256-byte
        // case never gets one.
        const auto source = driver_text(c.text, c.terminated && c.text.size() < GPU_PROBE_TEXT_SIZE);
        char destination[GPU_PROBE_TEXT_SIZE];
        // The '#' fill means any terminator the comparison finds was written by
        // copy_bounded_string and is not left over from the stack.
        std::memset(destination, '#', sizeof destination);
        copy_bounded_string(source.get(), destination);
        EXPECT_EQ(std::string(destination), c.expected);
    }
}

// ---- duplicate rule -------------------------------------------------------

GpuRecord record(uint32_t vendor, uint32_t device, uint32_t type, const char* name, uint8_t uuid_byte = 0) {
    // Value initialisation zeroes every UUID byte and the name's last byte, so strncpy with size -
    // 1 always leaves a terminated name. Only the last UUID byte carries uuid_byte, and uuid_valid
    // follows it.
    GpuRecord r{};
    r.vendor_id = vendor;
    r.device_id = device;
    r.device_type = type;
    std::strncpy(r.device_name, name, sizeof r.device_name - 1);
    r.device_uuid[15] = uuid_byte;
    r.uuid_valid = uuid_byte != 0 ? 1 : 0;
    return r;
}

TEST(GpuRecordsDuplicate, UuidsDecideWhenBothHaveOneElseTheIdentity) {
    struct Case {
        const char* name;
        GpuRecord kept;
        GpuRecord candidate;
        int duplicate;
    };
    // With a UUID on one side only, the identity decides: kept UUID 7 against a candidate with
    // none but equal identity is a duplicate.
    const Case cases[] = {
        {"same UUID, other texts", record(1, 2, 2, "A", 7), record(9, 9, 1, "B", 7), 1},
        {"other UUID, same identity", record(1, 2, 2, "A", 7), record(1, 2, 2, "A", 8), 0},
        {"no UUIDs, same identity", record(1, 2, 2, "A"), record(1, 2, 2, "A"), 1},
        {"UUID on the kept side only", record(1, 2, 2, "A", 7), record(1, 2, 2, "A"), 1},
        {"UUID on the candidate only", record(1, 2, 2, "A"), record(1, 2, 2, "A", 7), 1},
        {"other vendor", record(1, 2, 2, "A"), record(3, 2, 2, "A"), 0},
        {"other device", record(1, 2, 2, "A"), record(1, 3, 2, "A"), 0},
        {"other type", record(1, 2, 2, "A"), record(1, 2, 1, "A"), 0},
        {"other name", record(1, 2, 2, "A"), record(1, 2, 2, "AB"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gpu_records_duplicate(&c.kept, &c.candidate), c.duplicate);
    }
}

// ---- the seam around the real loader --------------------------------------

const GpuProbeVulkan& loader() { return *gpu_probe_loader_vulkan(); }

// What the wrapped calls saw during one run.
struct Observed {
    // Allocations minus releases; it must be back to zero after every run.
    int live_allocations = 0;
    int instances_created = 0;
    int instances_destroyed = 0;
    bool create_info_seen = false;
    VkApplicationInfo application{};
    std::string application_name, engine_name;
    std::vector<std::string> extensions;
    uint32_t layer_count = 0;
    VkInstanceCreateFlags flags = 0;
    size_t failing_size = 0;  // allocations of elements this size fail
};
// Reset at the start of each run, before the injection, so an injection that sets failing_size
// keeps it.
Observed observed;

// Failing by element size targets one kind of list: sizeof(VkPhysicalDevice) hits only the device
// handle array. Failed allocations are not counted, so the balance stays correct.
void* counting_allocate(size_t count, size_t size) {
    if (observed.failing_size != 0 && size == observed.failing_size) {
        return nullptr;
    }
    void* memory = std::calloc(count, size);
    if (memory != nullptr) {
        ++observed.live_allocations;
    }
    return memory;
}

// A null release is not counted, to match allocations that failed and were never counted.
void counting_release(void* memory) {
    if (memory != nullptr) {
        --observed.live_allocations;
    }
    std::free(memory);
}

// Names are copied into strings so the assertions can read them after the run. This assumes
// application info with both names is always passed. Only successful creations count, because a
// failed one needs no destroy.
VkResult recording_create_instance(const VkInstanceCreateInfo* info, const VkAllocationCallbacks* allocator,
                                   VkInstance* instance) {
    observed.create_info_seen = true;
    observed.flags = info->flags;
    observed.layer_count = info->enabledLayerCount;
    observed.application = *info->pApplicationInfo;
    observed.application_name = info->pApplicationInfo->pApplicationName;
    observed.engine_name = info->pApplicationInfo->pEngineName;
    for (uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
        observed.extensions.emplace_back(info->ppEnabledExtensionNames[i]);
    }
    const VkResult result = loader().create_instance(info, allocator, instance);
    if (result == VK_SUCCESS) {
        ++observed.instances_created;
    }
    return result;
}

// Every call counts, so a second destroy, or a destroy without a successful creation, breaks the
// balance check in run.
void counting_destroy_instance(VkInstance instance, const VkAllocationCallbacks* allocator) {
    ++observed.instances_destroyed;
    loader().destroy_instance(instance, allocator);
}

// A two-call entry point whose count query reaches the loader and whose
// fetch (the call with a list, always the last argument) fails.
template <typename Function>
struct FetchFailure;
// Specialising on the function pointer type recovers the argument list, so call has exactly the
// seam field's signature and can be stored in it.
template <typename... Args>
struct FetchFailure<VkResult (*)(Args...)> {
    template <VkResult (*GpuProbeVulkan::*entry)(Args...)>
    static VkResult call(Args... args) {
        // The leading null shifts the arguments by one, so index sizeof...(Args) is the last
        // argument: for (instance, count, list), lists[3] is list.
        const void* lists[] = {static_cast<const void*>(nullptr), args...};
        if (lists[sizeof...(Args)] != nullptr) {
            return VK_ERROR_OUT_OF_HOST_MEMORY;
        }
        return (loader().*entry)(args...);
    }
};
// Takes a pointer to a table member, deduces that field's function pointer type and yields the
// matching call, which can be assigned back to that same field.
template <auto entry>
constexpr auto fail_fetch =
    FetchFailure<std::remove_reference_t<decltype(std::declval<GpuProbeVulkan&>().*entry)>>::template call<entry>;

// Changes the fixture's table before a run.
using Injection = void (*)(GpuProbeVulkan&);

class ProbeSeam : public ::testing::Test {
protected:
    void SetUp() override { use_scenario("single"); }

    // Points the loader at the mock driver's manifest under both variable names and turns off
    // implicit layers. It also picks the mock's scenario by environment variable and must
    // therefore come before run.
    static void use_scenario(const char* scenario) {
        ::setenv("VK_DRIVER_FILES", GPU_PROBE_MOCK_ICD_MANIFEST, 1);
        ::setenv("VK_ICD_FILENAMES", GPU_PROBE_MOCK_ICD_MANIFEST, 1);
        ::setenv("VK_LOADER_LAYERS_DISABLE", "~implicit~", 1);
        ::unsetenv("VK_LOADER_DEBUG");
        ::setenv("GPU_PROBE_MOCK_SCENARIO", scenario, 1);
    }

    // One whole run over the loader with counting wrappers and the injection;
    // every run must release its lists and destroy what it created.
    static RunResult run(Injection inject = nullptr) {
        // The counting wrappers are installed before the injection, so an injection may still
        // replace them.
        observed = Observed{};
        GpuProbeVulkan vk = loader();
        vk.create_instance = recording_create_instance;
        vk.destroy_instance = counting_destroy_instance;
        vk.allocate_zeroed = counting_allocate;
        vk.release = counting_release;
        if (inject != nullptr) {
            inject(vk);
        }
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        RunResult result;
        if (out == nullptr || err == nullptr) {
            ADD_FAILURE() << "no temporary file";
            return result;
        }
        result.status = gpu_probe_run(&vk, out, err);
        result.out = read_all(out);
        result.err = read_all(err);
        EXPECT_EQ(observed.live_allocations, 0) << "every list is released";
        EXPECT_EQ(observed.instances_destroyed, observed.instances_created) << "the instance is destroyed";
        return result;
    }
};

// Vulkan packs the major version from bit 22 upward, so 1.0.0 encodes as 1 << 22 = 0x400000.
TEST_F(ProbeSeam, CreatesTheInstanceWithTheApplicationInfoAndTheOneExtension) {
    const RunResult result = run();
    EXPECT_EQ(result.status, 0);
    ASSERT_TRUE(observed.create_info_seen);
    const uint32_t v1_0_0 = 1u << 22;
    EXPECT_FALSE(observed.application_name.empty());
    EXPECT_EQ(observed.application.applicationVersion, v1_0_0);
    EXPECT_EQ(observed.engine_name, "NoEngine");
    EXPECT_EQ(observed.application.engineVersion, v1_0_0);
    EXPECT_EQ(observed.application.apiVersion, v1_0_0);
    EXPECT_EQ(observed.extensions, std::vector<std::string>{"VK_KHR_get_physical_device_properties2"});
    EXPECT_EQ(observed.layer_count, 0u);
    EXPECT_EQ(observed.flags, 0u);
}

TEST_F(ProbeSeam, EnablesNoExtensionWhenTheLoaderOffersNone) {
    use_scenario("no-properties2-extension");
    EXPECT_EQ(run().status, 0);
    EXPECT_TRUE(observed.extensions.empty());
}

// Names that only look alike, or fill their whole buffer without terminator,
// are not the extension; with the exact name listed after them it is enabled.
bool list_exact_name;

// The count query reports 3 entries, or 4 with the exact name. The fetch writes every entry
// regardless of *count, relying on the probe having sized its list from the count.
VkResult odd_instance_extensions(const char*, uint32_t* count, VkExtensionProperties* list) {
    const uint32_t available = list_exact_name ? 4 : 3;
    if (list == nullptr) {
        *count = available;
        return VK_SUCCESS;
    }
    // Zeroing first leaves the bytes after each copied name zero, so only the third entry lacks a
    // terminator.
    std::memset(list, 0, sizeof(VkExtensionProperties) * available);
    std::strcpy(list[0].extensionName, "VK_KHR_get_physical_device_properties2_extended");
    std::strcpy(list[1].extensionName, "VK_KHR_get_physical_device_properties");
    std::memset(list[2].extensionName, 'K', VK_MAX_EXTENSION_NAME_SIZE);
    // The non-zero bytes right after the full name buffer mean a read past it keeps finding text
    // instead of a stray NUL.
    list[2].specVersion = 0x4b4b4b4b;  // no terminator right after the name either
    if (list_exact_name) {
        std::strcpy(list[3].extensionName, "VK_KHR_get_physical_device_properties2");
    }
    *count = available;
    return VK_SUCCESS;
}

TEST_F(ProbeSeam, MatchesTheInstanceExtensionByExactName) {
    // The injected function cannot capture, so the choice is passed through this global.
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact name after lookalikes" : "lookalikes only");
        list_exact_name = exact;
        EXPECT_EQ(run([](GpuProbeVulkan& v) { v.enumerate_instance_extension_properties = odd_instance_extensions; })
                      .status,
                  0);
        EXPECT_EQ(observed.extensions.size(), exact ? 1u : 0u);
    }
}

TEST_F(ProbeSeam, FailuresEndWithTheirLineAndStatus255) {
    struct Case {
        const char* name;
        Injection inject;
        const char* message;
    };
    // Failing to allocate the device handle array gives the same line as a failed fetch.
    const Case cases[] = {
        {"instance extension count",
         [](GpuProbeVulkan& v) {
             // Only lambdas without captures convert to the plain function pointers the table
             // holds.
             v.enumerate_instance_extension_properties = [](const char*, uint32_t*,
                                                            VkExtensionProperties*) -> VkResult {
                 return VK_ERROR_OUT_OF_HOST_MEMORY;
             };
         },
         "Failed to get instance extension count\n"},
        // The loader reports a driver's failure here as a failed count.
        {"instance extension list",
         [](GpuProbeVulkan& v) {
             v.enumerate_instance_extension_properties =
                 fail_fetch<&GpuProbeVulkan::enumerate_instance_extension_properties>;
         },
         "Failed to enumerate instance extensions\n"},
        {"instance creation",
         [](GpuProbeVulkan& v) {
             v.create_instance = [](const VkInstanceCreateInfo*, const VkAllocationCallbacks*,
                                    VkInstance*) -> VkResult { return VK_ERROR_INCOMPATIBLE_DRIVER; };
         },
         "Failed to create Vulkan instance\n"},
        {"device count",
         [](GpuProbeVulkan& v) {
             v.enumerate_physical_devices = [](VkInstance, uint32_t*, VkPhysicalDevice*) -> VkResult {
                 return VK_ERROR_INITIALIZATION_FAILED;
             };
         },
         "Failed to get physical device count\n"},
        // The loader reports a driver's failure here as a failed count.
        {"device list",
         [](GpuProbeVulkan& v) { v.enumerate_physical_devices = fail_fetch<&GpuProbeVulkan::enumerate_physical_devices>; },
         "Failed to enumerate physical devices\n"},
        {"device list allocation", [](GpuProbeVulkan&) { observed.failing_size = sizeof(VkPhysicalDevice); },
         "Failed to enumerate physical devices\n"},
        {"seen device list allocation", [](GpuProbeVulkan&) { observed.failing_size = sizeof(GpuDevice); },
         "Failed to allocate seen device list\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = run(c.inject);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(ProbeSeam, NoDevicesIsASuccess) {
    const RunResult result = run([](GpuProbeVulkan& v) {
        // A count of zero means the probe makes no fetch, yet it must still print the empty
        // message and destroy the instance once.
        v.enumerate_physical_devices = [](VkInstance, uint32_t* count, VkPhysicalDevice*) -> VkResult {
            *count = 0;
            return VK_SUCCESS;
        };
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "No Vulkan-compatible GPUs found\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(observed.instances_destroyed, 1);
}

// A list that changed between the count and the fetch: only the devices the
// loader wrote are read, even when it claims more than there was room for.
TEST_F(ProbeSeam, ReadsOnlyTheDevicesTheLoaderWrote) {
    // In this scenario the devices share ids but differ in name, so the duplicate rule keeps both
    // and each gets a header.
    use_scenario("same-ids-different-names");
    struct Case {
        const char* name;
        Injection inject;
        const char* headers;
    };
    const Case cases[] = {
        {"shrunk to one",
         [](GpuProbeVulkan& v) {
             // Cutting the capacity to 1 before forwarding makes the loader write one handle (and
             // report VK_INCOMPLETE), which the probe must still accept.
             v.enumerate_physical_devices = [](VkInstance instance, uint32_t* count,
                                               VkPhysicalDevice* list) -> VkResult {
                 if (list != nullptr) {
                     *count = 1;
                 }
                 return loader().enumerate_physical_devices(instance, count, list);
             };
         },
         "GPU #0\n"},
        {"claims more than fits",
         [](GpuProbeVulkan& v) {
             v.enumerate_physical_devices = [](VkInstance instance, uint32_t* count,
                                               VkPhysicalDevice* list) -> VkResult {
                 // The real fetch fills both handles, then the count is inflated by 1000; only the
                 // two written handles may be read.
                 const VkResult result = loader().enumerate_physical_devices(instance, count, list);
                 if (list != nullptr) {
                     *count += 1000;
                 }
                 return result;
             };
         },
         "GPU #0\nGPU #1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = run(c.inject);
        EXPECT_EQ(result.status, 0);
        std::string headers;
        // Collects each header line, line feed included, in order, so the expected value is the
        // exact header sequence.
        for (size_t at = result.out.find("GPU #"); at != std::string::npos; at = result.out.find("GPU #", at + 1)) {
            headers += result.out.substr(at, result.out.find('\n', at) - at + 1);
        }
        EXPECT_EQ(headers, c.headers);
    }
}

TEST_F(ProbeSeam, MissingDriverPropertiesLeaveUnknown) {
    struct Case {
        const char* name;
        Injection inject;
    };
    const Case cases[] = {
        {"loader without vkGetPhysicalDeviceProperties2",
         [](GpuProbeVulkan& v) {
             // Only the properties2 lookup is hidden; every other name still goes to the real
             // loader.
             v.get_instance_proc_addr = [](VkInstance instance, const char* name) -> PFN_vkVoidFunction {
                 if (std::strcmp(name, "vkGetPhysicalDeviceProperties2") == 0) {
                     return nullptr;
                 }
                 return loader().get_instance_proc_addr(instance, name);
             };
         }},
        {"device extension list not readable",
         [](GpuProbeVulkan& v) {
             v.enumerate_device_extension_properties =
                 fail_fetch<&GpuProbeVulkan::enumerate_device_extension_properties>;
         }},
        // The instance list fails too: no extension is enabled, and the probe goes on.
        {"extension lists not allocatable",
         [](GpuProbeVulkan&) { observed.failing_size = sizeof(VkExtensionProperties); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = run(c.inject);
        EXPECT_EQ(result.status, 0);
        // The first device must still be printed, with Unknown for both driver texts.
        EXPECT_NE(result.out.find("device_name: Mock GPU\ndriver_name: Unknown\ndriver_info: Unknown\n"),
                  std::string::npos)
            << result.out;
    }
}

}  // namespace
