// Driver texts on the terminal: characters pass, controls and broken UTF-8
// become '?'.
#include "printable.h"
#include "test_capture.h"

#include <gtest/gtest.h>

#include <cstdio>  // tmpfile
#include <string>

namespace {

// Runs the writer into a temporary file and returns whatever read_all gives back for it. A missing
// temporary file is a non-fatal failure, and the empty result then fails the comparison too.
std::string printable(const std::string& text) {
    std::FILE* out = std::tmpfile();
    if (out == nullptr) {
        ADD_FAILURE() << "no temporary file";
        return "";
    }
    gpu_probe_write_printable(out, text.c_str());
    return read_all(out);
}

TEST(WritePrintable, ReplacesControlsAndBrokenUtf8) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Broken input costs one '?' per byte not taken: the truncated \xe2\x84 fails on the missing
    // third byte and gives two; the overlong case gives five, one per byte, since c0 is never a
    // lead and e0 80 is below its lower bound.
    const Case cases[] = {
        {"plain", "llvmpipe (LLVM 15.0.6, 256 bits)", "llvmpipe (LLVM 15.0.6, 256 bits)"},
        {"format characters", "%s%n", "%s%n"},
        {"two, three and four bytes", "\xc3\xa9 \xe2\x84\xa2 \xf0\x9f\x8e\xae", "\xc3\xa9 \xe2\x84\xa2 \xf0\x9f\x8e\xae"},
        {"line feed and escape", "a\nb\x1b[2Jc", "a?b?[2Jc"},
        {"delete", "a\x7f", "a?"},
        {"C1 control in UTF-8", "a\xc2\x9b" "2J", "a?2J"},
        {"first character after C1", "\xc2\xa0", "\xc2\xa0"},
        {"lone continuation byte", "a\x9b" "b", "a?b"},
        {"truncated at the end", "a\xe2\x84", "a??"},
        {"overlong", "\xc0\x80\xe0\x80\x80", "?????"},
        {"surrogate", "\xed\xa0\x80", "???"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "????"},
    };
    for (const Case& c : cases) {
        // Names the case in any failure message.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printable(c.text), c.expected);
    }
}

}  // namespace
