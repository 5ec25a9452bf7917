// The library as a host program meets it: the file's dynamic symbols and
// soname, and loading it by path at run time.
#include "dravenholt_gamepad.h"  // declarations only: this test does not link the library

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#if defined(GAMEPAD_HAVE_VIRTUAL_DEVICES)
#include "virtual_gamepad.h"
#endif

namespace {

// The exact set the library may define. Both the defined symbols and the function symbols are
// compared against it, so a new API function needs its name added here.
const std::set<std::string> kExports = {
    "dravenholt_gamepad_find",
    "dravenholt_gamepad_get_error",
    "dravenholt_gamepad_close",
    "dravenholt_gamepad_connected",
    "dravenholt_gamepad_update",
    "dravenholt_gamepad_get_button",
    "dravenholt_gamepad_get_axis",
    "dravenholt_gamepad_get_active_instance_id",
    "dravenholt_gamepad_get_name",
    "dravenholt_gamepad_get_instance_id",
    "dravenholt_gamepad_get_type",
    "dravenholt_gamepad_shutdown",
};

// The dynamic symbol table and soname of a shared object of this program's
// own ELF class, read from the file's section headers.
struct DynamicInfo {
    std::set<std::string> defined;    // global or weak symbols the file defines
    std::set<std::string> functions;  // those of them that are functions
    std::string soname;
};

// Returns nullopt when the file is missing or short, lacks the ELF magic, has section headers of
// another size (as in the other ELF class), or places its section table outside the file. A single
// section that points out of bounds is skipped rather than failing the whole read.
std::optional<DynamicInfo> read_dynamic_info(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Written as two comparisons so that offset plus size can never overflow.
    const auto in_file = [&](std::size_t offset, std::size_t size) {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    };
    const auto at = [&](std::size_t offset) { return bytes.data() + offset; };
    // Reads a name from a string table section. strnlen stops at the section's end, so an
    // unterminated string cannot run past it, and an offset outside the table gives an empty name.
    const auto string_at = [&](const ElfW(Shdr)& table, std::size_t offset) -> std::string {
        if (offset >= table.sh_size || !in_file(table.sh_offset, table.sh_size)) {
            return {};
        }
        const char* start = at(table.sh_offset + offset);
        return {start, strnlen(start, table.sh_size - offset)};
    };

    ElfW(Ehdr) header;
    if (!in_file(0, sizeof header)) {
        return std::nullopt;
    }
    std::memcpy(&header, at(0), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_shentsize != sizeof(ElfW(Shdr)) ||
        !in_file(header.e_shoff, std::size_t{header.e_shnum} * sizeof(ElfW(Shdr)))) {
        return std::nullopt;
    }
    // The headers are copied out with memcpy rather than read in place, since the vector's bytes
    // need not be aligned for the ELF structs.
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    std::memcpy(sections.data(), at(header.e_shoff), sections.size() * sizeof(ElfW(Shdr)));

    DynamicInfo info;
    for (const ElfW(Shdr)& section : sections) {
        // sh_link is used as an index just below, so a link past the table, or a body outside the
        // file, skips the section.
        if (section.sh_link >= sections.size() || !in_file(section.sh_offset, section.sh_size)) {
            continue;
        }
        // For the dynamic symbol table and the dynamic section alike, sh_link names the string
        // table that their name offsets refer to.
        const ElfW(Shdr)& strings = sections[section.sh_link];
        if (section.sh_type == SHT_DYNSYM) {
            for (std::size_t i = 0; i < section.sh_size / sizeof(ElfW(Sym)); ++i) {
                ElfW(Sym) symbol;  // st_info packs binding and type alike in both classes
                std::memcpy(&symbol, at(section.sh_offset + i * sizeof symbol), sizeof symbol);
                const unsigned binding = ELF32_ST_BIND(symbol.st_info);
                // Undefined entries are symbols the library imports, such as SDL's, and local
                // symbols are not exported, so only defined global or weak symbols count.
                if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) {
                    continue;
                }
                const std::string name = string_at(strings, symbol.st_name);
                info.defined.insert(name);
                if (ELF32_ST_TYPE(symbol.st_info) == STT_FUNC) {
                    info.functions.insert(name);
                }
            }
        } else if (section.sh_type == SHT_DYNAMIC) {
            for (std::size_t i = 0; i < section.sh_size / sizeof(ElfW(Dyn)); ++i) {
                ElfW(Dyn) entry;
                std::memcpy(&entry, at(section.sh_offset + i * sizeof entry), sizeof entry);
                // DT_SONAME's value is an offset into the dynamic section's linked string table.
                if (entry.d_tag == DT_SONAME) {
                    info.soname = string_at(strings, entry.d_un.d_val);
                }
            }
        }
    }
    return info;
}

// Equality on both sets means that no other symbol leaks out and that each export is a function.
TEST(GamepadLibrary, ExportsExactlyItsTwelveFunctions) {
    const std::optional<DynamicInfo> info = read_dynamic_info(GAMEPAD_LIBRARY_PATH);
    ASSERT_TRUE(info.has_value()) << GAMEPAD_LIBRARY_PATH;
    EXPECT_EQ(info->defined, kExports);
    EXPECT_EQ(info->functions, kExports);
}

TEST(GamepadLibrary, SonameIsThePlainFileName) {
    const std::optional<DynamicInfo> info = read_dynamic_info(GAMEPAD_LIBRARY_PATH);
    ASSERT_TRUE(info.has_value()) << GAMEPAD_LIBRARY_PATH;
    EXPECT_EQ(info->soname, "libdravenholtqt_gamepad.so");
}

// Loads the library by path and resolves every function by name.
class LoadedLibrary {
public:
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here. RTLD_LOCAL keeps
    // the library's symbols out of the global scope, so lookups go only through this handle.
    LoadedLibrary() : handle_(dlopen(GAMEPAD_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    [[nodiscard]] bool loaded() const { return handle_ != nullptr; }

    // dlsym gives NULL for a name it cannot find; the cast gives the pointer the caller's function
    // type.
    template <typename Function>
    Function* get(const char* name) const {
        return reinterpret_cast<Function*>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

// decltype of the declared function gives the pointer its exact signature from the header, and
// #name looks up the same spelling.
#define GAMEPAD_FUNCTION(library, name) library.get<decltype(name)>(#name)

TEST(GamepadLibrary, LoadsAtRunTimeAsAHostProgramWould) {
#if defined(GAMEPAD_HAVE_VIRTUAL_DEVICES)
    const orbelin::testing::SdlSession session;  // outlives the library's use of SDL
#endif
    const LoadedLibrary library;
    ASSERT_TRUE(library.loaded()) << dlerror();
    for (const std::string& name : kExports) {
        // Only presence is checked here, so the function type passed to get does not matter.
        EXPECT_NE(library.get<void()>(name.c_str()), nullptr) << name;
    }

    auto* find = GAMEPAD_FUNCTION(library, dravenholt_gamepad_find);
    auto* get_error = GAMEPAD_FUNCTION(library, dravenholt_gamepad_get_error);
    auto* shutdown = GAMEPAD_FUNCTION(library, dravenholt_gamepad_shutdown);
    ASSERT_NE(find, nullptr);
    ASSERT_NE(get_error, nullptr);
    ASSERT_NE(shutdown, nullptr);

    // The test expects no gamepad at this point, so find returns NULL with an empty error.
    // shutdown then ends the subsystem start that find made.
    EXPECT_EQ(find(), nullptr);
    EXPECT_STREQ(get_error(), "");
    shutdown();

#if defined(GAMEPAD_HAVE_VIRTUAL_DEVICES)
    auto* close = GAMEPAD_FUNCTION(library, dravenholt_gamepad_close);
    auto* update = GAMEPAD_FUNCTION(library, dravenholt_gamepad_update);
    auto* get_button = GAMEPAD_FUNCTION(library, dravenholt_gamepad_get_button);
    auto* get_name = GAMEPAD_FUNCTION(library, dravenholt_gamepad_get_name);
    auto* get_active_instance_id = GAMEPAD_FUNCTION(library, dravenholt_gamepad_get_active_instance_id);
    ASSERT_TRUE(close && update && get_button && get_name && get_active_instance_id);

    // Button 2 is held before find, so the first update counts it as use and makes this pad
    // active.
    orbelin::testing::VirtualGamepad pad({.name = "Host pad"});
    pad.set_button(2, true);
    GamepadCollection* pads = find();
    ASSERT_NE(pads, nullptr);
    update(pads);
    EXPECT_EQ(get_active_instance_id(pads), pad.instance_id());
    EXPECT_EQ(get_button(pads, 2), 1);
    EXPECT_STREQ(get_name(pads), "Host pad");
    close(pads);
    shutdown();
#endif
}

}  // namespace
