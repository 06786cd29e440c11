/*
 * Ties input, tweens, layout and drawing to a device's frame phases. The constructor installs
 * three hooks: input is delivered to the event system, tweens advance before layout so that their
 * changes are placed in the same frame, and the render hook draws the sorted canvases. Canvases
 * and cameras are held as weak entries in registration lists, which are purged of stale ones on
 * each change. Layout keeps a record for each root canvas and skips those whose stamps and
 * recorded inputs still hold.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/engine/resources.h"
#include "platform/ui/animation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_walk.h"

namespace engine {

UiSystem::UiSystem(Device& device)
    : device_(device),
      input_(std::make_unique<Input>()),
      events_(std::make_unique<EventSystem>()),
      tweens_(std::make_unique<TweenManager>()),
      alive_(std::make_shared<bool>(true)) {
  events_->pixelDragThreshold = EventSystem::DragThresholdForDpi(device.facts().dpi);
  InstallLoaders();
  RegisterUiLayoutTypes(device.scenes());
  // The hooks capture this and stay with the device, so each first checks that the module still
  // lives before touching a member.
  std::weak_ptr<bool> alive = alive_;
  device.AddFrameHook(FramePhase::Input, [this, alive] {
    if (alive.expired()) return;
    input_->BeginFrame(events_.get());
    events_->Tick(*input_);
  });
  device.AddFrameHook(FramePhase::Layout, [this, alive] {
    if (alive.expired()) return;
    // Passes both clocks; each tween picks game or real time for itself.
    tweens_->Advance(device_.time().deltaTime(), device_.time().unscaledDeltaTime());
    RunLayout();
  });
  device.AddFrameHook(FramePhase::Render, [this, alive] {
    if (alive.expired()) return;
    if (renderer_) Render(*renderer_);
  });
}

// What the layout phase saw at its last pass over a root canvas.
struct UiSystem::RootLayout {
  bool valid = false;
  // Only compared with the current root, never followed, so it may outlive the object it names.
  const GameObject* top = nullptr;
  uint64_t layoutStamp = 0, rectStamp = 0;
  Rect rootRect;
  LayoutPassRecord record;
};

// Defined here because the header only forward-declares the types held by the unique pointers, and
// deleting them needs the full types.
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Device& device) {
  if (auto* u = device.Find<UiSystem>()) return *u;
  // Makes the device current while the module is being constructed.
  DeviceScope scope(device);
  return device.Set(std::make_shared<UiSystem>(device));
}

void UiSystem::InstallLoaders() {
  Resources& res = device_.resources();
  res.RegisterLoader<Texture>({".png", ".svg"}, [](const std::filesystem::path& f) { return Texture::Load(f); });
  res.RegisterLoader<Sprite>({".png", ".svg"}, [](const std::filesystem::path& f) -> std::shared_ptr<Sprite> {
    auto tex = Texture::Load(f);
    if (!tex) return nullptr;
    auto sprite = Sprite::FromTexture(tex);
    // Optional settings beside the picture: <name>.sprite.json {"border": [l, b, r, t],
    // "pivot": [x, y], "pixelsPerUnit": n}.
    std::filesystem::path meta = f;
    // Only the last extension is replaced: hero.png looks for hero.sprite.json.
    meta.replace_extension(".sprite.json");
    if (auto text = ReadFile(meta)) {
      // Parsing without exceptions yields a discarded value for malformed text, which is not an
      // object, so the plain sprite is kept.
      auto j = nlohmann::json::parse(*text, nullptr, false);
      if (j.is_object()) {
        float ppu = j.value("pixelsPerUnit", 100.0f);
        Vector2 pivot{0.5f, 0.5f};
        if (j.contains("pivot") && j["pivot"].is_array() && j["pivot"].size() == 2)
          pivot = {j["pivot"][0].get<float>(), j["pivot"][1].get<float>()};
        SpriteBorder b;
        if (j.contains("border") && j["border"].is_array() && j["border"].size() == 4)
          b = {j["border"][0].get<float>(), j["border"][1].get<float>(), j["border"][2].get<float>(),
               j["border"][3].get<float>()};
        // The rectangle comes from the plain sprite; a pivot or border with the wrong number of
        // entries leaves the default in place.
        sprite = Sprite::Create(tex, sprite->rect(), pivot, ppu, b);
      }
    }
    sprite->SetName(f.stem().string());
    return sprite;
  });
  res.RegisterLoader<Font>({".ttf", ".otf"}, [](const std::filesystem::path& f) { return Font::Load(f); });
  res.RegisterLoader<AnimationClip>({".clip.json", ".json"},
                                    [](const std::filesystem::path& f) { return AnimationClip::Load(f); });
  AudioSystem::InstallLoader(device_);
}

void UiSystem::Register(Canvas* canvas) {
  // Drops vanished canvases and any earlier entry of this one, so a canvas is listed once. The new
  // enable order puts it above others of equal sorting order.
  std::erase_if(canvases_, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
  canvas->enableOrder_ = nextEnableOrder_++;
  canvases_.emplace_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
  // The map is keyed by address, so the record must go too, or a later canvas at the same address
  // would inherit it.
  layouts_.erase(canvas);
}

void UiSystem::Register(Camera* camera) {
  std::erase_if(cameras_, [camera](const Ref<Camera>& r) { return !r || r.Get() == camera; });
  cameras_.emplace_back(camera);
}

void UiSystem::Unregister(Camera* camera) {
  std::erase_if(cameras_, [camera](const Ref<Camera>& r) { return !r || r.Get() == camera; });
}

// The first enabled camera marked main wins, in registration order; failing that, the first
// enabled one, or null if there is none.
Camera* UiSystem::mainCamera() const {
  Camera* first = nullptr;
  for (const auto& r : cameras_) {
    Camera* c = r.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->isMain) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Canvas*> UiSystem::SortedLayers() const {
  std::vector<Canvas*> out;
  for (const auto& r : canvases_) {
    Canvas* c = r.Get();
    if (c && c->isActiveAndEnabled() && c->isLayer()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    // Overlay canvases sort after all others, so an overlay of order 0 still draws over a
    // non-overlay canvas of order 10. Nested layers use their root's mode, which keeps them in its
    // group.
    int ma = a->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
    int mb = b->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
    if (ma != mb) return ma < mb;
    int oa = a->effectiveSortingOrder(), ob = b->effectiveSortingOrder();
    if (oa != ob) return oa < ob;
    return a->enableOrder() < b->enableOrder();
  });
  return out;
}

void UiSystem::RunLayout() {
  DeviceScope scope(device_);
  // Texts without a font of their own measure with the default font, which this setting picks.
  std::string fontFile = device_.settings().GetString("ui.fontFile");
  // A new default font changes text sizes without changing any object, so the recorded stamps
  // would not show it and every root is laid out again.
  const bool fontChanged = fontFile != layoutFontFile_;
  layoutFontFile_ = std::move(fontFile);
  for (Canvas* c : SortedLayers())
    if (c->isRootCanvas()) LayoutRoot(*c, fontChanged || fullLayoutEveryFrame);
}

void UiSystem::LayoutRoot(Canvas& canvas, bool everything) {
  GameObject* g = canvas.gameObject();
  if (fullLayoutEveryFrame) {
    // Dropping the record means the first pass after the flag is turned off starts afresh.
    layouts_.erase(&canvas);
    LayoutRebuilder::ForceRebuild(g);
    return;
  }
  std::unique_ptr<RootLayout>& slot = layouts_[&canvas];
  if (!slot) slot = std::make_unique<RootLayout>();
  RootLayout& s = *slot;
  const GameObject* top = g->root();
  // The stamps first: when they hold, every recorded object and component still exists.
  if (!everything && s.valid && !s.record.moved && s.top == top && s.layoutStamp == top->layoutStamp() &&
      s.rootRect == rects::LocalRect(g) && s.record.Unchanged(s.rectStamp != top->rectStamp())) {
    // Some rectangle changed but none that matters here; storing the new stamp spares the next
    // frame the same comparison.
    s.rectStamp = top->rectStamp();
    return;
  }
  {
    World::LayoutPassScope pass(device_.world());
    LayoutRebuilder::Rebuild(g, s.record);
  }
  s.valid = true;
  s.top = top;
  // Read after the pass, so changes made by the pass itself do not count as new ones next frame.
  s.layoutStamp = top->layoutStamp();
  s.rectStamp = top->rectStamp();
  s.rootRect = rects::LocalRect(g);
}

void UiSystem::Render(Renderer& r) {
  DeviceScope scope(device_);
  r.BeginFrame(clearColor);
  const float h = static_cast<float>(r.height());
  // Screen coordinates run upwards and pixel rows downwards: with height 1080, y = 1000 becomes
  // 80.
  const Affine2 flip{1, 0, 0, -1, 0, h, 0};
  std::optional<Rect> currentClip;
  // An empty currentClip looks the same as no clip, so this flag forces the first SetClip of the
  // frame.
  bool clipSet = false;
  for (Canvas* layer : SortedLayers()) {
    detail::WalkLayer(layer, [&](const detail::WalkNode& n) {
      if (n.clip && (n.clip->width <= 0 || n.clip->height <= 0)) return true;
      bool anyGraphic = false;
      for (Graphic* g : n.graphics) {
        if (n.hideOwnGraphic) continue;
        // The clip is touched only when a node really draws, and then only if it differs from the
        // one in force.
        if (!anyGraphic) {
          anyGraphic = true;
          if (!clipSet || currentClip != n.clip) {
            if (n.clip) {
              const Rect& k = *n.clip;
              // Rounds outwards so partly covered pixels are kept: x from 10.4 to 20.2 becomes 10
              // to 21. The vertical edges swap with the flip: y from 100 to 300 at height 1080
              // becomes 780 to 980.
              int x0 = static_cast<int>(std::floor(k.x)), x1 = static_cast<int>(std::ceil(k.xMax()));
              int y0 = static_cast<int>(std::floor(h - k.yMax())), y1 = static_cast<int>(std::ceil(h - k.y));
              r.SetClip(PixelRect{x0, y0, x1 - x0, y1 - y0});
            } else {
              r.SetClip(std::nullopt);
            }
            currentClip = n.clip;
            clipSet = true;
          }
        }
        DrawContext ctx;
        ctx.renderer = &r;
        // The flip applies last, to coordinates already brought to the screen.
        ctx.toPixels = flip * n.toScreen;
        ctx.alpha = n.alpha;
        ctx.pixelsPerUnit = n.toScreen.AxisScale().y;
        ctx.localRect = n.rect;
        g->Draw(ctx);
      }
      return true;
    });
  }
  // Clears the last node's clip before the frame ends.
  r.SetClip(std::nullopt);
  r.EndFrame();
}

}  // namespace engine
