#pragma once
// The title news: the latest five items are read at each menu load while the backend session is
// up; the unread ones ("NEWSID" + id not yet 1 in the stored settings) make the play page's news
// badge. A title or a body holds an English section between <EN> and </EN> and a French one
// between <FR> and </FR>; the news panel lists each item in the current language and marks every
// listed item read at its first opening.

#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/events/languages.h"
#include "framework/ui/lists.h"
#include "framework/ui/panel.h"
#include "platform/services/backend_client.h"

// One news item; read-only once made.
class NewsEntry {
 public:
  NewsEntry() = default;
  NewsEntry(std::string timeStamp, std::string id, std::string title, std::string body)
      : timeStamp_(std::move(timeStamp)), id_(std::move(id)), title_(std::move(title)), body_(std::move(body)) {}
  // The item's date and time as the backend gives it (ISO 8601, UTC).
  const std::string& NewsTimeStamp() const { return timeStamp_; }
  const std::string& NewsID() const { return id_; }
  const std::string& NewsTitle() const { return title_; }
  const std::string& NewsBody() const { return body_; }
  bool operator==(const NewsEntry&) const = default;

 private:
  std::string timeStamp_, id_, title_, body_;
};

class NewsManager : public engine::Behaviour, public MirellFramework::IEventHandler<MirellFramework::OnSceneLoaded> {
 public:
  static constexpr const char* kReadPrefix = "NEWSID";
  static constexpr int kCount = 5;

  // The device's news manager; none before one woke.
  static NewsManager* Instance();

  // The last items received, as they came.
  std::vector<engine::services::TitleNewsItem> _news;
  // One entry per received item, in the order of the answer, both language sections kept.
  std::vector<NewsEntry> newsDisplayed;
  // How many of them are unread.
  int _newsReadAmount = 0;

  // A menu load: asks for the latest five items when the backend session is up.
  void Handle(MirellFramework::OnSceneLoaded& e) override;
  void CallbackTitleNews(const std::vector<engine::services::TitleNewsItem>& items);
  // Stores "NEWSID" + id = 1 and takes one off the news badge.
  void HasReadNews(const std::string& id);
  // The section of that language; "error" for a value that is no language.
  static std::string ReadInMyLanguage(const std::string& text, Languages language);
  // The text between <tag> and the first </tag> after it; the whole text when either is missing.
  static std::string ExtractString(const std::string& text, const std::string& tag);
  // Opens the item in the window "NewsModalWindow", with one button that closes it.
  void Display(const NewsEntry& entry);

  const char* TypeName() const override { return "NewsManager"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
};

class NewsEntryUIListElement : public MirellFramework::UI::BaseListElement<NewsEntry> {
 public:
  engine::Ref<engine::Text> _newsTitle;
  engine::Ref<engine::Text> _newsBodyTruncated;
  // How many characters of the body the row shows.
  int _nbChar = 60;
  engine::Ref<engine::Button> _displayNews;

  // The title, and the first _nbChar characters of the body followed by "...".
  void UpdateElement() override;
  const char* TypeName() const override { return "NewsEntryUIListElement"; }

 protected:
  // The button plays the press sound and opens the row's item (wired when the row is made, so it
  // stays with the row in the list's pool).
  void Awake() override;
};

class NewsEntryUIList : public MirellFramework::UI::BaseList<NewsEntry> {
 public:
  const char* TypeName() const override { return "NewsEntryUIList"; }
};

class NewsPanel : public MirellFramework::UI::Panel {
 public:
  engine::Ref<NewsEntryUIList> _newsList;
  bool _newsLoaded = false;

  // At the first opening: lists the news in the current language, marks each read, clears the
  // badge. Later openings keep those rows.
  void Open() override;
  void Close() override;
  const char* TypeName() const override { return "NewsPanel"; }
};

// The news panel with its list and row template under parent (hidden); and the window template
// "NewsModalWindow".
NewsPanel* CreateNewsPanel(engine::GameObject* parent);
engine::TemplateRef MakeNewsModalWindowTemplate();
