#include "orbelin/management/grpc_polling.hpp"

#include <cstdlib>  // ::setenv

namespace orbelin::management {

void choose_grpc_polling() noexcept { ::setenv(kGrpcPollStrategyVariable, "poll", 0); }

}  // namespace orbelin::management
