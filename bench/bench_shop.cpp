// One frame of the shop page at 1080 x 1920 with every list full (featured packs, figure packs,
// the day's logos and ticket packs): layout, a hit test and the software renderer in the frame;
// and the same frame on a renderer that draws nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "backend/play_fab_error_handler.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "menus/shop/shop_panel.h"
#include "menus/shop_manager.h"
#include "platform/engine/headless.h"
#include "platform/engine/paths.h"
#include "platform/render/renderer.h"
#include "platform/services/purchase_store.h"
#include "platform/ui/ui.h"

namespace {

using nlohmann::json;
namespace svc = engine::services;

// Answers size and text queries from the wrapped renderer and ignores the drawing calls, so the
// page lays out for the same 1080 x 1920 with the same text pictures and a frame loses only the
// drawing work.
class NullRenderer : public engine::Renderer {
 public:
  explicit NullRenderer(engine::Renderer& texts) : texts_(texts) {}
  int width() const override { return texts_.width(); }
  int height() const override { return texts_.height(); }
  void BeginFrame(engine::Color) override {}
  void EndFrame() override {}
  void SetClip(const std::optional<engine::PixelRect>&) override {}
  void DrawTriangles(const engine::Texture*, const engine::Vertex*, int, const int*, int) override {}
  void DrawImage(const engine::Texture*, const engine::Rect&, const engine::Rect&, float, const engine::Color&) override {}
  const engine::Texture* TextImage(engine::Font& font, int pixelSize, engine::FontStyle style, const std::string& utf8) override {
    return texts_.TextImage(font, pixelSize, style, utf8);
  }

 private:
  // Held by reference, so the wrapped renderer must outlive this object; ShopScreen ensures it by
  // declaring its software renderer first.
  engine::Renderer& texts_;
};

// Member order matters. The device is built before the scope that makes it current, and
// destruction runs in reverse, so the renderers go while the device is still there.
struct ShopScreen {
  engine::HeadlessDevice h;
  engine::DeviceScope scope;
  engine::SoftwareRenderer renderer{1080, 1920};
  NullRenderer nothing{renderer};
  ShopPanel* page = nullptr;

  // The services, the owner and the canvas are put in place before the panel is built, and Fill
  // runs before BuildShop so that the lists are made from full data.
  ShopScreen() : h(Options()), scope(h.device()) {
    engine::UiSystem::Current().SetRenderer(&renderer);
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<MirellFramework::ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    auto store = std::make_shared<svc::ScriptablePurchaseStore>();
    h->Set<svc::PurchaseStore>(store);
    GameConfiguration::GetFigures();
    auto owner = std::make_shared<User>(std::nullopt, "noname");
    owner->isOwner = true;
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
    engine::Image* back = engine::ui::CreateImage("ShopPanel", canvas->gameObject(), engine::Color::FromRGBA8(22, 38, 66));
    back->gameObject()->rectTransform().Stretch();
    page = back->gameObject()->AddComponent<ShopPanel>();
    page->BuildLayout();
    h.StepFrame();
    Fill();
    page->SetList(page->BuildShop());
    // Steps one frame with the full lists here, so the first layout of the rows stays outside the
    // timed loop.
    h.StepFrame();
  }
  // Four featured packs, twelve figure packs of every family, six logos and four ticket packs.
  static void Fill() {
    // Items made by add go into both lists under one id: the catalogue entry carries class and
    // name, the sold entry carries the prices.
    std::vector<json> catalog, sold;
    auto add = [&](const std::string& id, const std::string& cls, const std::string& name, json prices, json extra) {
      json item{{"ItemId", id}, {"ItemClass", cls}, {"DisplayName", name}};
      // Keys in extra overwrite equal keys of the item; an empty object leaves it as it is.
      item.update(extra);
      catalog.push_back(item);
      sold.push_back({{"ItemId", id}, {"VirtualCurrencyPrices", prices}});
    };
    // Read by index in the loop below, so the number of names must not fall under its bound of 12.
    const char* families[] = {"PREMIUM", "X3PREMIUM", "REGULAR", "PREMIUM_S5", "REGULAR_S5", "PREMIUM_S3",
                              "X3PREMIUM_S3", "REGULAR_S6", "PREMIUM_D1", "REGULAR_D1", "TEAM", "REGULAR_S7"};
    // Ids run from 901 to 912 and prices from 100 to 650 in steps of 50. Index 10 is the TEAM
    // entry, the one that gets a name of its own.
    for (int i = 0; i < 12; ++i)
      add(std::to_string(901 + i), families[i], i == 10 ? "Harbour Gulls" : "Premium pack", {{"tc", 100 + 50 * i}}, json::object());
    for (int i = 0; i < 4; ++i)
      add(std::to_string(3000 + i), "FEATURED", "Legends pack", {{"tc", 800}}, {{"CustomData", R"({"en":"A","fr":"B"})"}});
    // Gives ids 20001 to 20004, named 100 to 400, at 99, 399, 699 and 999. The price is repeated
    // in the catalogue entry through extra.
    for (int i = 0; i < 4; ++i)
      add(std::to_string(20001 + i), "TICKETS", std::to_string(100 * (i + 1)), {{"RM", 99 + 300 * i}},
          {{"VirtualCurrencyPrices", {{"RM", 99 + 300 * i}}}});
    std::vector<std::string> logos;
    // Ids are odd numbers from 10003 to 10013, also collected for the day's bundle below.
    for (int i = 0; i < 6; ++i) {
      const std::string id = std::to_string(10003 + 2 * i);
      add(id, "TeamLogo", "Logo", {{"tc", 120}}, json::object());
      logos.push_back(id);
    }
    // The bundle's id follows the DayIndex of the moment of filling, so the logos belong to the
    // day of the run and not to a fixed date.
    const std::string day = std::to_string(ShopPanel::DayIndex());
    catalog.push_back({{"ItemId", "day" + day}, {"ItemClass", "DAY"}, {"Bundle", {{"BundledItems", logos}}}});
    PlayFabDataStore& data = PlayFabDataStore::Instance();
    data.Catalog = catalog;
    data.Store = sold;
  }
  // Static because it supplies the argument for the first member, before the rest of the object
  // exists.
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.facts.screenWidth = 1080;
    o.facts.screenHeight = 1920;
    o.resourcesRoot = engine::FindResourcesFolder();
    return o;
  }
};

// range(0): 1 to draw with the software renderer, 0 with the null one.
void BM_ShopPageFrame(benchmark::State& state) {
  ShopScreen s;
  auto& uis = engine::UiSystem::Current();
  // The cast gives both branches the common base type; the two renderer classes do not convert to
  // each other.
  engine::Renderer& renderer = state.range(0) ? static_cast<engine::Renderer&>(s.renderer) : s.nothing;
  // Replaces the renderer set by the constructor, so the setup frames use the software renderer in
  // both variants.
  uis.SetRenderer(&renderer);
  int rows = 0;
  for (auto* list : {s.page->_featuredPacks.Get(), s.page->_figurePacks.Get(), s.page->_todaySpecial.Get(),
                     s.page->_ticketpacks.Get()})
    rows += list->Count();
  float y = 0;
  for (auto _ : state) {
    // A pointer that moves every frame: hover hit tests in the input phase.
    y = y > 1800 ? 0 : y + 11;
    // Queued before the step so that this frame handles it. With y going 11, 22 and so on to 1804
    // and then back to 0, the pointer stays between 60 and 1864, inside the 1920 high screen.
    uis.input().QueueMouseMove({540, y + 60});
    s.h.StepFrame();
    // A further hit test at a fixed point, timed with the frame; its result is consumed so that
    // the compiler cannot drop it.
    benchmark::DoNotOptimize(uis.events().RaycastAll({540, 900}).size());
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_ShopPageFrame)->ArgNames({"drawn"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
