// The title news against the local backend: the latest five at each menu load while connected,
// the unread count from the stored "NEWSID" + id, the language sections, the news panel marking
// what it lists as read, the rows and the news window.

#include <fstream>

#include "backend/backend_links.h"
#include "backend/news_manager.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "service_fixture.h"

namespace backendtest {
namespace {

using namespace MirellFramework;
using engine::LogLevel;

// Serves its own content folder, so the tests know each news item, and replaces the interface by
// links that note their calls in badge, in order. A test usually publishes a menu load, lets the
// requests settle and then compares the lists and the badge.
class NewsTest : public BackendServiceTest {
 protected:
  void SetUp() override {
    // Seven items n1..n7, one a day: the latest five are n7..n3.
    dataDir_ = dir_ / "content";
    // The content is complete before BackendServiceTest::SetUp runs, so that whatever it starts
    // finds the news in place.
    std::filesystem::create_directories(dataDir_);
    const auto fixture = std::filesystem::path(HOCKEY_TEST_DATA).parent_path() / "server" / "fixtures" / "data";
    std::filesystem::copy_file(fixture / "Figures.json", dataDir_ / "Figures.json");
    json news = json::array();
    for (int i = 1; i <= 7; ++i) {
      // The number also becomes the last digit of the date, which holds for up to nine items.
      std::string n = std::to_string(i);
      news.push_back({{"id", "n" + n},
                      {"date", "2026-01-0" + n + "T10:00:00Z"},
                      {"title", "<EN>Title " + n + "</EN><FR>Titre " + n + "</FR>"},
                      {"body", "<EN>Body " + n + "</EN><FR>Corps " + n + "</FR>"}});
    }
    // The index is one less than the id, so these three lines change n7, n6 and n5, the newest
    // items: text between sections, no markers at all, and a section left open.
    news[6]["title"] = "<FR>Septième</FR> and <EN>Seventh</EN>";
    news[5]["title"] = "Plain title";
    news[4]["title"] = "<EN>Fifth, never closed";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the base set-up below.
    std::ofstream(dataDir_ / "News.json") << json{{"news", news}}.dump();
    BackendServiceTest::SetUp();

    BackendLinks& links = BackendLinks::Current();
    // Reads playPage at each call, so a test can take the play page away in mid-course.
    links.playPanelExists = [this] { return playPage; };
    links.updateNewsNotification = [this](int n) { badge.push_back("update " + std::to_string(n)); };
    links.dequeueNewsNotification = [this] { badge.push_back("dequeue"); };
    links.displayNewsIcon = [this] { badge.push_back("icon"); };
    app = engine::GameObject::Create("App");
    news_ = app->AddComponent<NewsManager>();
  }

  void MenuLoaded() {
    ObjectExtensions::Publish(this, std::make_shared<OnSceneLoaded>());
    Settle();
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> out;
    for (const NewsEntry& e : news_->newsDisplayed) out.push_back(e.NewsID());
    return out;
  }
  // The interface of a menu scene: a canvas, the modal windows with "NewsModalWindow", a panel.
  NewsPanel* MakePanel() {
    auto* root = engine::GameObject::Create("UI");
    // Inactive while it is put together, so the window templates and the ModalWindowManager are in
    // place by the time it becomes active.
    root->SetActive(false);
    ui = root->AddComponent<UI::UIManager>();
    ui->_modalWindowTemplates = {MakeNewsModalWindowTemplate()};
    root->AddComponent<ModalWindowManager>();
    root->SetActive(true);
    auto* canvas = engine::ui::CreateCanvas("Canvas");
    NewsPanel* panel = CreateNewsPanel(canvas->gameObject());
    device().StepFrame();
    return panel;
  }

  bool playPage = true;
  std::vector<std::string> badge;
  engine::GameObject* app = nullptr;
  NewsManager* news_ = nullptr;
  UI::UIManager* ui = nullptr;
};

// The stored settings alone decide what is unread. Of n7 to n3, two are marked read, so 3 remain.
// The count is worked out with or without a play page; only the badge calls depend on the page.
TEST_F(NewsTest, TheLatestFiveAtEachMenuLoadWhileConnectedAndTheUnreadCount) {
  EXPECT_EQ(NewsManager::Instance(), news_);
  EXPECT_EQ(ApplicationController::Registry().Resolve<NewsManager>("NewsManager"), news_);

  MenuLoaded();
  EXPECT_TRUE(client_->Of("GetTitleNews").empty()) << "no session: no request";
  EXPECT_TRUE(badge.empty());

  ASSERT_TRUE(SignIn());
  // The two literals are joined by the language into the single key "NEWSIDn4".
  device()->settings().SetInt("NEWSID" "n4", 1);
  device()->settings().SetInt("NEWSID" "n6", 1);
  MenuLoaded();
  ASSERT_EQ(client_->Of("GetTitleNews").size(), 1u);
  EXPECT_EQ(client_->Of("GetTitleNews")[0].body, json::parse(R"({"Count":5})"));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"n7", "n6", "n5", "n4", "n3"}));
  EXPECT_EQ(news_->newsDisplayed[0].NewsTitle(), "<FR>Septième</FR> and <EN>Seventh</EN>") << "both sections kept";
  // The content has no fraction of a second; the backend's answer adds the milliseconds.
  EXPECT_EQ(news_->newsDisplayed[4].NewsTimeStamp(), "2026-01-03T10:00:00.000Z");
  EXPECT_EQ(news_->_newsReadAmount, 3);
  EXPECT_EQ(badge, std::vector<std::string>{"update 3"});

  // Without a play page the lists are filled and no badge changes.
  playPage = false;
  badge.clear();
  // Emptied so that the five entries found below can only come from the second load.
  news_->newsDisplayed.clear();
  MenuLoaded();
  EXPECT_EQ(news_->_newsReadAmount, 3);
  EXPECT_EQ(Ids().size(), 5u);
  EXPECT_TRUE(badge.empty());

  // A failed read keeps the lists and the badge.
  playPage = true;
  server_->faults().SetStatus("GetTitleNews", 500);
  // A count that five items can never give, so finding it again proves that the failed read did
  // not touch it.
  news_->_newsReadAmount = 99;
  MenuLoaded();
  server_->faults().Clear();
  EXPECT_EQ(news_->_newsReadAmount, 99);
  EXPECT_EQ(Ids().size(), 5u);
  EXPECT_TRUE(badge.empty());
}

// The first complete section of the language is shown without its markers. If there is none, the
// whole text is shown, markers included, so the reader gets something in the wrong language rather
// than nothing. An empty section is a complete one and gives an empty text.
TEST_F(NewsTest, TheSectionOfTheLanguageOrTheWholeText) {
  struct Case {
    std::string text;
    Languages language;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"<FR>Salut</FR><EN>Hello</EN>", Languages::en, "Hello"},
      {"<FR>Salut</FR><EN>Hello</EN>", Languages::fr, "Salut"},
      {"before <EN>Hello</EN> after", Languages::en, "Hello"},
      {"No markers", Languages::en, "No markers"},
      {"No markers", Languages::fr, "No markers"},
      {"<EN>Only English</EN>", Languages::fr, "<EN>Only English</EN>"},
      {"<EN>One</EN><EN>Two</EN>", Languages::en, "One"},
      {"<EN></EN>", Languages::en, ""},
      {"<EN>Hello</EN>", static_cast<Languages>(2), "error"},
  };
  for (const Case& c : cases) EXPECT_EQ(NewsManager::ReadInMyLanguage(c.text, c.language), c.shown) << c.text;
  // A missing language is an ordinary case and must not be logged; a marker without its partner,
  // as in the two calls below, is.
  EXPECT_FALSE(log().Contains("Extract string exception"));
  EXPECT_EQ(NewsManager::ExtractString("<FR>Jamais fermé", "FR"), "<FR>Jamais fermé");
  // Both markers are present but in the wrong order; the closing one is searched for after the
  // opening one.
  EXPECT_EQ(NewsManager::ExtractString("</EN>Late<EN>Open", "EN"), "</EN>Late<EN>Open") << "no closing marker after it";
  EXPECT_TRUE(log().Contains("Extract string exception, actual value is : "));
}

TEST_F(NewsTest, ThePanelListsInTheCurrentLanguageAndMarksEveryItemRead) {
  ASSERT_TRUE(SignIn());
  MenuLoaded();
  ASSERT_EQ(news_->_newsReadAmount, 5);
  auto* language = app->AddComponent<LanguageManager>();
  // The loaded entries still hold all sections, so the language may change between the menu load
  // and the opening of the panel, which picks the section.
  language->LoadLanguageFile(Languages::fr);
  NewsPanel* panel = MakePanel();
  // Drops the call left by the menu load, so that only those of the panel are compared.
  badge.clear();

  panel->Open();
  EXPECT_TRUE(panel->isOpen());
  NewsEntryUIList* list = panel->_newsList.Get();
  ASSERT_EQ(list->Count(), 5);
  EXPECT_EQ((*list)[0].NewsTitle(), "Septième");
  EXPECT_EQ((*list)[1].NewsTitle(), "Plain title");
  EXPECT_EQ((*list)[2].NewsTitle(), "<EN>Fifth, never closed") << "no French section: the whole text";
  EXPECT_EQ((*list)[4].NewsBody(), "Corps 3");
  EXPECT_EQ((*list)[4].NewsTimeStamp(), "2026-01-03T10:00:00.000Z");
  for (const char* id : {"n7", "n6", "n5", "n4", "n3"}) EXPECT_EQ(device()->settings().GetInt(std::string("NEWSID") + id), 1) << id;
  // One dequeue for each item newly marked read, then a single update with the new count.
  EXPECT_EQ(badge, (std::vector<std::string>{"dequeue", "dequeue", "dequeue", "dequeue", "dequeue", "update 0"}));

  // Reopened, it keeps the rows it built; a later menu load counts them read.
  panel->Close();
  EXPECT_FALSE(panel->isOpen());
  badge.clear();
  MenuLoaded();
  EXPECT_EQ(news_->_newsReadAmount, 0);
  // With nothing unread the plain icon is shown instead of an update with 0.
  EXPECT_EQ(badge, (std::vector<std::string>{"icon"}));
  // Leaves four entries in the manager; the list still shows five because opening again does not
  // rebuild it.
  news_->newsDisplayed.pop_back();
  panel->Open();
  EXPECT_EQ(list->Count(), 5);

  // A row opens its item in the news window, whose one button closes it.
  auto* row = static_cast<NewsEntryUIListElement*>(list->ElementAt(0));
  EXPECT_EQ(row->_newsTitle->text, "Septième");
  row->_displayNews->Press();
  // Gives the window time to open before it is looked up.
  device().Advance(0.2);
  UI::ModalWindow* window = ui->currentModalWindow();
  ASSERT_TRUE(window && window->isOpen());
  EXPECT_EQ(window->gameObject()->name(), "NewsModalWindow");
  EXPECT_EQ(window->_titleText->text, "Septième");
  EXPECT_EQ(window->_messageText->text, "Corps 7");
  ASSERT_EQ(window->shownButtonCount(), 1);
  // The parent also holds buttons that are not shown, so the one visible button is found by its
  // active state.
  for (engine::GameObject* b : window->_buttonsParentRect->children())
    if (b->activeSelf()) {
      EXPECT_EQ(b->GetComponentInChildren<engine::Text>()->text, "Fermer");
      b->GetComponent<engine::Button>()->Press();
    }
  EXPECT_FALSE(window->isOpen());
}

// The dots are added even when nothing was cut: limits of 40 and 10 both show the ten characters
// and then the dots. A limit of 0 leaves the dots alone.
TEST_F(NewsTest, ARowShowsTheTitleAndTheBodysFirstCharactersThenDots) {
  auto* canvas = engine::ui::CreateCanvas("Canvas");
  NewsPanel* panel = CreateNewsPanel(canvas->gameObject());
  NewsEntryUIList* list = panel->_newsList.Get();
  list->Add(NewsEntry("t", "a", "Short", "0123456789"));
  auto* row = static_cast<NewsEntryUIListElement*>(list->ElementAt(0));
  struct Case {
    int nbChar;
    std::string body;
    std::string shown;
  };
  // Characters are counted, not bytes: "Défié" is 5 characters but 7 bytes in UTF-8, and a cut
  // after 5 bytes would give "Défi".
  for (const Case& c : std::vector<Case>{{40, "0123456789", "0123456789..."},
                                          {10, "0123456789", "0123456789..."},
                                          {4, "0123456789", "0123..."},
                                          {5, "Défié de près", "Défié..."},
                                          {0, "abc", "..."}}) {
    row->_nbChar = c.nbChar;
    row->SetData(NewsEntry("t", "a", "Title", c.body));
    EXPECT_EQ(row->_newsBodyTruncated->text, c.shown) << c.nbChar << " " << c.body;
    EXPECT_EQ(row->_newsTitle->text, "Title");
  }
  // With rich text off, tags in a title stay visible as text and do not change how it looks.
  EXPECT_FALSE(row->_newsTitle->richText) << "the operators' text is shown as it is";
}

}  // namespace
}  // namespace backendtest
