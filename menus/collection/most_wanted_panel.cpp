/*
 * Browses catalogue figures by rarity in three scrolling grids, from id lists kept in a stored
 * setting, and supplies the frame, section and card-opening helpers a browser of this kind is
 * built from. Waking builds the layout and then hooks the listeners, in that order, because they
 * attach to the grids and the button the layout creates. Each opening parses the setting again and
 * refills the grids. Ids become figures only while a grid is filled, so the parsed lists may hold
 * ids the catalogue lacks.
 */
#include "menus/collection/most_wanted_panel.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "framework/ui/scroll_view.h"
#include "match/model/game_configuration.h"
#include "match/model/user.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/figure_stats_card_panel.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

namespace {

const engine::Color kHeader = engine::Color::FromRGBA8(242, 193, 78);

// Appends without clearing, so the caller empties the grid first. An id the catalogue does not
// know is skipped, and the remaining ids still get their cards.
void Fill(LockerEntryUIList* grid, const std::vector<uint32_t>& ids) {
  if (!grid) return;
  for (uint32_t id : ids)
    if (FigurePtr f = GameConfiguration::figuresInfos().Find(id)) grid->Add(f);
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, int size, engine::Vector2 at, engine::Vector2 box,
                    const char* key) {
  engine::Text* text = engine::ui::CreateText(name, parent, "", size, at, box);
  text->alignment = engine::TextAnchor::MiddleCenter;
  // Lets touches pass through the text to whatever lies behind it.
  text->raycastTarget = false;
  text->color = kHeader;
  MirellFramework::TextExtensions::Translate(text, key);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- shared frame

engine::GameObject* BuildFigureBrowser(MirellFramework::UI::Panel* panel, const char* titleKey,
                                       engine::Ref<engine::Button>* close) {
  engine::GameObject* root = panel->gameObject();
  root->rectTransform().Stretch();
  // The backdrop takes every touch that misses the panel's own widgets.
  if (!root->GetComponent<engine::Image>()) root->AddComponent<engine::Image>()->color = engine::Color::FromRGBA8(12, 26, 46);
  engine::GameObject* top = engine::ui::CreateRect("Title", root, {0, -110}, {1080, 150});
  top->rectTransform().anchorMin = top->rectTransform().anchorMax = {0.5f, 1};
  Label("TitleText", top, 56, {-40, 0}, {820, 120}, titleKey);
  engine::Button* button = engine::ui::CreateButton("CloseButton", top, "", {440, 0}, {120, 120});
  if (auto* image = button->GetComponent<engine::Image>()) {
    // A white tint leaves the sprite's own colours unchanged.
    image->color = engine::Color::White();
    image->SetSprite("Locker/close");
    image->preserveAspect = true;
  }
  *close = engine::Ref<engine::Button>(button);

  engine::GameObject* view = engine::ui::CreateRect("Scroll", root);
  auto& vrt = view->rectTransform();
  vrt.Stretch();
  // The top edge is pulled down by 190 so that the scrolling area begins beneath the title bar.
  vrt.SetOffsets({0, 0}, {0, -190});
  engine::GameObject* column = MirellFramework::UI::MakeVerticalScrollView(view).content;
  auto* rows = column->AddComponent<engine::VerticalLayoutGroup>();
  rows->spacing = 20;
  rows->childForceExpandHeight = false;
  rows->childControlHeight = true;
  rows->childAlignment = engine::TextAnchor::UpperCenter;
  rows->padding = {40, 40, 10, 120};
  return column;
}

LockerEntryUIList* AddBrowserSection(engine::GameObject* column, const std::string& name, const char* titleKey) {
  engine::Text* header = Label(name + "Header", column, 44, {0, 0}, {1000, 72}, titleKey);
  // The column controls the height of its children, so the header states 72 as its preferred
  // height, the same as its box.
  header->gameObject()->AddComponent<engine::LayoutElement>()->preferredHeightValue = 72;
  return LockerEntryUIList::Create(name, column, 4);
}

// A null row or one without a figure is ignored before the sound plays. The card is opened first
// and then given the user and the figure.
void OpenFigureCardFrom(LockerEntryUIListElement* element) {
  if (!element || !element->Data()) return;
  engine::LogInfo("OnFigureClicked");
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::CardSlide1, 1, 1);
  if (FigureStatsCardPanel* card = FigureStatsCardPanel::CurrentOrNull()) {
    card->Open();
    card->InitPanel(MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"), element->Data());
  }
}

// ---------------------------------------------------------------- most wanted

std::optional<MostWantedPanel::MostWantedFigures> MostWantedPanel::Read(const std::string& text) {
  // With exceptions switched off, malformed text yields a discarded value, which fails the object
  // test below like any other non-object.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  MostWantedFigures figures;
  const std::pair<const char*, std::vector<uint32_t>*> members[] = {
      {"rare", &figures.rare}, {"uncommon", &figures.uncommon}, {"common", &figures.common}};
  for (const auto& [name, list] : members) {
    auto it = j.find(name);
    if (it == j.end()) continue;
    // One member of the wrong kind rejects the whole text, so a partly read set is never returned.
    if (!it->is_array()) return std::nullopt;
    for (const nlohmann::json& id : *it) {
      // Checked as 64 bits before narrowing, so a large id cannot wrap into another figure's:
      // 4294967295 is accepted, while 4294967296, -1, 1.5 and "7" each reject the text.
      if (!id.is_number_unsigned() || id.get<uint64_t>() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
      list->push_back(static_cast<uint32_t>(id.get<uint64_t>()));
    }
  }
  return figures;
}

void MostWantedPanel::Open() {
  Panel::Open();
  const std::string stored = engine::Device::Current().settings().GetString(kSettingKey);
  std::optional<MostWantedFigures> read = stored.empty() ? std::nullopt : Read(stored);
  // Only a missing or unreadable setting ends here. The text {} parses to three empty lists, so
  // the panel stays open with empty grids. On failure the lists of the previous opening are kept.
  if (!read) {
    if (!stored.empty()) engine::LogWarning("\"MostWantedPlayers\" could not be read: the panel shows nothing");
    Close();
    return;
  }
  mostWantedFigures = *read;
  UpdateNeeded();
}

void MostWantedPanel::UpdateNeeded() {
  // Filling only appends, so without this a second opening would show the cards twice.
  for (LockerEntryUIList* grid : {_rare.Get(), _uncommon.Get(), _common.Get()})
    if (grid) grid->Clear();
  Fill(_rare.Get(), mostWantedFigures.rare);
  Fill(_common.Get(), mostWantedFigures.common);
  Fill(_uncommon.Get(), mostWantedFigures.uncommon);
}

void MostWantedPanel::OnFigureClicked(LockerEntryUIListElement* element) { OpenFigureCardFrom(element); }

void MostWantedPanel::BuildLayout() {
  // The first grid marks a finished layout; a repeated call changes nothing.
  if (_rare) return;
  engine::GameObject* column = BuildFigureBrowser(this, "mostWanted_title", &_close);
  _rare = engine::Ref<LockerEntryUIList>(AddBrowserSection(column, "Rare", "mostWanted_title_rare"));
  _uncommon = engine::Ref<LockerEntryUIList>(AddBrowserSection(column, "Uncommon", "mostWanted_title_uncommon"));
  _common = engine::Ref<LockerEntryUIList>(AddBrowserSection(column, "Common", "mostWanted_title_common"));
}

void MostWantedPanel::Awake() {
  Panel::Awake();
  BuildLayout();
  engine::Ref<MostWantedPanel> self(this);
  for (LockerEntryUIList* grid : {_rare.Get(), _uncommon.Get(), _common.Get()})
    grid->OnElementClicked.AddListener([self](MirellFramework::UI::BaseListElement<FigurePtr>* row) {
      // A row of another type casts to null, which the card opener ignores.
      if (self) self->OnFigureClicked(dynamic_cast<LockerEntryUIListElement*>(row));
    });
  _close->onClick.AddListener([self] {
    if (self) self->Close();
  });
}

void MostWantedPanel::OnDestroy() {
  if (_close) _close->onClick.RemoveAllListeners();
}

MostWantedPanel* CreateMostWantedPanel(engine::GameObject* parent) {
  engine::GameObject* object = engine::ui::CreateRect("MostWantedPanel", parent);
  // Switched off before the panel component is attached, so the new panel starts hidden.
  object->SetActive(false);
  return object->AddComponent<MostWantedPanel>();
}
