/*
 * Feeds key sequences, written as text, into a fresh filter and compares a string of S or dot per
 * key, so each case shows exactly which keys would be dropped.
 */
#include "orbelin-tui/app/input/mouse_report_filter.hpp"

#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

namespace orbelin::app {
namespace {

using term::KeyCode;
using term::KeyEvent;

/// Keys from text: '\x1b' is Esc, everything else a character.
std::vector<KeyEvent> keys(std::string_view text) {
  std::vector<KeyEvent> out;
  for (const char c : text) {
    out.push_back(c == '\x1b' ? term::key(KeyCode::Esc) : term::char_key(static_cast<char32_t>(c)));
  }
  return out;
}

/// 'S' for each swallowed key, '.' for each passed on.
std::string run(MouseReportFilter& filter, std::string_view text) {
  std::string out;
  for (const KeyEvent& key : keys(text)) out += filter.swallow(key) ? 'S' : '.';
  return out;
}

TEST(MouseReportFilter, SwallowsWhatFollowsTheEscOfAnSgrReport) {
  struct Case {
    const char* name;
    std::string_view keys;
    std::string_view expected;
  };
  // In the runaway case the [, the < and sixteen digits are swallowed. The count reaches 16 on the
  // last digit, the filter returns to idle, and both q keys pass.
  const std::vector<Case> cases = {
      {"press report", "\x1b[<65;10;5M", ".SSSSSSSSSS"},
      {"release report", "\x1b[<0;1;1m", ".SSSSSSSS"},
      {"two reports in a row", "\x1b[<0;1;1M\x1b[<0;1;1m", ".SSSSSSSS.SSSSSSSS"},
      {"plain keys", "q1[<M", "....."},
      {"Esc then a letter", "\x1bq[<", "...."},
      {"Esc Esc [ <", "\x1b\x1b[<0M", "..SSSS"},
      {"Esc [ then other", "\x1b[x<", ".S.."},
      {"Esc [ Esc [ <", "\x1b[\x1b[<M", ".S.SSS"},
      // After 16 parameters the filter gives up: the 17th key acts again.
      {"runaway parameters", "\x1b[<1234567890123456qq", ".SSSSSSSSSSSSSSSSSS.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseReportFilter filter;
    EXPECT_EQ(run(filter, c.keys), c.expected);
  }
}

TEST(MouseReportFilter, ModifiedCharactersCountAsTheirCharacter) {
  // Only code and character are compared, so Alt+[ still advances the filter. Enter, which is not
  // <, resets it to idle and passes.
  MouseReportFilter filter;
  EXPECT_FALSE(filter.swallow(term::key(KeyCode::Esc)));
  EXPECT_TRUE(filter.swallow(term::char_key(U'[', term::kAlt)));
  EXPECT_EQ(filter.state(), 2);
  EXPECT_FALSE(filter.swallow(term::key(KeyCode::Enter)));
  EXPECT_EQ(filter.state(), 0);
}

}  // namespace
}  // namespace orbelin::app
