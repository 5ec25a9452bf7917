# Turns a binary file into a C++ source defining orbelin::globe::embedded_world().
#   cmake -DINPUT=world.bin.zst -DOUTPUT=embedded_world.cpp -P embed.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
if(hex_length EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line keeps the generated file readable in a diff or an editor.
string(REPEAT "0x..," 16 line_pattern)  # CMake regexes have no {n}
string(REGEX REPLACE "(${line_pattern})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.
#include \"platform/globe/model.hpp\"

namespace orbelin::globe {
namespace {
constexpr std::uint8_t world[] = {
${bytes}
};
}  // namespace

std::span<const std::uint8_t> embedded_world() noexcept { return world; }

}  // namespace orbelin::globe
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
