// The committed tables are what the generator makes from the installed Unicode data.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/unicode/properties.hpp"

// posix_spawn takes the environment as an argument, so the child is given this process's environ.
extern char** environ;

namespace orbelin::unicode {
namespace {

// Binary mode keeps the bytes unchanged, so the comparison below is byte for byte.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the generator script into a new temporary directory and requires its output to equal the
// committed unicode_tables.cpp. The test is skipped when the interpreter path is empty or the
// system's UnicodeData.txt is absent.
TEST(UnicodeTables, RegeneratingGivesTheCommittedFile) {
  const std::string python = ORBELIN_PYTHON3;
  const std::filesystem::path source = ORBELIN_SOURCE_DIR;
  if (python.empty() || !std::filesystem::exists("/usr/share/unicode/UnicodeData.txt")) {
    GTEST_SKIP() << "python3 or the unicode-data package is missing";
  }
  // mkdtemp rewrites the trailing XXXXXX in place, so the array must be writable; afterwards it
  // holds the directory's path.
  char dir_template[] = "/tmp/orbelin_unicode_XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::filesystem::path dir = dir_template;
  const std::string script = (source / "tools" / "gen_unicode_tables.py").string();
  const std::string out = (dir / "unicode_tables.cpp").string();
  const char* argv[] = {python.c_str(), script.c_str(), "--out", out.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, python.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ),
            0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The output is read and the directory removed before the exit status is asserted, so a
  // generator that exits with an error still leaves no directory behind.
  const std::string generated = read_file(out);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(generated, read_file(source / "platform" / "unicode" / "unicode_tables.cpp"));
}

TEST(UnicodeTables, VersionIsRecorded) { EXPECT_EQ(unicode_version(), "15.0.0"); }

}  // namespace
}  // namespace orbelin::unicode
