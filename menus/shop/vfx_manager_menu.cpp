#include "menus/shop/vfx_manager_menu.h"

#include <algorithm>
#include <cctype>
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
#include "menus/shop/shop_panel.h"
#include "menus/shop_manager.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

namespace {

struct VfxSlot {
  engine::Ref<VFXManagerMenu> vfx;
};

std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
  return MirellFramework::ResourcesCache::Load<engine::Sprite>(path);
}

engine::Text* Label(const char* name, engine::GameObject* parent, int size, engine::Vector2 at, engine::Vector2 box) {
  engine::Text* text = engine::ui::CreateText(name, parent, "", size, at, box);
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color::White();
  text->raycastTarget = false;
  return text;
}

}  // namespace

VFXManagerMenu* VFXManagerMenu::CurrentOrNull() { return engine::Device::Current().Get<VfxSlot>().vfx.Get(); }

void VFXManagerMenu::Awake() {
  engine::Device::Current().Get<VfxSlot>().vfx = engine::Ref<VFXManagerMenu>(this);
  subscriptions_.Subscribe<OnShopEvent>(this);
  Disable();
}

void VFXManagerMenu::OnDestroy() {
  subscriptions_.Clear();
  auto& slot = engine::Device::Current().Get<VfxSlot>();
  if (slot.vfx.Get() == this) slot.vfx.Reset();
}

void VFXManagerMenu::Disable() {
  for (engine::Image* image : {_imagePack.Get(), _figurinePack.Get()})
    if (image) image->gameObject()->SetActive(false);
  if (_card) _card->SetActive(false);
}

void VFXManagerMenu::Handle(OnShopEvent& event) {
  engine::LogInfo(std::string("event:") + ToString(event.BundleState));
  switch (event.BundleState) {
    case ShopBundleState::idle:
    case ShopBundleState::cardGlow:
    case ShopBundleState::close:
      Disable();
      break;
    case ShopBundleState::bundleGlow:
      bundleGlow(event.ids);
      break;
    case ShopBundleState::tapToOpen:
      tapToOpen(event.id);
      break;
    case ShopBundleState::figurineGlow:
      Disable();
      figurineGlow(event.id);
      break;
  }
}

void VFXManagerMenu::bundleGlow(const std::vector<int>& ids) {
  Disable();
  // The bought entry's own art; the standard pack's for an opening not bought in the shop.
  ShopManager& shop = ShopManager::Instance();
  std::shared_ptr<engine::Sprite> art = shop.lastBoughtItem ? SpriteAt(ShopPackArt(*shop.lastBoughtItem)) : nullptr;
  if (!art) art = SpriteAt("Shop/shop_produit");
  shop.lastBoughtItem.reset();
  if (engine::Image* pack = _imagePack.Get()) {
    pack->sprite = art;
    pack->gameObject()->SetActive(true);
  }
  // A new account's six starter figures all count as new.
  UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  if (ids.size() == 6 && owner && owner->ownedFigures.size() == 6) {
    _sequenceSize.assign(ids.begin(), ids.end());
    return;
  }
  for (int id : ids)
    if (id > 0 && !UserDataManager::HasFigure(static_cast<uint32_t>(id))) _sequenceSize.push_back(static_cast<uint32_t>(id));
}

void VFXManagerMenu::tapToOpen(int id) {
  engine::LogInfo("tapToOpen animation");
  if (_imagePack) _imagePack->gameObject()->SetActive(false);
  auto next = std::make_shared<OnShopEvent>(ShopBundleState::figurineGlow, id);
  next->sender = this;
  MirellFramework::ApplicationController::Events().Post(next);
}

void VFXManagerMenu::figurineGlow(int id) {
  engine::LogInfo("figurine GLOW");
  SetCard(id);
}

void VFXManagerMenu::SetCard(int id) {
  FigurePtr figure = id > 0 ? GameConfiguration::figuresInfos().Find(static_cast<uint32_t>(id)) : nullptr;
  if (!figure) figure = GameConfiguration::figuresInfos().Find(1);
  if (!figure) {
    engine::LogError("No figure " + std::to_string(id) + " nor figure 1 in the catalogue");
    return;
  }
  if (engine::Image* figurine = _figurinePack.Get()) {
    figurine->sprite = SpriteAt("FigureTextures/front_outgame/" + std::to_string(figure->id));
    figurine->gameObject()->SetActive(figurine->sprite != nullptr);
  }
  if (_card) _card->SetActive(true);
  if (engine::Text* top = _topFigurineText.Get()) {
    std::string name = figure->name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    top->text = name;
    const auto& colors = GameConfiguration::figureColors();
    if (auto it = colors.find(static_cast<FigureQuality>(figure->quality)); it != colors.end())
      top->color = engine::Color::FromRGBA8(it->second.r, it->second.g, it->second.b);
  }
  std::set<uint32_t> distinct;
  if (UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"))
    for (const FigurePtr& owned : owner->ownedFigures)
      if (owned) distinct.insert(owned->id);
  int count = static_cast<int>(distinct.size());
  if (!_sequenceSize.empty()) {
    _sequenceSize.erase(_sequenceSize.begin());
    count -= static_cast<int>(_sequenceSize.size());
  }
  if (engine::Text* bottom = _bottomFigurineText.Get())
    bottom->text = MirellFramework::LanguageManager::Text(
        "figure_txt_collected",
        {{"#COUNT", std::to_string(count)}, {"#TOTAL", std::to_string(GameConfiguration::totalFigureCount())}});
  if (engine::Text* panel = _panelText.Get()) {
    const std::string quality = ToString(static_cast<FigureQuality>(figure->quality));
    panel->text = MirellFramework::LanguageManager::Text(
        (UserDataManager::HasFigure(figure->id) ? "figure_existing_added_" : "figure_new_added_") + quality);
    if (engine::Text* top = _topFigurineText.Get()) panel->color = top->color;
  }
}

VFXManagerMenu* VFXManagerMenu::Create(engine::GameObject* parent) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("CANVAS:PackOpening", 98, false, parent);
  engine::GameObject* root = canvas->gameObject();
  root->SetActive(false);
  auto* pack = engine::ui::CreateImage("ImagePack", root, engine::Color::White(), {0, 80}, {700, 900});
  pack->preserveAspect = true;
  pack->raycastTarget = false;
  engine::GameObject* card = engine::ui::CreateRect("Card", root, {0, 60}, {820, 1180});
  auto* back = card->AddComponent<engine::Image>();
  back->color = engine::Color::FromRGBA8(16, 36, 66);
  if (!back->SetSprite("UI/panel")) back->sprite.reset();
  back->type = engine::ImageType::Sliced;
  back->raycastTarget = false;
  auto* figurine = engine::ui::CreateImage("Figurine", card, engine::Color::White(), {0, 60}, {640, 820});
  figurine->preserveAspect = true;
  figurine->raycastTarget = false;
  engine::Text* top = Label("TopText", card, 60, {0, 520}, {780, 90});
  top->fontStyle = engine::FontStyle::Bold;
  top->richText = false;
  engine::Text* bottom = Label("BottomText", card, 44, {0, -480}, {780, 80});
  engine::Text* panelText = Label("PanelText", card, 40, {0, 440}, {780, 60});
  auto* vfx = root->AddComponent<VFXManagerMenu>();
  vfx->_imagePack = engine::Ref<engine::Image>(pack);
  vfx->_figurinePack = engine::Ref<engine::Image>(figurine);
  vfx->_card = engine::Ref<engine::GameObject>(card);
  vfx->_topFigurineText = engine::Ref<engine::Text>(top);
  vfx->_bottomFigurineText = engine::Ref<engine::Text>(bottom);
  vfx->_panelText = engine::Ref<engine::Text>(panelText);
  root->SetActive(true);
  return vfx;
}
