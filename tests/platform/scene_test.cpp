// Scenes, lookups, templates and copies.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/headless.h"
#include "platform/temp_folder.h"

namespace {

using engine::GameObject;
using engine::HeadlessDevice;

struct Marker : engine::Cloneable<Marker, engine::Behaviour> {
  int value = 0;
  GameObject* target = nullptr;  // a reference into its own tree
  int awakeChildren = -1;
  const char* TypeName() const override { return "Marker"; }
  void OnCloned(const engine::CloneMap& map) override { target = map.Remap(target); }

 protected:
  void Awake() override { awakeChildren = gameObject()->childCount(); }
};

struct IShout {
  virtual ~IShout() = default;
  virtual int Volume() const = 0;
};
struct Shouter : engine::Behaviour, IShout {
  int Volume() const override { return 11; }
};

TEST(Scenes, AsyncLoadOverFramesSingleAndAdditiveWithKeptObjects) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto& scenes = h->scenes();
  scenes.RegisterBuilder("Menu", [](engine::Scene&) { GameObject::Create("MenuRoot"); });
  scenes.RegisterBuilder("Overlay", [](engine::Scene&) { GameObject::Create("OverlayRoot"); });
  scenes.RegisterBuilder("Game", [](engine::Scene&) { GameObject::Create("GameRoot"); });
  GameObject* kept = GameObject::Create("Controller");
  engine::DontDestroyOnLoad(kept);

  auto op = scenes.LoadSceneAsync("Menu");
  EXPECT_FALSE(op->isDone());
  h.StepFrame();
  EXPECT_FALSE(op->isDone());
  h.StepFrame();
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->succeeded());
  EXPECT_EQ(scenes.activeScene()->name(), "Menu");
  auto add = scenes.LoadSceneAsync("Overlay", engine::LoadSceneMode::Additive);
  h.StepFrames(2);
  ASSERT_TRUE(add->isDone());
  EXPECT_EQ(scenes.activeScene()->name(), "Menu") << "an additive load keeps the active scene";
  EXPECT_EQ(h->world().AllRootObjects().size(), 3u);

  scenes.LoadSceneAsync("Game");
  h.StepFrames(3);
  std::vector<std::string> names;
  for (GameObject* g : h->world().AllRootObjects()) names.push_back(g->name());
  EXPECT_EQ(names, (std::vector<std::string>{"GameRoot", "Controller"}));

  auto missing = scenes.LoadSceneAsync("Nowhere");
  h.StepFrames(2);
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->succeeded());
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Scene 'Nowhere' could not be loaded"));
}

TEST(Scenes, JsonLayoutBuildsTheTreeAndItsComponents) {
  testing_support::TempFolder folder;
  std::filesystem::create_directories(folder / "data/Scenes");
  std::ofstream(folder / "data/Scenes/Lobby.json") << R"({"objects": [
    {"name": "Canvas", "rect": {"size": [1080, 1920]}, "children": [
      {"name": "Panel", "active": false, "components": [{"type": "Marker", "value": 3}, {"type": "Unknown"}]}
    ]}]})";
  engine::DeviceOptions o;
  o.resourcesRoot = folder / "data";
  HeadlessDevice h(o);
  engine::DeviceScope scope(h.device());
  h->scenes().RegisterComponentType("Marker", [](GameObject& g, const nlohmann::json& e) {
    auto* m = g.AddComponent<Marker>();
    m->value = e.value("value", 0);
    return m;
  });
  ASSERT_TRUE(h->scenes().LoadScene("Lobby"));
  GameObject* canvas = h->world().Find("Canvas");
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->rectTransform().sizeDelta, engine::Vector2(1080, 1920));
  EXPECT_EQ(h->world().Find("Canvas/Panel"), nullptr) << "inactive objects are not found";
  GameObject* panel = canvas->Find("Panel");
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(panel->GetComponent<Marker>()->value, 3);
  EXPECT_EQ(canvas->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(canvas->GetComponentInChildren<Marker>(true)->value, 3);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "unknown component type 'Unknown'"));
}

TEST(Objects, LookupsByPathAndInterfaceAndSiblingOrder) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  GameObject* panel = GameObject::Create("Panel");
  GameObject* image = GameObject::Create("Image", panel);
  GameObject* figurine = GameObject::Create("Figurine", image);
  figurine->AddComponent<Shouter>();
  GameObject* other = GameObject::Create("Other", panel);
  EXPECT_EQ(h->world().Find("Panel/Image/Figurine"), figurine);
  EXPECT_EQ(panel->Find("Image/Figurine"), figurine);
  EXPECT_EQ(panel->Find("Image/Nope"), nullptr);
  EXPECT_EQ(h->world().Find("Figurine"), figurine);
  ASSERT_NE(panel->GetComponentInChildren<IShout>(), nullptr);
  EXPECT_EQ(panel->GetComponentInChildren<IShout>()->Volume(), 11);
  EXPECT_EQ(h->world().FindObjectOfType<Shouter>(), figurine->GetComponent<Shouter>());
  EXPECT_EQ(figurine->GetComponentInParent<Shouter>(), figurine->GetComponent<Shouter>());
  other->SetAsFirstSibling();
  EXPECT_EQ(panel->GetChild(0), other);
  EXPECT_EQ(image->GetSiblingIndex(), 1);
  figurine->SetParent(other);
  EXPECT_EQ(figurine->Path(), "Panel/Other/Figurine");
  panel->SetParent(figurine);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "SetParent refused"));
}

TEST(Objects, TemplatesAndCopiesGetNewIdsAwakeOnceWholeAndKeepInnerReferences) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  engine::Template card{"Card", [](GameObject& root) {
                          auto* m = root.AddComponent<Marker>();
                          GameObject* face = GameObject::Create("Face", &root);
                          m->target = face;
                          m->value = 5;
                        }};
  GameObject* a = engine::Instantiate(card);
  GameObject* b = engine::Instantiate(card);
  EXPECT_EQ(a->name(), "Card(Clone)");
  EXPECT_EQ(a->templateName(), "Card");
  EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
  EXPECT_EQ(a->GetComponent<Marker>()->awakeChildren, 1) << "Awake runs when the whole tree exists";

  GameObject* copy = engine::Instantiate(a);
  auto* m = copy->GetComponent<Marker>();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->value, 5);
  EXPECT_EQ(m->target, copy->Find("Face")) << "a reference into the copied tree points into the copy";
  EXPECT_EQ(m->awakeChildren, 1);
  EXPECT_NE(copy->GetInstanceID(), a->GetInstanceID());
}

}  // namespace
