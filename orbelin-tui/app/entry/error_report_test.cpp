/*
 * Checks format_error_report's layout one case at a time, and that caused_by turns a call error
 * into the list of cause texts.
 */
#include "orbelin-tui/app/entry/error_report.hpp"

#include <gtest/gtest.h>

#include <cerrno>  // ENOENT
#include <string>  // std::string

#include "orbelin-tui/integration/rpc.hpp"

namespace orbelin::app {
namespace {

TEST(ErrorReportTest, CausesAreListedPlainOrNumbered) {
  struct Case {
    const char* label;
    ProgramError error;
    std::string report;
  };
  // The last case has eleven causes, so the two-digit number 10 shows the five-column right
  // alignment still lining up with the one-digit numbers above it.
  const Case cases[] = {
      {"no cause", {"boom", {}}, "Error: boom\n"},
      {"one cause", {"boom", {"because"}}, "Error: boom\n\nCaused by:\n    because\n"},
      {"one cause over two lines", {"boom", {"first\nsecond"}}, "Error: boom\n\nCaused by:\n    first\n    second\n"},
      {"two causes", {"boom", {"a", "b"}}, "Error: boom\n\nCaused by:\n    0: a\n    1: b\n"},
      {"a multi-line cause among several",
       {"boom", {"a\na2\na3", "b"}},
       "Error: boom\n\nCaused by:\n    0: a\n       a2\n       a3\n    1: b\n"},
      {"numbers right-aligned in five columns",
       {"m", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}},
       "Error: m\n\nCaused by:\n    0: 0\n    1: 1\n    2: 2\n    3: 3\n    4: 4\n    5: 5\n    6: 6\n    7: 7\n"
       "    8: 8\n    9: 9\n   10: ten\n"},
  };
  for (const Case& c : cases) {
    // Labels any failing expectation with the case's name, since every case runs through the same
    // EXPECT_EQ.
    SCOPED_TRACE(c.label);
    EXPECT_EQ(format_error_report(c.error), c.report);
  }
}

TEST(ErrorReportTest, ACallErrorCauseEndsTheChain) {
  const integration::CallError error(management::ManagementError::grpc_transport_error(
      management::TransportError::from_io(management::IoError::from_errno(ENOENT))));
  // The call error wraps a transport error, which wraps an ENOENT I/O error.
  const ProgramError report = ProgramError::caused_by("Cannot connect", error);
  EXPECT_EQ(report.message, "Cannot connect");
  // The expected list has one entry, so the inner transport and I/O errors add no causes of their
  // own.
  EXPECT_EQ(report.causes, (std::vector<std::string>{"daemon RPC error: Management RPC server or client error"}));
}

}  // namespace
}  // namespace orbelin::app
