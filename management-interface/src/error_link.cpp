/*
 * Flattens an error and its causes into their display texts, outermost first, following cause()
 * until it returns null.
 */
#include "orbelin/management/error_link.hpp"

namespace orbelin::management {

std::vector<std::string> error_chain(const ErrorLink& error) {
  std::vector<std::string> texts;
  for (const ErrorLink* link = &error; link != nullptr; link = link->cause()) {
    texts.push_back(link->display());
  }
  return texts;
}

}  // namespace orbelin::management
