/*
 * Fetches the title news at scene loads, counts the unread items and shows them in a panel and a
 * modal window. NewsManager keeps the entries with both language sections; NewsPanel copies them,
 * reduced to one language, into a list whose rows hand their entry back to NewsManager::Display.
 * The read marks in the device settings join the two sides: CallbackTitleNews counts the items
 * without one, and opening the panel writes them. Badge changes go out through functions in
 * BackendLinks, each tested before it is called.
 */
#include "backend/news_manager.h"

#include "backend/backend_links.h"
#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/scroll_view.h"
#include "platform/engine/device.h"
#include "platform/engine/utf8.h"

using MirellFramework::ApplicationController;

namespace {

// OnDestroy does not empty this slot; Instance() relies on the Ref to stop resolving, so callers
// test its result for null.
struct NewsManagerSlot {
  engine::Ref<NewsManager> manager;
};

void PressSound() { MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1); }

}  // namespace

// ---------------------------------------------------------------- manager

NewsManager* NewsManager::Instance() { return engine::Device::Current().Get<NewsManagerSlot>().manager.Get(); }

void NewsManager::Awake() {
  engine::Device::Current().Get<NewsManagerSlot>().manager = engine::Ref<NewsManager>(this);
  ApplicationController::Registry().Register<NewsManager>(this, "NewsManager");
  subscriptions_.Subscribe<MirellFramework::OnSceneLoaded>(this);
}

void NewsManager::OnDestroy() {
  subscriptions_.Clear();
  ApplicationController::Registry().Remove(this);
}

void NewsManager::Handle(MirellFramework::OnSceneLoaded&) {
  PlayFabManager& backend = PlayFabManager::Instance();
  // Without a session nothing is requested and the items of the last answer stay; the next scene
  // load tries again.
  if (!backend.IsConnected()) return;
  engine::Ref<NewsManager> self(this);
  backend.ClientGetTitleNews(kCount, [self](const std::vector<engine::services::TitleNewsItem>& items) {
    if (NewsManager* manager = self.Get()) manager->CallbackTitleNews(items);
  });
}

// Replaces the lists and counts from zero, so repeated answers do not add up. Despite its name,
// _newsReadAmount counts unread items: five items of which two have a stored 1 give 3.
void NewsManager::CallbackTitleNews(const std::vector<engine::services::TitleNewsItem>& items) {
  _news = items;
  _newsReadAmount = 0;
  newsDisplayed.clear();
  const engine::Settings& settings = engine::Device::Current().settings();
  for (const auto& item : items) {
    if (settings.GetInt(kReadPrefix + item.NewsId, 0) == 0) ++_newsReadAmount;
    newsDisplayed.emplace_back(item.Timestamp, item.NewsId, item.Title, item.Body);
  }
  BackendLinks& links = BackendLinks::Current();
  // Entries and count are already stored here, so the news panel can list them even if no play
  // page exists to show the badge.
  if (!links.playPanelExists || !links.playPanelExists()) return;
  if (_newsReadAmount == 0) {
    if (links.displayNewsIcon) links.displayNewsIcon();
  } else if (links.updateNewsNotification) {
    links.updateNewsNotification(_newsReadAmount);
  }
}

// Does not look at the earlier mark: a second call for the same id stores the same 1 and calls the
// badge function again.
void NewsManager::HasReadNews(const std::string& id) {
  engine::Device::Current().settings().SetInt(kReadPrefix + id, 1);
  BackendLinks& links = BackendLinks::Current();
  if (links.dequeueNewsNotification) links.dequeueNewsNotification();
}

std::string NewsManager::ReadInMyLanguage(const std::string& text, Languages language) {
  switch (language) {
    case Languages::fr: return ExtractString(text, "FR");
    case Languages::en: return ExtractString(text, "EN");
  }
  return "error";
}

// With tag EN the opening mark is four characters long. For a text that begins with it, followed
// by "Hi" and the closing mark, from is 4 and end is 6, so substr(4, 2) gives "Hi". The search is
// case-sensitive.
std::string NewsManager::ExtractString(const std::string& text, const std::string& tag) {
  const std::string open = "<" + tag + ">";
  const std::string close = "</" + tag + ">";
  const size_t start = text.find(open);
  // A text without the opening mark counts as valid for any language and is returned without a log
  // line; only a missing closing mark is logged.
  if (start == std::string::npos) return text;
  const size_t from = start + open.size();
  // Searching from the end of the opening mark keeps end at or above from, so the length below
  // cannot wrap around.
  const size_t end = text.find(close, from);
  if (end == std::string::npos) {
    engine::LogWarning("Extract string exception, actual value is : no " + close + " after " + open);
    return text;
  }
  return text.substr(from, end - from);
}

// Shows the entry's text as given. Rows pass entries already reduced to one language; an entry
// straight from newsDisplayed would appear with both sections and their marks.
void NewsManager::Display(const NewsEntry& entry) {
  ModalWindowManager* windows = ModalWindowManager::Instance();
  if (!windows) {
    engine::LogWarning("NewsManager.Display: no modal window manager");
    return;
  }
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->title = entry.NewsTitle();
  settings->message = entry.NewsBody();
  settings->parameter = entry.NewsID();
  // A button without an action only closes the window.
  settings->buttons = std::vector<MirellFramework::UI::ModalWindowButton>{
      {MirellFramework::LanguageManager::Text("shop_sequence_close"), nullptr}};
  // The window is found by this name, so it has to stay equal to the one in
  // MakeNewsModalWindowTemplate.
  windows->PushModalWindow(settings, "NewsModalWindow");
}

// ---------------------------------------------------------------- list row

void NewsEntryUIListElement::UpdateElement() {
  const NewsEntry& entry = Data();
  if (engine::Text* title = _newsTitle.Get()) title->text = entry.NewsTitle();
  // A negative _nbChar counts as 0, as the cast would otherwise turn it into a huge length. The
  // dots are added to short bodies too: "Hello" shows as "Hello...".
  if (engine::Text* body = _newsBodyTruncated.Get())
    body->text = engine::Utf8Prefix(entry.NewsBody(), _nbChar < 0 ? 0 : static_cast<size_t>(_nbChar)) + "...";
}

void NewsEntryUIListElement::Awake() {
  // The listener is added only if _displayNews is set by the time the row wakes, so the template
  // has to assign it before then.
  if (engine::Button* button = _displayNews.Get()) {
    engine::Ref<NewsEntryUIListElement> self(this);
    button->onClick.AddListener([self] {
      NewsEntryUIListElement* row = self.Get();
      if (!row) return;
      PressSound();
      // Data() is read at the press, not when the listener is added, so a pooled row that was
      // given another entry opens the one it now shows.
      if (NewsManager* manager = NewsManager::Instance()) manager->Display(row->Data());
    });
  }
}

// ---------------------------------------------------------------- panel

void NewsPanel::Open() {
  Panel::Open();
  // The base class opens the panel each time, but the rows are built once: news or a language
  // change that come later do not alter them.
  if (_newsLoaded) return;
  NewsManager* manager = NewsManager::Instance();
  NewsEntryUIList* list = _newsList.Get();
  if (manager && list) {
    // English stands in when there is no language manager.
    const Languages language = MirellFramework::LanguageManager::instance()
                                   ? MirellFramework::LanguageManager::instance()->currentLanguage()
                                   : Languages::en;
    for (const NewsEntry& entry : manager->newsDisplayed) {
      // A new entry is made for the row, so the manager's own entry keeps both language sections.
      list->Add(NewsEntry(entry.NewsTimeStamp(), entry.NewsID(), NewsManager::ReadInMyLanguage(entry.NewsTitle(), language),
                          NewsManager::ReadInMyLanguage(entry.NewsBody(), language)));
      manager->HasReadNews(entry.NewsID());
    }
  }
  BackendLinks& links = BackendLinks::Current();
  // The loop above takes one off the badge for each listed item, whether it was unread or not, so
  // the count is then set to zero outright.
  if (links.updateNewsNotification) links.updateNewsNotification(0);
  _newsLoaded = true;
}

void NewsPanel::Close() {
  Panel::Close();
  PressSound();
}

// ---------------------------------------------------------------- layout

namespace {

engine::Text* PlainText(const std::string& name, engine::GameObject* parent, int size, engine::Vector2 position,
                        engine::Vector2 box) {
  engine::Text* text = engine::ui::CreateText(name, parent, "", size, position, box);
  // The news come from the operators: no markup.
  text->richText = false;
  // The texts take no pointer hits, which leaves presses to the button on the row.
  text->raycastTarget = false;
  text->alignment = engine::TextAnchor::UpperLeft;
  return text;
}

engine::TemplateRef NewsRowTemplate() {
  return engine::MakeTemplate("NewsEntry", [](engine::GameObject& row) {
    // The height is given twice, for the rectangle and as the preferred height for the layout
    // group that stacks the rows; change both together.
    row.rectTransform().sizeDelta = {960, 220};
    row.AddComponent<engine::LayoutElement>()->preferredHeightValue = 220;
    auto* back = row.AddComponent<engine::Image>();
    back->color = engine::Color::FromRGBA8(36, 46, 66);
    auto* button = row.AddComponent<engine::Button>();
    auto* element = row.AddComponent<NewsEntryUIListElement>();
    element->_newsTitle = engine::Ref<engine::Text>(PlainText("Title", &row, 44, {0, 55}, {900, 60}));
    element->_newsBodyTruncated = engine::Ref<engine::Text>(PlainText("Body", &row, 34, {0, -35}, {900, 110}));
    element->_displayNews = engine::Ref<engine::Button>(button);
  });
}

}  // namespace

NewsPanel* CreateNewsPanel(engine::GameObject* parent) {
  engine::GameObject* root = engine::GameObject::Create("NewsPanel", parent);
  // Inactive from the start, so the panel does not show while its parts are added; it is returned
  // in that state.
  root->SetActive(false);
  root->rectTransform().Stretch();
  auto* back = root->AddComponent<engine::Image>();
  back->color = engine::Color::FromRGBA8(14, 32, 58);
  auto* panel = root->AddComponent<NewsPanel>();

  auto* close = engine::ui::CreateButton("Close", root, "X", {430, 860}, {120, 120});
  engine::Ref<NewsPanel> self(panel);
  close->onClick.AddListener([self] {
    if (NewsPanel* p = self.Get()) p->Close();
  });

  auto* view = engine::ui::CreateRect("List", root, {0, -80}, {1000, 1560});
  engine::GameObject* content = MirellFramework::UI::MakeVerticalScrollView(view).content;
  auto* rows = content->AddComponent<engine::VerticalLayoutGroup>();
  rows->spacing = 24;
  rows->childForceExpandHeight = false;
  rows->padding = {20, 20, 20, 20};
  // The list is added while its view is off, so the row template is already set when the view is
  // switched on again.
  view->SetActive(false);
  auto* list = view->AddComponent<NewsEntryUIList>();
  list->listElementTemplate = NewsRowTemplate();
  view->SetActive(true);
  panel->_newsList = engine::Ref<NewsEntryUIList>(list);
  return panel;
}

engine::TemplateRef MakeNewsModalWindowTemplate() { return MirellFramework::UI::MakeModalWindowTemplate("NewsModalWindow"); }
