// orbelin-tui: a terminal user interface for the Orbelin VPN daemon.
#include <cstdio>    // std::fwrite, stdout, stderr
#include <optional>  // std::optional
#include <string>    // std::string
#include <vector>    // std::vector

#include "orbelin-tui/app/entry/async_main.hpp"
#include "orbelin-tui/app/entry/cli.hpp"
#include "orbelin-tui/app/entry/error_report.hpp"
#include "orbelin/management/grpc_polling.hpp"
#include "platform/term/resize_signal.hpp"

namespace {

void write_all(std::FILE* stream, const std::string& text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  // First, before any thread exists, so that every thread inherits the mask and
  // resizes reach the run loop through its signal descriptor.
  orbelin::term::block_resize_signal();
  const std::vector<std::string> args(argv, argv + argc);
  const auto cli = orbelin::app::parse_cli(args);
  if (!cli) {
    write_all(stdout, cli.error().out);
    write_all(stderr, cli.error().err);
    return cli.error().status;
  }
  // Before any thread exists: the environment is the whole process's.
  orbelin::app::export_socket_path(*cli);
  const std::optional<std::string> replaced_polling = orbelin::management::choose_grpc_polling();

  // Printed only now, after the terminal was given back.
  if (const auto ran = orbelin::app::async_main(*cli, replaced_polling); !ran) {
    write_all(stderr, orbelin::app::format_error_report(ran.error()));
    return 1;
  }
  return 0;
}
