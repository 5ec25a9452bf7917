// The program's frame over the pages whose lists can outgrow the terminal, and the server IP
// override modal: whatever does not fit is neither drawn nor reachable, the buttons that act
// on the whole page or modal stay, and the keys only ever focus what is drawn.
#include "orbelin-tui/app/entry/run_loop.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstddef>     // std::size_t
#include <cstdint>     // std::int32_t, std::uint16_t
#include <functional>  // std::function
#include <optional>    // std::optional
#include <string>      // std::string
#include <vector>      // std::vector

#include "management-interface/types/conversions/settings.hpp"
#include "orbelin-tui/app/focus/focus_navigation.hpp"
#include "orbelin-tui/app/frame/frame.hpp"
#include "orbelin-tui/tui/widgets/popup.hpp"
#include "platform/net/ip_addr.hpp"
#include "platform/tui/snapshot.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "types/utc_date_time.hpp"

namespace orbelin::tui {
namespace {

using app::ActionId;
using app::FocusGrid;
using app::FocusItem;
using app::FocusKind;
using app::NavigationKey;
using app::Page;
using toolkit::Buffer;
using toolkit::Rect;

struct Size {
  std::uint16_t columns;
  std::uint16_t rows;
};
// The smallest terminal the program draws for, a wide but low one, and the full frame box.
constexpr Size kSizes[] = {{46, 30}, {80, 30}, {50, 36}};

types::Settings demo_settings() {
  auto settings = management::try_from_proto(orbelin::testing::build_demo_settings());
  EXPECT_TRUE(settings.has_value());
  return settings ? std::move(*settings) : types::Settings{};
}

types::Device device(int n) {
  types::Device d;
  d.id = fmt::format("d-{}", n);
  d.name = fmt::format("device {}", n);
  d.created = types::utc_from_timestamp_seconds(1'767'655'800).value();
  return d;
}

// A page with a list far longer than any of the sizes shows, the ids of the buttons that act
// on the whole page, and the one of them below the list, where Down ends.
struct ListPage {
  const char* name;
  app::Tab tab;
  Page page;
  std::function<void(app::App&)> fill;
  std::vector<ActionId> page_buttons;
  std::optional<ActionId> below_list = std::nullopt;
};

const ListPage kListPages[] = {
    {"Split tunneling with 40 processes",
     app::kSettingsTab,
     Page::SplitTunneling,
     [](app::App& app) {
       app.settings = demo_settings();
       app.split_tunnel_pids.emplace();
       for (std::int32_t pid = 1000; pid < 1040; ++pid) app.split_tunnel_pids->push_back(pid);
     },
     {126},
     126},
    {"Custom DNS with 16 servers",
     app::kSettingsTab,
     Page::CustomDns,
     [](app::App& app) {
       app.settings = demo_settings();
       auto& servers = app.settings->tunnel_options.dns_options.custom_options.addresses;
       servers.clear();
       for (int i = 1; i <= 16; ++i) {
         servers.push_back(net::IpAddr::parse(fmt::format("10.0.0.{}", i)).value());
       }
     },
     {151},
     151},
    {"Server IP overrides with 8 overrides",
     app::kSettingsTab,
     Page::ServerIpOverrides,
     [](app::App& app) {
       app.settings = demo_settings();
       auto& overrides = app.settings->relay_overrides;
       while (overrides.size() < 8) overrides.push_back(overrides.front());
     },
     {160, 161},
     160},
    {"API access with 18 methods",
     app::kSettingsTab,
     Page::ApiAccess,
     [](app::App& app) {
       app.settings = demo_settings();
       auto& custom = app.settings->api_access_methods.custom;
       while (custom.size() < 15) custom.push_back(custom.front());
     },
     {}},
    {"Devices with 20 other devices",
     app::kAccountTab,
     Page::Devices,
     [](app::App& app) {
       app.account.device_state =
           types::DeviceState{types::DeviceState::LoggedIn{{"1234567812345678", device(0)}}};
       app.devices.emplace();
       for (int n = 0; n <= 20; ++n) app.devices->push_back(device(n));
     },
     {38}},
};

[[nodiscard]] bool holds(Rect outer, Rect inner) { return outer.intersection(inner) == inner; }

[[nodiscard]] bool is_frame_item(const FocusItem& item) {
  return item.kind == FocusKind::Quit || item.kind == FocusKind::TabHeader ||
         item.kind == FocusKind::Back;
}

// The program's pages, the one under test noting where the frame put it.
class ProgramFrame {
 public:
  ProgramFrame(app::App& app, Page page, Size size) : app_(app), size_(size) {
    register_program_pages(pages_);
    pages_.add(page, [this, drawer = pages_[page]](const PageBody& body) {
      page_area_ = body.area;
      drawer(body);
    });
  }

  // Draws as the run loop does: the focus is repaired against the new items and the frame
  // drawn again when that moved it.
  void draw(const ModalSlot& modal = {}) {
    for (int pass = 0; pass < 2; ++pass) {
      buffer_ = Buffer({0, 0, size_.columns, size_.rows});
      grid_ = FocusGrid{};
      draw_program_frame(app_, modal, dialog_, buffer_, grid_, &pages_);
      const std::optional<ActionId> before = app_.focus;
      app_.focus = app::repair_focus(grid_, app_.focus, app::tab(app_.current_page()));
      if (app_.focus == before) break;
    }
  }

  void press(NavigationKey key) {
    if (auto moved = app::navigate(grid_, app_.focus, key, app::tab(app_.current_page()))) {
      app_.focus = moved;
    }
    draw();
  }

  [[nodiscard]] const Buffer& buffer() const { return buffer_; }
  [[nodiscard]] const FocusGrid& grid() const { return grid_; }
  [[nodiscard]] Rect page_area() const { return page_area_; }
  [[nodiscard]] Rect area() const { return {0, 0, size_.columns, size_.rows}; }

 private:
  app::App& app_;
  Size size_;
  PageDrawers pages_;
  app::Dialog dialog_;
  Buffer buffer_;
  FocusGrid grid_;
  Rect page_area_;
};

// Every item has cells, the frame's own inside the frame box and the others inside `bounds`;
// every button drawn inside `bounds` ("[" opens one) is an item.
void expect_only_drawn_items(const ProgramFrame& frame, Rect bounds) {
  const Rect box = frame_box(frame.area());
  for (const FocusGrid::Row& row : frame.grid().rows()) {
    for (const FocusItem& item : row) {
      SCOPED_TRACE(fmt::format("item {} at {},{} {}x{}", item.id, item.area.x, item.area.y,
                               item.area.width, item.area.height));
      EXPECT_FALSE(item.area.is_empty());
      EXPECT_TRUE(holds(is_frame_item(item) ? box : bounds, item.area));
    }
  }
  for (std::uint16_t y = bounds.y; y < bounds.bottom(); ++y) {
    for (std::uint16_t x = bounds.x; x < bounds.right(); ++x) {
      if (frame.buffer().at(x, y).symbol() != "[") continue;
      const auto hit = frame.grid().hit_test(x, y);
      EXPECT_TRUE(hit && holds(bounds, hit->area))
          << "a button at " << x << "," << y
          << " nobody can reach: " << toolkit::row_text(frame.buffer(), y);
    }
  }
}

// The focused item is one the frame drew: it has cells and shows the focus colour.
void expect_focus_drawn(const ProgramFrame& frame, const app::App& app, std::string_view after) {
  SCOPED_TRACE(after);
  ASSERT_TRUE(app.focus.has_value());
  const auto at = frame.grid().locate(*app.focus);
  ASSERT_TRUE(at.has_value()) << *app.focus;
  const FocusItem& item = frame.grid().rows()[at->row][at->position];
  ASSERT_FALSE(item.area.is_empty()) << item.id;
  EXPECT_EQ(frame.buffer().at(item.area.x, item.area.y).fg, toolkit::Color::yellow)
      << item.id << ": " << toolkit::row_text(frame.buffer(), item.area.y);
}

TEST(ProgramFrame, LongListsShowOnlyWhatActsAndKeepThePageButtons) {
  struct Run {
    NavigationKey key;
    int times;
    const char* name;
  };
  const Run keys[] = {
      {NavigationKey::End, 1, "End"},
      {NavigationKey::Up, 60, "Up"},
      {NavigationKey::Down, 60, "Down"},
      {NavigationKey::TabKey, 5, "Tab"},
      {NavigationKey::BackTabKey, 5, "BackTab"},
      {NavigationKey::Home, 1, "Home"},
      {NavigationKey::PageDown, 4, "PageDown"},
      {NavigationKey::PageUp, 4, "PageUp"},
  };
  for (const ListPage& list : kListPages) {
    for (const Size size : kSizes) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", list.name, size.columns, size.rows));
      app::App app;
      app.switch_tab(list.tab);
      app.push_page(list.page);
      list.fill(app);
      ProgramFrame frame(app, list.page, size);
      frame.draw();
      expect_only_drawn_items(frame, frame.page_area());
      for (const ActionId id : list.page_buttons) EXPECT_TRUE(frame.grid().contains(id)) << id;

      for (const Run& run : keys) {
        for (int i = 0; i < run.times; ++i) {
          frame.press(run.key);
          expect_focus_drawn(frame, app, fmt::format("{} #{}", run.name, i + 1));
        }
        if (run.key == NavigationKey::Down && list.below_list) {
          // Down as far as it goes ends on the page's buttons, below every list row.
          EXPECT_EQ(app.focus, list.below_list);
        }
      }
    }
  }
}

// No page outgrows the smallest terminal with the demo daemon's data: each keeps its items
// and buttons inside its own area.
TEST(ProgramFrame, EveryPageKeepsToItsAreaOnTheSmallestTerminal) {
  for (int n = 0; n < app::kPageCount; ++n) {
    const auto page = static_cast<Page>(n);
    SCOPED_TRACE(app::title(page));
    app::App app;
    app.switch_tab(app::tab(page));
    if (app::root_page_of(app::tab(page)) != page) app.push_page(page);
    app.settings = demo_settings();
    kListPages[4].fill(app);
    app.devices->resize(3);
    app.split_tunnel_pids = std::vector<std::int32_t>{4242, 5150, 31337};
    ProgramFrame frame(app, page, kSizes[0]);
    frame.draw();
    expect_only_drawn_items(frame, frame.page_area());
  }
}

// The modal's own keys cycle through its fields and both buttons whatever was drawn, so every
// one of them is drawn inside the popup at every size.
TEST(ProgramFrame, ModalsDrawEveryFieldAndBothButtons) {
  struct Case {
    const char* name;
    std::uint16_t percent;
    std::function<Modal(int focus)> modal;
    int focus_count;
    std::vector<ActionId> items;
  };
  const Case cases[] = {
      {"Set server IP override",
       50,
       [](int focus) {
         return Modal{
             RelayOverrideModal{"se-got-wg-001", "", "", static_cast<RelayOverrideFocus>(focus)}};
       },
       5,
       {248, 249, 250, 243, 244}},
      {"Custom DNS server",
       30,
       [](int focus) {
         return Modal{Modal::CustomDns{std::nullopt, "1.1.1.1", static_cast<DialogFocus>(focus)}};
       },
       3,
       {246, 243, 244}},
  };
  for (const Case& c : cases) {
    for (const Size size : kSizes) {
      app::App app;
      app.switch_tab(app::kSettingsTab);
      app.push_page(Page::ServerIpOverrides);
      kListPages[2].fill(app);
      ProgramFrame frame(app, Page::ServerIpOverrides, size);
      const Rect popup = centered_rect(c.percent, frame.area());
      for (int focus = 0; focus < c.focus_count; ++focus) {
        SCOPED_TRACE(fmt::format("{} at {}x{}, focus {}", c.name, size.columns, size.rows, focus));
        frame.draw(Modal(c.modal(focus)));
        expect_only_drawn_items(frame, popup);
        for (const ActionId id : c.items) EXPECT_TRUE(frame.grid().contains(id)) << id;
        // The modal's focus is its own: the item it names is the one drawn yellow.
        const ActionId focused = c.items[static_cast<std::size_t>(focus)];
        const auto at = frame.grid().locate(focused);
        ASSERT_TRUE(at.has_value());
        const Rect area = frame.grid().rows()[at->row][at->position].area;
        EXPECT_EQ(frame.buffer().at(area.x, area.y).fg, toolkit::Color::yellow) << focused;
      }
    }
  }
}

}  // namespace
}  // namespace orbelin::tui
