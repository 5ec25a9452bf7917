// Sanitizer defaults baked into test programs, so they hold however the
// program is started (ctest, a debugger, by hand).
extern "C" {
const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
const char* __lsan_default_options() { return "print_suppressions=0"; }
const char* __lsan_default_suppressions() {
  // Process-lifetime allocations of libraries we do not build ourselves go here.
  return "";
}
}
