/*
 * Sorts the figures of the configuration's dictionary into two grids, by each entry's `hot` flag.
 * The widgets and listeners are made in Awake, the contents on an opening, because the dictionary
 * may be empty before then. After one fill `loaded` keeps the grids as they are.
 */
#include "menus/collection/hot_and_cold_panel.h"

#include "match/model/game_configuration.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/collection/most_wanted_panel.h"

void HotAndColdPanel::Open() {
  Panel::Open();
  if (loaded) return;
  // `loaded` stays false on this path, so the next opening looks at the dictionary again.
  if (GameConfiguration::instance().HotAndColdDictionary.empty()) {
    Close();
    return;
  }
  Load();
}

void HotAndColdPanel::Load() {
  if (_hot) _hot->Clear();
  if (_cold) _cold->Clear();
  for (const auto& [id, entry] : GameConfiguration::instance().HotAndColdDictionary) {
    // An id the catalogue does not know is skipped.
    FigurePtr f = GameConfiguration::figuresInfos().Find(id);
    LockerEntryUIList* grid = entry.hot ? _hot.Get() : _cold.Get();
    if (f && grid) grid->Add(f);
  }
  loaded = true;
}

void HotAndColdPanel::BuildLayout() {
  // `_hot` doubles as the mark that the layout exists, so a second call adds nothing.
  if (_hot) return;
  engine::GameObject* column = BuildFigureBrowser(this, "hotAndCold_title", &_close);
  _hot = engine::Ref<LockerEntryUIList>(AddBrowserSection(column, "Hot", "hotAndCold_title_hot"));
  _cold = engine::Ref<LockerEntryUIList>(AddBrowserSection(column, "Cold", "hotAndCold_title_cold"));
}

void HotAndColdPanel::Awake() {
  Panel::Awake();
  BuildLayout();
  engine::Ref<HotAndColdPanel> self(this);
  for (LockerEntryUIList* grid : {_hot.Get(), _cold.Get()})
    grid->OnElementClicked.AddListener([](MirellFramework::UI::BaseListElement<FigurePtr>* row) {
      OpenFigureCardFrom(dynamic_cast<LockerEntryUIListElement*>(row));
    });
  _close->onClick.AddListener([self] {
    if (self) self->Close();
  });
}

void HotAndColdPanel::OnDestroy() {
  if (_close) _close->onClick.RemoveAllListeners();
}

HotAndColdPanel* CreateHotAndColdPanel(engine::GameObject* parent) {
  engine::GameObject* object = engine::ui::CreateRect("HotAndColdPanel", parent);
  object->SetActive(false);
  return object->AddComponent<HotAndColdPanel>();
}
