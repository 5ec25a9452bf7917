// The gpu-probe program as a user runs it, through the real Vulkan loader:
// against mesa's software device, and against the test driver's scenarios.
#include "test_capture.h"

#include <gtest/gtest.h>

#include <spawn.h>     // posix_spawnp
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // environ

#include <algorithm>  // min
#include <cstdio>     // tmpfile
#include <cstring>    // strncmp
#include <string>
#include <utility>
#include <vector>

namespace {

// The caller's loader variables would change what the program sees; the
// leak checker's options are set anew.
bool inherited(const char* entry) {
    // Keeps an entry unless it starts with "VK_" or "GPU_PROBE_" or is an LSAN_OPTIONS setting.
    // Each length argument equals its prefix's length, so only the prefix is compared: "PATH=/bin"
    // is kept, "VK_ICD_FILENAMES=x" is dropped.
    return std::strncmp(entry, "VK_", 3) != 0 && std::strncmp(entry, "GPU_PROBE_", 10) != 0 &&
           std::strncmp(entry, "LSAN_OPTIONS=", 13) != 0;
}

// Runs the program (through the emulator in a cross build) with the driver
// manifest and the test driver's scenario, and no implicit layers.
RunResult run_probe(const std::string& manifest, const std::string& scenario = "") {
    // The caller's environment, minus the filtered entries, in its original order; the settings
    // below are appended after it.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (inherited(*entry)) {
            environment.emplace_back(*entry);
        }
    }
    // Both variable names are set to the same manifest, so a loader reading either one finds this
    // driver.
    environment.push_back("VK_DRIVER_FILES=" + manifest);
    environment.push_back("VK_ICD_FILENAMES=" + manifest);
    environment.push_back("VK_LOADER_LAYERS_DISABLE=~implicit~");
    // GPU_PROBE_LSAN_SUPPRESSIONS must be a string literal, because it is joined to this text at
    // compile time. print_suppressions=0 keeps LeakSanitizer's list of used suppressions out of
    // stderr, which the tests compare with an empty string.
    environment.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" GPU_PROBE_LSAN_SUPPRESSIONS);
    // Without a scenario the variable is left out entirely, as for the mesa and missing-manifest
    // runs.
    if (!scenario.empty()) {
        environment.push_back("GPU_PROBE_MOCK_SCENARIO=" + scenario);
    }
    // envp points into the strings held by environment, so environment must not grow or change
    // before the spawn; a reallocation would leave these pointers dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    // These are mutable copies, because argv needs char pointers and data() of a non-const string
    // gives one. Both strings must live until posix_spawnp returns.
    std::string emulator = GPU_PROBE_EMULATOR;
    std::string program = GPU_PROBE_PROGRAM;
    std::vector<char*> argv;
    // With no emulator, the program itself is argv[0]. Otherwise the emulator is started and gets
    // the program path as its first argument.
    if (!emulator.empty()) {
        argv.push_back(emulator.data());
    }
    argv.push_back(program.data());
    argv.push_back(nullptr);

    RunResult result;
    // Temporary files are used instead of pipes because the parent reads nothing until the child
    // has exited; a pipe that filled up would block the child forever.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The result then keeps status -1, with empty out and err.
    if (out == nullptr || err == nullptr) {
        ADD_FAILURE() << "no temporary file";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptors 1 and 2 share these files' offsets, which is why read_all rewinds
    // before reading what the child wrote.
    posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
    pid_t child = 0;
    // posix_spawnp searches PATH when argv[0] holds no slash. It reports failure through its
    // return value, not errno.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
    } else {
        int wait_status = 0;
        // status is set only for a normal exit, so a run ended by a signal keeps -1. WEXITSTATUS
        // yields only the low 8 bits, so an exit code of -1 would read as 255.
        if (waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status)) {
            result.status = WEXITSTATUS(wait_status);
        }
    }
    // read_all also closes each file, including when the spawn failed.
    result.out = read_all(out);
    result.err = read_all(err);
    return result;
}

// One device's block: its header and its key-value lines in order.
struct Block {
    std::string header;
    std::vector<std::pair<std::string, std::string>> fields;

    // Finds the first match by linear search. A missing key yields "<missing key>" instead of an
    // empty string, so a failed EXPECT_EQ names the key and never matches an expected empty value
    // by accident.
    std::string value(const std::string& key) const {
        for (const auto& [k, v] : fields) {
            if (k == key) {
                return v;
            }
        }
        return "<missing " + key + ">";
    }
};

// These are the keys in the order every block must print them. parse_report reads exactly one line
// for each of the ten entries.
const std::vector<std::string> kKeys = {
    "gpu_id",         "vendor_id",      "device_id",   "device_name",
    "driver_name",    "driver_info",    "api_version", "driver_version",
    "device_type",    "supports_vk_ext_image_drm_format_modifier",
};

// Splits a report into blocks and checks its shape: a header, the ten keys
// in order, an empty line.
std::vector<Block> parse_report(const std::string& out) {
    std::vector<Block> blocks;
    size_t at = 0;
    // An empty report gives no blocks. Parsing stops only when at reaches the end, so any extra
    // text is read as another block.
    while (at < out.size()) {
        // Returns the text up to the next newline and moves past it. On a tail with no newline it
        // records a failure and jumps to the end, so the outer loop stops after this block.
        auto next_line = [&]() {
            const size_t end = out.find('\n', at);
            if (end == std::string::npos) {
                ADD_FAILURE() << "unterminated line at " << at;
                at = out.size();
                return std::string();
            }
            std::string line = out.substr(at, end - at);
            at = end + 1;
            return line;
        };
        Block block;
        block.header = next_line();
        // rfind with position 0 searches only at the start, so a result of 0 means the header
        // begins with "GPU #".
        EXPECT_EQ(block.header.rfind("GPU #", 0), 0u) << block.header;
        for (const std::string& key : kKeys) {
            const std::string line = next_line();
            const std::string prefix = key + ": ";
            EXPECT_EQ(line.rfind(prefix, 0), 0u) << "expected " << key << " in: " << line;
            // std::min keeps substr in range when the line is shorter than the prefix, such as an
            // empty line after the text ran out. The value is then empty instead of substr
            // throwing.
            block.fields.emplace_back(key, line.substr(std::min(prefix.size(), line.size())));
        }
        EXPECT_EQ(next_line(), "") << "a block ends with an empty line";
        // The block is kept even when its checks failed, so the count assertions in the tests
        // still run.
        blocks.push_back(block);
    }
    return blocks;
}

// Only the type, driver name and modifier flag are compared; parse_report checks the shape of
// every other field in the block.
TEST(GpuProbeProgram, ListsMesasSoftwareDevice) {
    const RunResult result = run_probe(GPU_PROBE_LAVAPIPE_MANIFEST);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::vector<Block> blocks = parse_report(result.out);
    ASSERT_EQ(blocks.size(), 1u) << result.out;
    EXPECT_EQ(blocks[0].header, "GPU #0");
    EXPECT_EQ(blocks[0].value("device_type"), "CPU");
    EXPECT_EQ(blocks[0].value("driver_name"), "llvmpipe");
    EXPECT_EQ(blocks[0].value("supports_vk_ext_image_drm_format_modifier"), "0");
}

TEST(GpuProbeProgram, PrintsEveryFieldOfADevice) {
    const RunResult result = run_probe(GPU_PROBE_MOCK_ICD_MANIFEST, "single");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The whole output is compared, which fixes key order, hex formatting and the closing empty
    // line. The expected gpu_id is device_id in decimal: 0x2204 is 8708.
    EXPECT_EQ(result.out,
              "GPU #0\n"
              "gpu_id: 8708\n"
              "vendor_id: 0x10de\n"
              "device_id: 0x2204\n"
              "device_name: Mock GPU\n"
              "driver_name: mockdrv\n"
              "driver_info: Mock driver 2.5.7\n"
              "api_version: 1.3.0\n"
              "driver_version: 2.5.7\n"
              "device_type: DISCRETE_GPU\n"
              "supports_vk_ext_image_drm_format_modifier: 1\n"
              "\n");
}

TEST(GpuProbeProgram, ReportsWhatTheDriverShows) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct Expected {
        std::string header;
        Fields fields;
    };
    struct Case {
        const char* scenario;
        std::vector<Expected> blocks;
    };
    // The unterminated scenario expects each text cut to 255 characters, one less than the
    // 256-byte name arrays of Vulkan's property structures.
    const std::string n255(255, 'N');
    // Each expected block lists only the keys its scenario changes. Header numbers need not be
    // consecutive: same-uuid expects #0 and #2 and no #1. Texts with printf directives must come
    // out literally.
    const Case cases[] = {
        // The second entry is the first card again under another driver.
        {"same-uuid",
         {{"GPU #0", {{"device_name", "Mock GPU"}, {"driver_name", "mockdrv"}}},
          {"GPU #2", {{"device_name", "Mock GPU"}, {"driver_name", "mockdrv"}}}}},
        {"twins-without-uuid", {{"GPU #0", {{"device_name", "Mock Twin"}}}}},
        {"uuid-on-one-side", {{"GPU #0", {{"device_name", "Mock GPU"}, {"driver_name", "Unknown"}}}}},
        {"same-ids-different-names",
         {{"GPU #0", {{"device_name", "Mock GPU A"}}}, {"GPU #1", {{"device_name", "Mock GPU B"}}}}},
        {"variant-version",
         {{"GPU #0",
           {{"gpu_id", "2449604624"},
            {"device_id", "0x92020010"},
            {"api_version", "129.3.0"},
            {"driver_version", "1023.1023.4095"},
            {"device_type", "INTEGRATED_GPU"}}}}},
        {"unterminated",
         {{"GPU #0",
           {{"device_name", n255},
            {"driver_name", std::string(255, 'D')},
            {"driver_info", std::string(255, 'I')},
            {"supports_vk_ext_image_drm_format_modifier", "0"}}}}},
        {"no-driver-properties",
         {{"GPU #0", {{"device_name", "Mock Plain"}, {"driver_name", "Unknown"}, {"driver_info", "Unknown"}}}}},
        {"format-texts",
         {{"GPU #0", {{"device_name", "%s%n%x%%%99999d"}, {"driver_name", "%n%n%n"}, {"driver_info", "%s?[2J?x"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        const RunResult result = run_probe(GPU_PROBE_MOCK_ICD_MANIFEST, c.scenario);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        const std::vector<Block> blocks = parse_report(result.out);
        // A count mismatch returns from the whole test, so the scenarios after it in the table do
        // not run.
        ASSERT_EQ(blocks.size(), c.blocks.size()) << result.out;
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].header, c.blocks[i].header);
            for (const auto& [key, value] : c.blocks[i].fields) {
                EXPECT_EQ(blocks[i].value(key), value) << key;
            }
        }
    }
}

// The loader orders devices by type, so they are matched by name.
TEST(GpuProbeProgram, NamesEveryDeviceType) {
    const RunResult result = run_probe(GPU_PROBE_MOCK_ICD_MANIFEST, "every-type");
    EXPECT_EQ(result.status, 0);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"t0", "OTHER"}, {"t1", "INTEGRATED_GPU"}, {"t2", "DISCRETE_GPU"}, {"t3", "VIRTUAL_GPU"},
        {"t4", "CPU"},   {"t5", "UNKNOWN"},        {"tmax", "UNKNOWN"},
    };
    const std::vector<Block> blocks = parse_report(result.out);
    ASSERT_EQ(blocks.size(), expected.size()) << result.out;
    // Each name must match exactly one block, so a device reported twice or not at all fails even
    // when the types are right.
    for (const auto& [name, type] : expected) {
        SCOPED_TRACE(name);
        int found = 0;
        for (const Block& block : blocks) {
            if (block.value("device_name") == name) {
                ++found;
                EXPECT_EQ(block.value("device_type"), type);
            }
        }
        EXPECT_EQ(found, 1);
    }
}

TEST(GpuProbeProgram, FailuresPrintOneLineAndExit255) {
    struct Case {
        const char* name;
        std::string manifest;
        const char* scenario;
        const char* message;
    };
    // The missing manifest and the refused instance must give the same message, so the output does
    // not tell these two apart.
    const Case cases[] = {
        {"no driver", GPU_PROBE_MISSING_MANIFEST, "", "Failed to create Vulkan instance\n"},
        {"driver refuses the instance", GPU_PROBE_MOCK_ICD_MANIFEST, "create-instance-fails",
         "Failed to create Vulkan instance\n"},
        {"driver cannot list extensions", GPU_PROBE_MOCK_ICD_MANIFEST, "instance-extension-count-fails",
         "Failed to get instance extension count\n"},
        {"driver cannot count devices", GPU_PROBE_MOCK_ICD_MANIFEST, "device-count-fails",
         "Failed to get physical device count\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = run_probe(c.manifest, c.scenario);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "");
    }
}

// This loader reports a failure, not a count of 0, when no driver has a
// device; either answer is reported as such (the count of 0 is also covered
// through the seam).
TEST(GpuProbeProgram, DriverWithoutDevices) {
    const RunResult result = run_probe(GPU_PROBE_MOCK_ICD_MANIFEST, "none");
    // Status 0 means the program took the count of 0 branch. Any other status must be the failure
    // exit with its single line on stderr.
    if (result.status == 0) {
        EXPECT_EQ(result.out, "No Vulkan-compatible GPUs found\n");
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Failed to get physical device count\n");
    }
}

}  // namespace
