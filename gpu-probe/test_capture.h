// What a run of the probe left behind, for the tests.
#ifndef GPU_PROBE_TEST_CAPTURE_H
#define GPU_PROBE_TEST_CAPTURE_H

#include <cstdio>  // FILE, rewind, fread, fclose
#include <string>

struct RunResult {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string out, err;
};

// Everything written to file, which it closes.
inline std::string read_all(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    std::fclose(file);
    return text;
}

#endif
