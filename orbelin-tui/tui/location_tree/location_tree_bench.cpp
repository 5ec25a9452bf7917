// Building the location tree and its visible rows from the demo daemon's relay
// list, as every drawing of the picker and every action on it does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "management-interface/types/conversions/relay_list.hpp"
#include "orbelin-tui/tui/location_tree/location_tree.hpp"
#include "orbelin-tui/tui/location_tree/tree_rows.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "types/relay_rows.hpp"

namespace {

using namespace orbelin;

const std::vector<types::RelayRow>& demo_rows() {
  static const std::vector<types::RelayRow> rows = [] {
    auto converted = management::try_from_proto(testing::build_demo_relay_list());
    if (!converted) std::abort();
    return types::build_relay_rows(converted->countries);
  }();
  return rows;
}

// Arguments: 0 no filter, 1 a filter matching one country's name, 2 a filter
// that only hostnames match (every city it keeps is forced open).
const char* filter_of(std::int64_t which) {
  switch (which) {
    case 1:
      return "SWEDEN";
    case 2:
      return "wg-00";
    default:
      return "";
  }
}

void BM_BuildTree(benchmark::State& state) {
  const auto& rows = demo_rows();
  const std::string filter = filter_of(state.range(0));
  for (auto _ : state) {
    auto tree = tui::tree::build(rows, filter);
    benchmark::DoNotOptimize(tree);
  }
  state.counters["relays"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_BuildTree)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Tree and visible rows with every country and city opened: the largest list.
void BM_BuildTreeAndAllRows(benchmark::State& state) {
  const auto& rows = demo_rows();
  app::SelectLocationState side;
  side.filter = filter_of(state.range(0));
  for (const auto& row : rows) {
    side.expand_country(row.country_code);
    side.expand_city(row.country_code, row.city_code);
  }
  std::size_t shown = 0;
  for (auto _ : state) {
    const auto tree = tui::tree::build(rows, side.filter);
    const auto visible = tui::select_location::visible_rows(tree.countries(), side, !side.filter.empty());
    shown = visible.size();
    benchmark::DoNotOptimize(visible.data());
  }
  state.counters["rows"] = static_cast<double>(shown);
}
BENCHMARK(BM_BuildTreeAndAllRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
