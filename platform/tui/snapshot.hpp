// Headless snapshots of cell buffers for drawing tests: build a buffer from rows of text,
// compare two buffers, and on a mismatch show both grids and their style runs.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "platform/tui/buffer.hpp"

namespace orbelin::toolkit {

// A buffer at (0, 0) with one row per text, as wide as the widest row; shorter rows are
// padded with blanks. All cells have the default style; tests set styles afterwards.
[[nodiscard]] Buffer buffer_from_rows(std::initializer_list<std::string_view> rows);
[[nodiscard]] Buffer buffer_from_rows(std::span<const std::string> rows);

// The symbols of row `y` of `buffer`, blanks included; covered cells are left out.
[[nodiscard]] std::string row_text(const Buffer& buffer, std::uint16_t y);
// The rows of `buffer` as text, one per line between quotes; covered cells are left out,
// so wide symbols read as they look.
[[nodiscard]] std::string rows_text(const Buffer& buffer);
// The runs of cells with a style other than the default, one per line:
// "y=1 x=2..5 fg=3 bg=default ul=default +bold+underlined" (x range inclusive).
[[nodiscard]] std::string style_runs(const Buffer& buffer);

// Success when equal; otherwise a message with both grids and both style runs.
[[nodiscard]] ::testing::AssertionResult buffers_equal(const Buffer& actual,
                                                       const Buffer& expected);

// Compares the rows and style runs of `buffer` with the file at `path`. With
// ORBELIN_UPDATE_SNAPSHOTS set in the environment the file is rewritten instead.
[[nodiscard]] ::testing::AssertionResult matches_snapshot_file(const Buffer& buffer, const std::string& path);

// Lets GoogleTest print a buffer (area, rows and style runs).
void PrintTo(const Buffer& buffer, std::ostream* os);

}  // namespace orbelin::toolkit
