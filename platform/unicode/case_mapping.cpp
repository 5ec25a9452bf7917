/*
 * Maps code points to upper or lower case, handling ASCII by arithmetic and every other code point
 * through sorted tables. An exact-match table of multi-code-point mappings is searched first, then
 * runs that carry a step and a signed delta; a code point found in neither maps to itself.
 * to_upper and to_lower decode text with for_each_code_point and append each mapping as UTF-8.
 */
#include "platform/unicode/case_mapping.hpp"

#include <algorithm>
#include <span>

#include "platform/unicode/unicode_tables.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::unicode {
namespace {

// Both spans must be sorted by code point (multi) or by first (runs) for the binary searches. A
// multi entry wins over any run that also covers the code point.
CaseMapping lookup(char32_t cp, std::span<const tables::CaseRun> runs,
                   std::span<const tables::CaseMulti> multi) noexcept {
  auto m =
      std::lower_bound(multi.begin(), multi.end(), cp,
                       [](const tables::CaseMulti& e, char32_t c) { return e.code_point < c; });
  if (m != multi.end() && m->code_point == cp) {
    CaseMapping result;
    result.length = m->length;
    std::copy_n(m->mapping, m->length, result.code_points.begin());
    return result;
  }
  // upper_bound on first yields the run after the last one starting at or below cp, so std::prev
  // gives the only candidate.
  auto r = std::upper_bound(runs.begin(), runs.end(), cp,
                            [](char32_t c, const tables::CaseRun& e) { return c < e.first; });
  if (r != runs.begin()) {
    const tables::CaseRun& run = *std::prev(r);
    // Only every step-th code point of a run maps. In a run from 0x100 with step 2, 0x102 maps and
    // 0x101 falls through to identity.
    if (cp <= run.last && (cp - run.first) % run.step == 0) {
      // The delta is added in 64 bits, so negative deltas move the code point down without
      // unsigned wraparound.
      return {{static_cast<char32_t>(static_cast<std::int64_t>(cp) + run.delta)}, 1};
    }
  }
  return {{cp}, 1};
}

template <typename Map>
std::string map_text(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  // The output can be longer than the input (ß becomes "SS"), so the reserve is only a starting
  // size.
  for_each_code_point(text, [&](char32_t cp) {
    const CaseMapping mapping = map(cp);
    for (char32_t mapped : mapping.view()) append_utf8(out, mapped);
  });
  return out;
}

}  // namespace

CaseMapping upper_mapping(char32_t cp) noexcept {
  // ASCII skips the tables: 'q' (0x71) minus 32 gives 0x51, 'Q', and other ASCII code points map
  // to themselves.
  if (cp < 0x80) return {{cp >= 'a' && cp <= 'z' ? cp - 32 : cp}, 1};
  return lookup(cp, tables::upper_runs, tables::upper_multi);
}

CaseMapping lower_mapping(char32_t cp) noexcept {
  if (cp < 0x80) return {{cp >= 'A' && cp <= 'Z' ? cp + 32 : cp}, 1};
  return lookup(cp, tables::lower_runs, tables::lower_multi);
}

void append_upper(std::string& out, char32_t cp) {
  const CaseMapping mapping = upper_mapping(cp);
  for (char32_t mapped : mapping.view()) append_utf8(out, mapped);
}

void append_lower(std::string& out, char32_t cp) {
  const CaseMapping mapping = lower_mapping(cp);
  for (char32_t mapped : mapping.view()) append_utf8(out, mapped);
}

std::string to_upper(std::string_view text) { return map_text(text, upper_mapping); }
std::string to_lower(std::string_view text) { return map_text(text, lower_mapping); }

}  // namespace orbelin::unicode
