/*
 * Plays the opening of a bought pack: first the closed pack, then a figure's card and figurine
 * with their effects. Control arrives as shop events: bundleGlow picks the pack's art and notes
 * which figures are new, tapToOpen hides the pack and posts figurineGlow, and that shows one card.
 * The pack step has to come first, because SetCard uses up the noted figures one by one to work
 * out the collected count. The effects are ordinary images whose look is computed from the time
 * since they were shown. The object tree is built inactive and switched on once its references are
 * set.
 */
#include "menus/shop/vfx_manager_menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <set>

#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/team_generator.h"
#include "match/model/user.h"
#include "menus/bottom_menu.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/shop/shop_modal_window.h"
#include "menus/shop_manager.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

namespace {

// Kept in the device's storage, one for the type: Awake fills it, OnDestroy empties it and
// CurrentOrNull reads it.
struct VfxSlot {
  engine::Ref<VFXManagerMenu> vfx;
};

constexpr float kPi = 3.14159265f;
// Where the figurine lands and its effects play, in canvas units: beside the card's lower right
// corner, below its statistics.
constexpr float kFigurineY = -470;
// Set before the purchase is looked at, so a pack type without a case of its own still shows a
// pack.
constexpr const char* kDefaultPack = "Shop/shop_produit_Standard_Full";
const engine::Vector2 kPackSize{600, 760};
// Size of the logo image when it carries a team's shield instead of covering the pack.
const engine::Vector2 kShieldSize{250, 290};

std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
  return MirellFramework::ResourcesCache::Load<engine::Sprite>(path);
}

// These helpers skip references that are not set, so the steps below need no checks of their own.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
template <class T>
void Show(const engine::Ref<T>& component, bool shown) {
  if (component) component->gameObject()->SetActive(shown);
}
// For texts lying on a band: the band is the text's parent, and hiding the text alone would leave
// the band on screen.
template <class T>
void ShowParent(const engine::Ref<T>& component, bool shown) {
  if (component && component->gameObject()->parent()) component->gameObject()->parent()->SetActive(shown);
}

engine::Text* Label(const char* name, engine::GameObject* parent, int size, engine::Vector2 at, engine::Vector2 box) {
  engine::Text* text = engine::ui::CreateText(name, parent, "", size, at, box);
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color::White();
  // Taps pass through the label to what lies under it.
  text->raycastTarget = false;
  // Names are shown as written, with no part taken as markup.
  text->richText = false;
  return text;
}

// A dark rounded band behind a line of text.
engine::GameObject* Band(const char* name, engine::GameObject* parent, engine::Vector2 at, engine::Vector2 size) {
  auto* band = engine::ui::CreateImage(name, parent, engine::Color::FromRGBA8(10, 24, 46, 215), at, size);
  // When the panel art cannot be set, the band goes without a sprite and keeps its dark colour.
  if (!band->SetSprite("UI/panel")) band->sprite.reset();
  band->type = engine::ImageType::Sliced;
  band->raycastTarget = false;
  return band->gameObject();
}

// For the log. The cast matches the exact pointer type stored, so a sender stored as a pointer to
// a base class gives "other".
std::string SenderName(const OnShopEvent& event) {
  if (!event.sender.has_value()) return "none";
  if (std::any_cast<ShopManager*>(&event.sender)) return "ShopManager";
  if (std::any_cast<ShopModalWindow*>(&event.sender)) return "ShopModalWindow";
  if (std::any_cast<VFXManagerMenu*>(&event.sender)) return "VFXManagerMenu";
  return "other";
}

}  // namespace

// ---------------------------------------------------------------- particles

ParticleEffect* ParticleEffect::Create(const std::string& name, engine::GameObject* parent, Shape shape,
                                       const std::string& sprite, int count, engine::Vector2 size, float duration,
                                       bool loop) {
  // The root has no size of its own; the particles sit around its centre, so moving the root moves
  // the whole effect.
  engine::GameObject* root = engine::ui::CreateRect(name, parent, {0, 0}, {0, 0});
  for (int i = 0; i < count; ++i) {
    auto* particle = engine::ui::CreateImage("Particle", root, engine::Color::White(), {0, 0}, size);
    particle->preserveAspect = true;
    particle->raycastTarget = false;
  }
  auto* effect = root->AddComponent<ParticleEffect>();
  effect->shape = shape;
  effect->duration = duration;
  effect->loop = loop;
  effect->sprite_ = sprite;
  // Under an active parent, OnEnable can run while the component is being added, when sprite_ is
  // still empty, so the art is loaded here. Under an inactive one it waits for OnEnable.
  if (root->activeInHierarchy()) effect->LoadArt();
  return effect;
}

// Rasterizing the art is most of a menu's build, so it waits until the system is first shown.
void ParticleEffect::LoadArt() {
  if (artLoaded_ || sprite_.empty()) return;
  // Set before the load, so art that cannot be found is looked up once. An empty sprite_ returns
  // above and leaves the flag clear for the later call.
  artLoaded_ = true;
  auto art = SpriteAt(sprite_);
  for (engine::GameObject* child : gameObject()->children())
    if (auto* image = child ? child->GetComponent<engine::Image>() : nullptr) image->sprite = art;
}

// Each showing starts from time zero. Placing the particles at once keeps the last state of the
// previous run from appearing for a frame.
void ParticleEffect::OnEnable() {
  LoadArt();
  start_ = engine::Device::Current().time().time();
  Place(0);
}

void ParticleEffect::Update() { Place(engine::Device::Current().time().time() - start_); }

// The whole look follows from the elapsed time, with nothing added up between frames, so the frame
// rate does not change the course. p goes from 0 to 1: with a duration of 0.8, after 1 second a
// looping effect is at 0.25 and a single one stays at 1.
void ParticleEffect::Place(double elapsed) {
  // A duration of zero or less counts as one second, which avoids dividing by zero.
  const double cycle = duration > 0 ? duration : 1.0;
  const float p = static_cast<float>(loop ? std::fmod(elapsed, cycle) / cycle : std::min(elapsed / cycle, 1.0));
  // Uses the elapsed time rather than p, so the turn does not jump when a cycle ends. The unit is
  // degrees per second: a spin of 12 takes 30 seconds for a full turn.
  gameObject()->rectTransform().localRotation = static_cast<float>(spin * elapsed);
  const auto& children = gameObject()->children();
  const int count = static_cast<int>(children.size());
  for (int i = 0; i < count; ++i) {
    engine::GameObject* child = children[i];
    auto* image = child ? child->GetComponent<engine::Image>() : nullptr;
    if (!image) continue;
    engine::RectTransform& rt = child->rectTransform();
    // Taken afresh each frame, so the alpha factors below do not pile up and a colour set by
    // SetCard shows at the next update.
    engine::Color c = startColor;
    switch (shape) {
      case Shape::Burst: {
        // Evenly spread directions with a fixed jitter of speed, so each burst looks the same.
        const float angle = 2 * kPi * (static_cast<float>(i) + 0.5f * static_cast<float>(i % 2)) / static_cast<float>(count);
        // The remainder runs through 0, 2, 4, 1, 3, giving speeds of 0.65, 0.825, 1, 0.7375 and
        // 0.9125.
        const float speed = 0.65f + 0.35f * static_cast<float>((i * 7) % 5) / 4.0f;
        // Fast at first, then slowing: at half the time the particles have covered three quarters
        // of their way.
        const float out = 1 - (1 - p) * (1 - p);
        rt.anchoredPosition = {std::cos(angle) * reach * speed * out, std::sin(angle) * reach * speed * out};
        // Turns each image along its direction of flight; the angle is in radians, the rotation in
        // degrees.
        rt.localRotation = angle * 180 / kPi;
        const float s = 1 - 0.6f * p;
        rt.localScale = {s, s, 1};
        c.a *= 1 - p;
        break;
      }
      case Shape::Glow: {
        // The images are spread evenly over the cycle: of two, one swells while the other shrinks.
        // The scale stays between 0.94 and 1.06 and the alpha factor between 0.5 and 1.
        const float phase = 2 * kPi * (p + static_cast<float>(i) / static_cast<float>(std::max(count, 1)));
        const float s = 1 + 0.06f * std::sin(phase);
        rt.localScale = {s, s, 1};
        c.a *= 0.75f + 0.25f * std::sin(phase);
        break;
      }
      case Shape::Ring: {
        // Each ring starts a share of the cycle later: of two, at p = 0.75 the second one is at
        // 0.25. A ring grows from 0.35 to 1.75 times its size and has faded out by the time it
        // starts again.
        const float q = std::fmod(p + static_cast<float>(i) / static_cast<float>(std::max(count, 1)), 1.0f);
        const float s = 0.35f + 1.4f * q;
        rt.localScale = {s, s, 1};
        c.a *= 1 - q;
        break;
      }
    }
    image->color = c;
  }
}

// ---------------------------------------------------------------- opening

VFXManagerMenu* VFXManagerMenu::CurrentOrNull() { return engine::Device::Current().Get<VfxSlot>().vfx.Get(); }

// Hides everything, then notes how long the effects stay shown. The references must be set by now,
// since a missing one gets no duration.
void VFXManagerMenu::Awake() {
  engine::Device::Current().Get<VfxSlot>().vfx = engine::Ref<VFXManagerMenu>(this);
  subscriptions_.Subscribe<OnShopEvent>(this);
  Disable();
  SetDuration(_glowPack.Get());
  if (_sparks) durations[_sparks.Get()] = 0.8f;
  if (_behindCardSparks) durations[_behindCardSparks.Get()] = 0.8f;
  // Longer than the effect's own 1.25-second cycle, so the rings run four times before they are
  // hidden.
  if (_figureExpand) durations[_figureExpand.Get()] = 5.0f;
}

void VFXManagerMenu::OnDestroy() {
  subscriptions_.Clear();
  auto& slot = engine::Device::Current().Get<VfxSlot>();
  // Another menu may have taken the slot since, and its entry must stay.
  if (slot.vfx.Get() == this) slot.vfx.Reset();
}

// Notes the longest duration among the effect's particle systems, inactive ones included. A
// duration already noted is kept, and an object without such a system gets none.
void VFXManagerMenu::SetDuration(engine::GameObject* effect) {
  if (!effect || durations.count(effect)) return;
  float longest = 0;
  bool found = false;
  for (ParticleEffect* system : effect->GetComponentsInChildren<ParticleEffect>(true)) {
    longest = std::max(longest, system->duration);
    found = true;
  }
  if (found) durations[effect] = longest;
}

// The glow of the pack, its logo and its name are not named here because they are children of
// objects that are hidden.
void VFXManagerMenu::Disable() {
  Show(_flashPack, false);
  Show(_imagePack, false);
  Show(_figurinePack, false);
  Show(_glowCard, false);
  Show(_glowFigure, false);
  Show(_glowFigureConstant, false);
  Show(_sparks, false);
  Show(_behindCardSparks, false);
  Show(_figureExpand, false);
  Show(_panelFigurine, false);
  ShowParent(_bottomFigurineText, false);
  ShowParent(_topFigurineText, false);
  Show(_card, false);
}

void VFXManagerMenu::Handle(OnShopEvent& event) {
  engine::LogInfo("sender:" + SenderName(event));
  engine::LogInfo(std::string("event:") + ToString(event.BundleState));
  switch (event.BundleState) {
    case ShopBundleState::idle:
    case ShopBundleState::cardGlow:
      Disable();
      break;
    case ShopBundleState::bundleGlow:
      bundleGlow(event);
      break;
    case ShopBundleState::tapToOpen:
      tapToOpen(event.id);
      break;
    case ShopBundleState::figurineGlow:
      // Hiding first matters for a second card: the effects are switched off and on again, so
      // OnEnable restarts them from zero.
      Disable();
      figurineGlow(event.id);
      break;
    case ShopBundleState::close:
      Disable();
      // The bar is looked up by name and may be absent.
      if (BottomMenu* bar = MirellFramework::ApplicationController::Registry().Resolve<BottomMenu>("BottomMenu"))
        bar->RefreshNewPlayerNotif();
      break;
  }
}

// Chooses the pack's picture from the last purchase, then adds the figures that the player does
// not have yet to _sequenceSize.
void VFXManagerMenu::bundleGlow(const OnShopEvent& event) {
  Show(_imagePack, true);
  Show(_flashPack, true);
  engine::Image* pack = _imagePack.Get();
  engine::Image* logo = _logoImagePack.Get();
  auto setPack = [pack](const std::string& art) {
    if (pack) pack->sprite = SpriteAt(art);
  };
  // The logo image covers the pack unless it carries a team's shield.
  auto setLogo = [logo](const std::string& art, engine::Vector2 size, float y) {
    if (!logo) return;
    logo->sprite = SpriteAt(art);
    logo->gameObject()->rectTransform().sizeDelta = size;
    logo->gameObject()->rectTransform().anchoredPosition = {0, y};
    logo->gameObject()->SetActive(true);
  };
  auto hideLogo = [logo] {
    if (logo) logo->gameObject()->SetActive(false);
  };
  setPack(kDefaultPack);
  hideLogo();
  if (_name) _name->text.clear();

  using P = ShopItem::FigurePackType;
  ShopManager& shop = ShopManager::Instance();
  // Copied before the shared value is cleared. Each purchase thus sets the art of one opening, and
  // a pack opened without a purchase takes the branch without an item.
  const std::optional<ShopItem> last = shop.lastBoughtItem;
  shop.lastBoughtItem.reset();
  if (!last) {
    // Here the logo image has the pack's size and hides it completely.
    setLogo("Shop/shop_standardpack", kPackSize, 0);
  } else if (last->itemType == ShopItem::ItemType::FEATURED) {
    setPack("Shop/shop_produit_FEATURED");
  } else {
    // A triple pack shares the art of its single premium pack.
    switch (last->figurePackType) {
      case P::PREMIUM_S6: case P::X3PREMIUM_S6: setPack("Shop/shop_produit_Premium_Full_S6"); break;
      case P::REGULAR_S6: setPack("Shop/shop_produit_Standard_Full_S6"); break;
      case P::PREMIUM_S5: case P::X3PREMIUM_S5: setPack("Shop/shop_produit_Premium_Full_S5"); break;
      case P::REGULAR_S5: setPack("Shop/shop_produit_Standard_Full_S5"); break;
      case P::PREMIUM_D1: case P::X3PREMIUM_D1: setPack("Shop/shop_produit_Premium_Full_D1"); break;
      case P::REGULAR_D1: setPack("Shop/shop_produit_Standard_Full_D1"); break;
      case P::PREMIUM_S3: case P::X3PREMIUM_S3: setPack("Shop/shop_produit_Premium_Full_S3"); break;
      case P::REGULAR_S3: setPack("Shop/shop_produit_Standard_Full_S3"); break;
      case P::PREMIUM: case P::X3PREMIUM: setPack("Shop/shop_produit_Premium_Full"); break;
      case P::REGULAR:
        if (const ShopItem* record = std::any_cast<ShopItem>(&event.shopItem)) {
          engine::LogInfo("ShopItem.FigurePackType.REGULAR:" + record->itemId + " " + record->title);
          if (record->title.find("1x FIGURE PACK") != std::string::npos) setPack(kDefaultPack);
        } else {
          setPack(kDefaultPack);
        }
        break;
      case P::TEAM: {
        if (_name) _name->text = MirellFramework::LanguageManager::Text("shop_figurepack_team");
        // Shown when the team has no entry; otherwise the item's title is the key to its shield.
        std::string shield = "iconTeamLogo/partner19";
        const auto& logos = GameConfiguration::teamLogos();
        if (auto it = logos.find(last->title); it != logos.end()) {
          shield = "Shop/Shields/" + it->second;
        } else {
          engine::LogWarning("ERROR : COULD NOT FIND TEAM LOGO FOR TEAM : " + last->title);
        }
        // The shield sits 70 units above the pack's centre, clear of the team's name at -200.
        setLogo(shield, kShieldSize, 70);
        setPack("Shop/TeamPack_FoilBag");
        break;
      }
      case P::REGULAR_S7:
        setLogo(kDefaultPack, kPackSize, 0);
        break;
    }
  }

  // A new account's six starter figures all count as new.
  UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  const std::vector<int>& ids = event.ids;
  if (ids.size() == 6 && owner && owner->ownedFigures.size() == 6) {
    _sequenceSize.assign(ids.begin(), ids.end());
    return;
  }
  // Zero and negative ids are skipped, since the cast to unsigned would turn them into huge ones.
  for (int id : ids)
    if (id > 0 && !UserDataManager::HasFigure(static_cast<uint32_t>(id))) _sequenceSize.push_back(static_cast<uint32_t>(id));
}

// The next step is posted as an event instead of being called, so other subscribers see it too,
// and Handle clears the screen before the card appears.
void VFXManagerMenu::tapToOpen(int id) {
  engine::LogInfo("tapToOpen animation");
  Show(_imagePack, false);
  Show(_flashPack, false);
  auto next = std::make_shared<OnShopEvent>(ShopBundleState::figurineGlow, id);
  next->sender = this;
  MirellFramework::ApplicationController::Events().Post(next);
}

void VFXManagerMenu::StartBurst(engine::GameObject* effect) {
  if (!effect) return;
  // A burst started again replaces the one still running, which would hide it too early.
  if (auto it = bursts_.find(effect); it != bursts_.end()) it->second.Stop();
  // Kept by effect, so the different bursts run side by side without stopping each other.
  bursts_[effect] = StartTask(WaitExplosure(effect));
}

// Expects Handle to have hidden everything first. The card is filled before its slide starts, so
// it does not move in with the previous figure.
void VFXManagerMenu::figurineGlow(int id) {
  engine::LogInfo("figurine GLOW");
  Show(_flashPack, false);
  Show(_figurinePack, true);
  Show(_glowCard, true);
  Show(_glowFigure, true);
  Show(_glowFigureConstant, true);
  Show(_panelFigurine, true);
  ShowParent(_bottomFigurineText, false);
  StartBurst(_sparks.Get());
  // Two slides running together would both write the same positions.
  lerp_.Stop();
  SetCard(id);
  lerp_ = StartTask(LerpImages());
  StartBurst(_behindCardSparks.Get());
  StartBurst(_figureExpand.Get());
}

// Fills the card, the name, the count and the colours for one figure. An id of zero or less, or
// one not in the catalogue, shows figure 1; if that is missing as well, the method logs it and
// changes nothing.
void VFXManagerMenu::SetCard(int id) {
  FigurePtr figure = id > 0 ? GameConfiguration::figuresInfos().Find(static_cast<uint32_t>(id)) : nullptr;
  if (!figure) figure = GameConfiguration::figuresInfos().Find(1);
  if (!figure) {
    engine::LogError("No figure " + std::to_string(id) + " nor figure 1 in the catalogue");
    return;
  }
  UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  if (engine::Image* figurine = _figurinePack.Get()) {
    figurine->sprite = SpriteAt("FigureTextures/front_outgame/" + std::to_string(figure->id));
    // Without art the image is switched off instead of being drawn empty.
    figurine->SetEnabled(figurine->sprite != nullptr);
  }
  Show(_card, true);
  if (FigureStatsCardPanel* card = _newCard.Get()) {
    card->Open();
    card->InitPanel(owner, figure);
    card->HideButtonPanels();
    card->HideBackground();
    // The opening only shows the card: no favourite toggle on it.
    if (card->_favoriteButton) card->_favoriteButton->gameObject()->SetActive(false);
  }
  ShowParent(_topFigurineText, true);
  if (engine::Text* top = _topFigurineText.Get()) {
    std::string name = figure->name;
    // std::toupper accepts values of unsigned char; the bytes of accented letters can be negative
    // as plain char, hence the parameter's type.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    top->text = name;
  }
  // A figure owned several times counts once.
  std::set<uint32_t> distinct;
  if (owner)
    for (const FigurePtr& owned : owner->ownedFigures)
      if (owned) distinct.insert(owned->id);
  int count = static_cast<int>(distinct.size());
  // Each card takes one noted figure off the list, and those left are not counted yet. With 20
  // different figures owned and three noted, the cards show 18, 19 and 20.
  if (!_sequenceSize.empty()) {
    _sequenceSize.erase(_sequenceSize.begin());
    count -= static_cast<int>(_sequenceSize.size());
  }
  if (engine::Text* bottom = _bottomFigurineText.Get())
    bottom->text = MirellFramework::LanguageManager::Text(
        "figure_txt_collected",
        {{"#COUNT", std::to_string(count)}, {"#TOTAL", std::to_string(GameConfiguration::totalFigureCount())}});
  // The quality's name is the end of the text key, so each quality needs a text under both
  // beginnings used below.
  const std::string quality = ToString(static_cast<FigureQuality>(figure->quality));
  if (engine::Text* panel = _panelFigurineText.Get())
    panel->text = MirellFramework::LanguageManager::Text(
        (UserDataManager::HasFigure(figure->id) ? "figure_existing_added_" : "figure_new_added_") + quality);
  const auto& colors = GameConfiguration::figureColors();
  // A quality without a colour leaves the texts and glows as they were.
  if (auto it = colors.find(static_cast<FigureQuality>(figure->quality)); it != colors.end()) {
    const engine::Color colour = engine::Color::FromRGBA8(it->second.r, it->second.g, it->second.b);
    for (engine::Text* text : {_panelFigurineText.Get(), _topFigurineText.Get()})
      if (text) text->color = colour;
    for (engine::GameObject* glow : {_glowFigure.Get(), _glowFigureConstant.Get()})
      if (glow)
        for (ParticleEffect* system : glow->GetComponentsInChildren<ParticleEffect>(true)) system->startColor = colour;
  }
  // figurineGlow hid this band; it returns once its text holds the new count.
  ShowParent(_bottomFigurineText, true);
}

// In units of kPixelsPerUnit canvas pixels, the same as the start and end values of the slide.
// Without a card it is 0.
float VFXManagerMenu::CardX() const { return _card ? _card->rectTransform().anchoredPosition.x / kPixelsPerUnit : 0; }

float VFXManagerMenu::FigurineX() const {
  return _figurinePack ? _figurinePack->gameObject()->rectTransform().anchoredPosition.x / kPixelsPerUnit : 0;
}

// Holds the card and the figurine at their start for 0.15 seconds, then slides them in. The card
// arrives after 0.35 seconds, when the figurine has covered about 78 percent of its way; the
// figurine follows at 0.45.
engine::Task VFXManagerMenu::LerpImages() {
  auto place = [this](float cardX, float figureX) {
    if (_card) _card->rectTransform().anchoredPosition.x = cardX * kPixelsPerUnit;
    if (_figurinePack) _figurinePack->gameObject()->rectTransform().anchoredPosition.x = figureX * kPixelsPerUnit;
  };
  place(cardStart, figureStart);
  co_await engine::WaitForSeconds{0.15};
  double t = 0;
  for (;;) {
    // The loop runs on to 1.25 seconds, so the fractions go above 1 and the code relies on Lerp
    // holding the end value there.
    place(engine::mathf::Lerp(cardStart, cardEnd, static_cast<float>(t / 0.35)),
          engine::mathf::Lerp(figureStart, figureEnd, static_cast<float>(t / 0.45)));
    t += engine::Device::Current().time().deltaTime();
    // The small tolerance spares an extra frame when the summed frame times end just below 1.25.
    if (t >= 1.25 - engine::kTimeEpsilon) break;
    co_await engine::NextFrame{};
  }
}

engine::Task VFXManagerMenu::WaitExplosure(engine::GameObject* effect) {
  // The reference is tested again after the wait, as the object may have been destroyed by then.
  engine::Ref<engine::GameObject> shown(effect);
  if (!shown) co_return;
  shown->SetActive(true);
  auto it = durations.find(effect);
  // An effect without a noted duration stays shown until something else hides it.
  if (it == durations.end()) co_return;
  co_await engine::WaitForSeconds{it->second};
  if (shown) shown->SetActive(false);
}

// ---------------------------------------------------------------- layout

VFXManagerMenu* VFXManagerMenu::Create(engine::GameObject* parent) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("CANVAS:PackOpening", 98, false, parent);
  engine::GameObject* root = canvas->gameObject();
  // While the root is inactive, the effects built below do not load their art; each waits until it
  // is first shown.
  root->SetActive(false);
  using Shape = ParticleEffect::Shape;
  const engine::Vector2 packAt{0, 100};

  // The pack: its flash and glow behind it, the logo and the team's name over it.
  ParticleEffect* flash = ParticleEffect::Create("FlashPack", root, Shape::Ring, "PackOpening/flash", 1, {1100, 1100}, 0.6f, false);
  flash->gameObject()->rectTransform().anchoredPosition = packAt;
  // A child of the flash, so the two are shown and hidden together.
  ParticleEffect* glow = ParticleEffect::Create("GlowPack", flash->gameObject(), Shape::Glow, "PackOpening/glow", 1, {1050, 1050}, 2.0f, true);
  glow->spin = 12;
  glow->startColor = engine::Color(1, 0.92f, 0.6f, 0.9f);
  auto* pack = engine::ui::CreateImage("ImagePack", root, engine::Color::White(), packAt, kPackSize);
  pack->preserveAspect = true;
  pack->raycastTarget = false;
  auto* logo = engine::ui::CreateImage("LogoImagePack", pack->gameObject(), engine::Color::White(), {0, 0}, kPackSize);
  logo->preserveAspect = true;
  logo->raycastTarget = false;
  engine::Text* name = Label("Name", pack->gameObject(), 46, {0, -200}, {480, 80});
  name->fontStyle = engine::FontStyle::Bold;
  name->color = engine::Color::FromRGBA8(14, 32, 58);

  // The figure: glows and sparks behind the card, the card, the figurine with its glows in front.
  const engine::Vector2 cardAt{0, 70};
  // The effects placed here keep this x, while LerpImages moves the figurine's image alone; the
  // slide has to end here for them to meet.
  const engine::Vector2 figurineAt{1.71f * kPixelsPerUnit, kFigurineY};
  ParticleEffect* cardGlow = ParticleEffect::Create("GlowCard", root, Shape::Glow, "PackOpening/cardGlow", 1, {700, 1040}, 1.6f, true);
  cardGlow->gameObject()->rectTransform().anchoredPosition = cardAt;
  cardGlow->startColor = engine::Color(0.75f, 0.9f, 1, 0.9f);
  ParticleEffect* behind = ParticleEffect::Create("BehindCardSparks", root, Shape::Burst, "PackOpening/spark", 18, {120, 120}, 0.8f, false);
  behind->gameObject()->rectTransform().anchoredPosition = cardAt;
  behind->reach = 620;
  behind->startColor = engine::Color(1, 0.95f, 0.7f, 1);
  engine::GameObject* card = engine::ui::CreateRect("Card", root, cardAt, {860, 1380});
  // Scales the card down as a whole, to about 568 by 911 units on the canvas.
  card->rectTransform().localScale = {0.66f, 0.66f, 1};
  FigureStatsCardPanel* figureCard = FigureStatsCardPanel::Create(card, false);
  ParticleEffect* constant = ParticleEffect::Create("GlowFigureConstant", root, Shape::Glow, "PackOpening/glow", 1, {360, 360}, 3.0f, true);
  constant->gameObject()->rectTransform().anchoredPosition = figurineAt;
  constant->spin = -20;
  // Two halos, which the Glow shape sets half a cycle apart.
  ParticleEffect* figureGlow = ParticleEffect::Create("GlowFigure", root, Shape::Glow, "PackOpening/halo", 2, {310, 310}, 1.0f, true);
  figureGlow->gameObject()->rectTransform().anchoredPosition = figurineAt;
  auto* figurine = engine::ui::CreateImage("FigurinePack", root, engine::Color::White(), figurineAt, {240, 240});
  figurine->preserveAspect = true;
  figurine->raycastTarget = false;
  ParticleEffect* expand = ParticleEffect::Create("FigureExpand", root, Shape::Ring, "PackOpening/expand", 2, {340, 340}, 1.25f, true);
  expand->gameObject()->rectTransform().anchoredPosition = figurineAt;
  ParticleEffect* sparks = ParticleEffect::Create("Sparks", root, Shape::Burst, "PackOpening/spark", 14, {80, 80}, 0.8f, false);
  sparks->gameObject()->rectTransform().anchoredPosition = figurineAt;
  sparks->reach = 240;

  // The texts: new or one more, the name above the card, the collected count below it.
  engine::GameObject* panelFigurine = Band("PanelFigurine", root, {0, 620}, {860, 84});
  engine::Text* panelText = Label("PanelFigurineText", panelFigurine, 40, {0, 0}, {840, 76});
  panelText->fontStyle = engine::FontStyle::Bold;
  // ShowParent hides this band through the text inside it, so the text must stay its direct child.
  engine::GameObject* topBand = Band("TopFigurineText", root, {0, 730}, {940, 110});
  engine::Text* top = Label("Text", topBand, 60, {0, 0}, {920, 100});
  top->fontStyle = engine::FontStyle::Bold;
  // A long name shrinks from size 60 down to 36 to fit its box.
  top->resizeTextForBestFit = true;
  top->resizeTextMinSize = 36;
  top->resizeTextMaxSize = 60;
  engine::GameObject* bottomBand = Band("BottomFigurineText", root, {0, -660}, {820, 90});
  engine::Text* bottom = Label("Text", bottomBand, 44, {0, 0}, {800, 80});

  auto* vfx = root->AddComponent<VFXManagerMenu>();
  vfx->_imagePack = engine::Ref<engine::Image>(pack);
  vfx->_logoImagePack = engine::Ref<engine::Image>(logo);
  vfx->_name = engine::Ref<engine::Text>(name);
  vfx->_flashPack = engine::Ref<engine::GameObject>(flash->gameObject());
  vfx->_glowPack = engine::Ref<engine::GameObject>(glow->gameObject());
  vfx->_figurinePack = engine::Ref<engine::Image>(figurine);
  vfx->_glowCard = engine::Ref<engine::GameObject>(cardGlow->gameObject());
  vfx->_glowFigure = engine::Ref<engine::GameObject>(figureGlow->gameObject());
  vfx->_glowFigureConstant = engine::Ref<engine::GameObject>(constant->gameObject());
  vfx->_sparks = engine::Ref<engine::GameObject>(sparks->gameObject());
  vfx->_behindCardSparks = engine::Ref<engine::GameObject>(behind->gameObject());
  vfx->_figureExpand = engine::Ref<engine::GameObject>(expand->gameObject());
  vfx->_card = engine::Ref<engine::GameObject>(card);
  vfx->_newCard = engine::Ref<FigureStatsCardPanel>(figureCard);
  vfx->_panelFigurine = engine::Ref<engine::GameObject>(panelFigurine);
  vfx->_panelFigurineText = engine::Ref<engine::Text>(panelText);
  vfx->_topFigurineText = engine::Ref<engine::Text>(top);
  vfx->_bottomFigurineText = engine::Ref<engine::Text>(bottom);
  // Comes last because Awake uses the references set above. It hides the single parts again, so
  // the menu starts active but with nothing to see.
  root->SetActive(true);
  return vfx;
}
