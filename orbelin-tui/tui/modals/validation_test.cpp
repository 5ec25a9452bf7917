// What each modal accepts, with the text of the first check a rejected input fails.
#include "orbelin-tui/tui/modals/validation.hpp"

#include <gtest/gtest.h>

#include <optional>  // std::optional
#include <string>    // std::string

namespace orbelin::tui::modals {
namespace {

// The accepted value as text, or the rejection, for one table per check.
template <class T, class Show>
std::string outcome(const std::expected<T, Rejection>& checked, Show show) {
  // Accepted values get an "ok " prefix, so no rejection text can be mistaken for a success.
  return checked ? "ok " + show(*checked) : checked.error();
}

// These two texts are shared by several account-number cases below.
const std::string kNotADigit = "Account number must contain only digits";
const std::string kNot16 = "Account number must be exactly 16 digits";

TEST(CheckAccountNumber, Table) {
  // Blank includes Unicode white space such as the ideographic space, which the trim removes. Too
  // few or too many digits give the length message; any character that is not an ASCII digit gives
  // the digit message.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Account number cannot be empty"},
      {"   ", "Account number cannot be empty"},
      {"\u3000\t", "Account number cannot be empty"},
      {"123456789012345", kNot16},
      {"1234567890123456", "ok 1234567890123456"},
      {" 1234567890123456\u00A0", "ok 1234567890123456"},
      {"12345678901234567", kNot16},
      {"1234 5678", kNotADigit},
      {"12345678901234a6", kNotADigit},
      {"\u0661\u0662", kNotADigit},  // other scripts' digits are not digits here
  };
  for (const auto& [input, expected] : cases) {
    // Names the input in any failure, since the loop would otherwise report only the EXPECT line.
    SCOPED_TRACE(input);
    EXPECT_EQ(outcome(check_account_number(input), [](const std::string& s) { return s; }), expected);
  }
}

TEST(CheckPort, Table) {
  const std::string kRange = "Port must be a number between 1 and 65535";
  const std::string kReserved = "Port 0 is reserved; use 1..65535";
  // "No port" is shown as "any", so it can be told apart from a number.
  const auto show = [](const std::optional<std::uint16_t>& port) {
    return port ? std::to_string(*port) : std::string("any");
  };
  // The cases cover blank input, the bounds 1 and 65535, leading zeros, a single '+', overflow
  // past 64 bits, zero in several spellings, and malformed signs or characters.
  const std::pair<std::string, std::string> cases[] = {
      {"", "ok any"},           {"  ", "ok any"},           {"1", "ok 1"},
      {"65535", "ok 65535"},    {"0443", "ok 443"},         {"+80", "ok 80"},
      {" 51820 ", "ok 51820"},  {"65536", kRange},          {"99999999999999999999999", kRange},
      {"0", kReserved},         {"000", kReserved},         {"+0", kReserved},
      {"+", kRange},            {"-1", kRange},             {"-", kRange},
      {"8 0", kRange},          {"80a", kRange},            {"++80", kRange},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(outcome(check_port(input), show), expected);
  }
}

TEST(CheckVoucherCode, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "Voucher code cannot be empty"},
      {" \t ", "Voucher code cannot be empty"},
      {" 1234 ", "ok 1234"},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(outcome(check_voucher_code(input), [](const std::string& s) { return s; }), expected);
  }
}

TEST(CheckDnsServer, Table) {
  // The lower-case output for "2001:DB8::1" shows that the address is re-rendered by to_string,
  // not echoed.
  const auto show = [](const net::IpAddr& address) { return address.to_string(); };
  const std::pair<std::string, std::string> cases[] = {
      {"1.1.1.1", "ok 1.1.1.1"},
      {" 9.9.9.9 ", "ok 9.9.9.9"},
      {"2001:DB8::1", "ok 2001:db8::1"},
      {"::", "ok ::"},
      {"[2001:db8::1]", "'[2001:db8::1]' is not a valid IPv4 or IPv6 address"},  // brackets are named
      {"1.2.3", "'1.2.3' is not a valid IPv4 or IPv6 address"},
      {"256.1.1.1", "'256.1.1.1' is not a valid IPv4 or IPv6 address"},
      {"  ", "'' is not a valid IPv4 or IPv6 address"},
      {" 1.2.3 ", "'1.2.3' is not a valid IPv4 or IPv6 address"},  // the trimmed text
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(outcome(check_dns_server(input), show), expected);
  }
}

TEST(CheckPid, Table) {
  const std::string kNumeric = "PID must be a numeric integer";
  const std::string kPositive = "PID must be a positive integer";
  const auto show = [](std::int32_t pid) { return std::to_string(pid); };
  // The cases cover untrimmed spaces, a single sign only, both 32-bit limits, and the most
  // negative value, which passes the numeric bound but is not positive.
  const std::pair<std::string, std::string> cases[] = {
      {"1", "ok 1"},
      {"+42", "ok 42"},
      {"0042", "ok 42"},
      {"2147483647", "ok 2147483647"},
      {"", kNumeric},
      {"+", kNumeric},
      {"-", kNumeric},
      {" 42", kNumeric},  // not trimmed
      {"42 ", kNumeric},
      {"4x", kNumeric},
      {"2147483648", kNumeric},
      {"-2147483649", kNumeric},
      {"+-1", kNumeric},
      {"0", kPositive},
      {"-0", kPositive},
      {"-1", kPositive},
      {"-2147483648", kPositive},  // the signed range holds it
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(outcome(check_pid(input), show), expected);
  }
}

TEST(CheckRelayOverride, Table) {
  // "-" marks an address left unset.
  const auto show = [](const types::RelayOverride& o) {
    return o.hostname + " v4=" + (o.ipv4_addr_in ? o.ipv4_addr_in->to_string() : "-") +
           " v6=" + (o.ipv6_addr_in ? o.ipv6_addr_in->to_string() : "-");
  };
  const std::string kNeedsOne =
      "Provide at least one of IPv4 or IPv6. To remove an existing override, use [Remove] on its row.";
  struct Case {
    RelayOverrideModal form;
    std::string expected;
  };
  // Each form is hostname, IPv4 text, IPv6 text. The cases show that the hostname is checked
  // first, blank addresses count as missing, each field rejects the other family's address, and
  // all fields are trimmed.
  const Case cases[] = {
      {{"", "1.2.3.4", ""}, "Hostname is required"},
      {{"  ", "1.2.3.3", "bad"}, "Hostname is required"},
      {{"se-got-wg-001", "", ""}, kNeedsOne},
      {{"se-got-wg-001", " ", " "}, kNeedsOne},
      {{"se-got-wg-001", "1.2.3", "::1"}, "`1.2.3` is not a valid IPv4 address"},  // IPv4 checked first
      {{"se-got-wg-001", "1.2.3.4", "::g"}, "`::g` is not a valid IPv6 address"},
      {{"se-got-wg-001", "::1", ""}, "`::1` is not a valid IPv4 address"},
      {{"se-got-wg-001", "", "1.2.3.4"}, "`1.2.3.4` is not a valid IPv6 address"},
      {{" se-got-wg-001 ", " 10.0.0.1 ", ""}, "ok se-got-wg-001 v4=10.0.0.1 v6=-"},
      {{"se-got-wg-001", "", "2001:DB8::5"}, "ok se-got-wg-001 v4=- v6=2001:db8::5"},
      {{"h", "10.0.0.1", "::1"}, "ok h v4=10.0.0.1 v6=::1"},
  };
  for (const Case& c : cases) {
    // The expected text labels the case, since the form itself is not printed.
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(outcome(check_relay_override(c.form), show), c.expected);
  }
}

}  // namespace
}  // namespace orbelin::tui::modals
