/*
 * Drives the modal window queue, the windows themselves and a tooltip on a headless device, with
 * simulated time and pressed buttons. Requests are pushed to the ModalWindowManager, which opens
 * them through the UIManager after a short delay and goes on when a close event arrives. The tests
 * step frames between a push or click and the check, because the queue does not open a window
 * within the call. What ran is read from a shared log to which button and close actions add their
 * names, and from the captured error lines.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/event_dispatcher.h"
#include "framework/core/extensions.h"
#include "framework/core/object_extensions.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/tooltip.h"
#include "framework/ui/ui_manager.h"
#include "platform/engine/headless.h"
#include "platform/ui/input_sim.h"

namespace {

using namespace MirellFramework;
using namespace MirellFramework::UI;

// Uses the game's own data directory, so the tickets popup can be checked against its real English
// texts.
engine::DeviceOptions Screen() {
  engine::DeviceOptions o;
  o.resourcesRoot = HOCKEY_DATA_DIR;
  return o;
}

class ModalWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject::Create("App")->AddComponent<ApplicationController>();
    auto* root = engine::GameObject::Create("UI");
    // The root stays inactive until both components are added and the templates are set, so
    // activating it starts them with everything in place.
    root->SetActive(false);
    ui = root->AddComponent<UIManager>();
    ui->_modalWindowTemplates = {MakeModalWindowTemplate("ModalWindow"), MakeModalWindowTemplate("PopupModalWindow")};
    manager = root->AddComponent<ModalWindowManager>();
    root->SetActive(true);
    h.StepFrame();
  }
  // Builds a request whose actions leave a trace in the log: button i of "first" adds "first.Bi",
  // closing adds "first.closed". The title is captured by value, so the actions do not depend on
  // the caller's string.
  std::shared_ptr<ModalWindowSettings> Settings(const std::string& title, int buttons = -1) {
    auto s = std::make_shared<ModalWindowSettings>();
    s->title = title;
    // -1 leaves the button list unset, which gives the window a single Close button. 0 sets an
    // empty list, which the manager refuses.
    if (buttons >= 0) {
      s->buttons = std::vector<ModalWindowButton>{};
      for (int i = 0; i < buttons; ++i)
        s->buttons->push_back({"B" + std::to_string(i), [this, title, i] { log.push_back(title + ".B" + std::to_string(i)); }});
    }
    s->onCloseHandler = [this, title] { log.push_back(title + ".closed"); };
    return s;
  }
  ModalWindow* Window(const std::string& name) {
    for (auto& r : ui->modalWindows())
      if (r->gameObject()->name() == name) return r.Get();
    return nullptr;
  }
  // An empty string means that no window is open, whether there has been none yet or the current
  // one is closed.
  std::string OpenTitle() {
    ModalWindow* w = ui->currentModalWindow();
    return w && w->isOpen() ? w->_titleText->text : "";
  }
  // Presses the index-th visible button. Hidden children are skipped without being counted: with a
  // shown, a hidden and a shown child, index 1 presses the third. There must be a current window;
  // an index past the last visible button presses nothing.
  void ClickButton(int index) {
    ModalWindow* w = ui->currentModalWindow();
    engine::GameObject* row = w->_buttonsParentRect.Get();
    int seen = 0;
    for (engine::GameObject* c : row->children())
      if (c->activeSelf() && seen++ == index) c->GetComponent<engine::Button>()->Press();
  }

  // Runs at ten frames per second, so one StepFrame is the 0.1 s that the queue waits. Changing
  // the rate changes what the frame counts in these tests mean.
  engine::HeadlessDevice h{Screen(), 10.0};
  engine::DeviceScope scope{h.device()};
  UIManager* ui = nullptr;
  ModalWindowManager* manager = nullptr;
  std::vector<std::string> log;
};

TEST_F(ModalWindowsTest, QueuedWindowsOpenOneAfterTheOtherATenthOfASecondAfterEachClose) {
  manager->PushModalWindow(Settings("first", 1), "ModalWindow");
  manager->PushModalWindow(Settings("second", 2), "ModalWindow");
  manager->PushModalWindow(Settings("third"), "PopupModalWindow");
  // Pushing only schedules the opening; nothing is shown within the call.
  EXPECT_EQ(OpenTitle(), "");
  h.StepFrame();
  EXPECT_EQ(OpenTitle(), "first") << "0.1 s after the first push";
  h.StepFrames(5);
  EXPECT_EQ(OpenTitle(), "first") << "the others wait";
  ClickButton(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first.B0"})) << "a settings button runs its action, not the close action";
  // The window closes at once on the click, while the next request needs another frame.
  EXPECT_EQ(OpenTitle(), "");
  h.StepFrame();
  EXPECT_EQ(OpenTitle(), "second");
  EXPECT_EQ(ui->currentModalWindow()->shownButtonCount(), 2) << "only this request's buttons";
  ClickButton(1);
  h.StepFrame();
  EXPECT_EQ(OpenTitle(), "third");
  EXPECT_EQ(ui->currentModalWindow()->shownButtonCount(), 1) << "no buttons given: one Close";
  ClickButton(0);
  EXPECT_EQ(log.back(), "third.closed") << "the Close button runs the close action once";
  // Counted as well as compared, since a second run of the close action would leave the same last
  // entry.
  EXPECT_EQ(std::count(log.begin(), log.end(), "third.closed"), 1);
  EXPECT_FALSE(manager->showCurrentModal);
}

TEST_F(ModalWindowsTest, RefusedAndUnopenableRequestsAreReportedAndTheQueueGoesOn) {
  // Zero and three buttons are refused while pushing, so neither request enters the queue. The
  // unknown window name below is different: it is accepted and fails only when its turn comes.
  manager->PushModalWindow(Settings("empty", 0), "ModalWindow");
  manager->PushModalWindow(Settings("three", 3), "ModalWindow");
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "a window takes one or two buttons"), 2);
  EXPECT_TRUE(manager->queue.empty());

  manager->PushModalWindow(Settings("nowhere", 1), "NoSuchWindow");
  manager->PushModalWindow(Settings("after", 1), "ModalWindow");
  // Leaves time for the failed opening and then for the following request, which must not wait for
  // a close that never comes.
  h.StepFrames(3);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Modal window 'NoSuchWindow' could not open"));
  EXPECT_EQ(OpenTitle(), "after");

  // A window opened directly blocks a queued one without the override flag: it is skipped.
  ClickButton(0);
  auto direct = Settings("direct", 1);
  ui->ShowModalWindow(direct.get(), "PopupModalWindow");
  manager->PushModalWindow(Settings("blocked", 1), "ModalWindow");
  auto over = Settings("override", 1);
  over->overrideActiveModalWindow = true;
  manager->PushModalWindow(over, "ModalWindow");
  // Long enough for the queue to reach "blocked", report it, and go on to "override", which may
  // replace the window that was opened directly.
  h.StepFrames(4);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Modal window 'ModalWindow' could not open"));
  EXPECT_EQ(OpenTitle(), "override");
  EXPECT_NE(std::find(log.begin(), log.end(), "direct.closed"), log.end()) << "the replaced window's close action ran";
}

TEST_F(ModalWindowsTest, TheQueueShowsWhileItsOwnWindowIsOpenAndARequestThatOpensNothingIsSkipped) {
  // Two close notices before the scheduled run: two runs for one request. The second finds the
  // queue empty while the first one's window is open; a later request waits for its close.
  manager->PushModalWindow(Settings("first", 1), "ModalWindow");
  manager->PushModalWindow(Settings("second", 1), "ModalWindow");
  h.StepFrame();
  ClickButton(0);
  // The click has already sent one notice; this second one schedules another run although only
  // "second" is left in the queue.
  ApplicationController::Events().Publish(std::make_shared<OnCloseModalWindow>());
  h.StepFrames(2);
  EXPECT_EQ(OpenTitle(), "second");
  // The run that found the queue empty must not clear this flag while "second" is open, or the
  // push below would schedule itself as if nothing were shown.
  EXPECT_TRUE(manager->showCurrentModal);
  manager->PushModalWindow(Settings("third", 1), "ModalWindow");
  h.StepFrames(2);
  EXPECT_EQ(OpenTitle(), "second");
  ClickButton(0);
  h.StepFrame();
  EXPECT_EQ(OpenTitle(), "third") << "waited, not dropped";
  ClickButton(0);

  // A queued window with the override flag replacing the queue's own window: the next request
  // waits for the new window's close.
  auto over = Settings("over", 1);
  over->overrideActiveModalWindow = true;
  manager->PushModalWindow(Settings("under", 1), "ModalWindow");
  h.StepFrame();
  manager->PushModalWindow(over, "PopupModalWindow");
  manager->PushModalWindow(Settings("next", 1), "ModalWindow");
  // "under" is in fact still on screen, so the queue moves on while its own window is open and
  // "over" has to replace it.
  ApplicationController::Events().Publish(std::make_shared<OnCloseModalWindow>());  // "under" says it closed
  h.StepFrames(3);
  EXPECT_EQ(OpenTitle(), "over");
  ClickButton(0);
  h.StepFrame();
  EXPECT_EQ(OpenTitle(), "next");
  ClickButton(0);
  h.StepFrame();

  // A request without settings opens nothing: reported, and the queue goes on.
  manager->PushModalWindow(nullptr, "ModalWindow");
  manager->PushModalWindow(Settings("after", 1), "ModalWindow");
  h.StepFrames(3);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Modal window 'ModalWindow' could not open"));
  EXPECT_EQ(OpenTitle(), "after");
  ClickButton(0);
  EXPECT_FALSE(ui->ShowModalWindow(nullptr, "PopupModalWindow")) << "nothing opened is not reported as shown";
  // One line in total, from the null request in the queue. The direct call above reports its
  // failure through its return value only.
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "could not open"), 1);
}

TEST_F(ModalWindowsTest, ARecordPushedTwiceIsHookedOnceAndTheTicketsPopupWaitsItsDelay) {
  auto s = Settings("twice", 1);
  manager->PushModalWindow(s, "ModalWindow");
  // The same record, not an equal one. If each push added its own close hook, a single click would
  // send two notices.
  manager->PushModalWindow(s, "ModalWindow");
  h.StepFrame();
  // Lines logged so far are subtracted, so only the click is measured.
  int notices = h.capture().Count(engine::LogLevel::Info, "ON CLOSE");
  ClickButton(0);
  EXPECT_EQ(h.capture().Count(engine::LogLevel::Info, "ON CLOSE"), notices + 1) << "one close notice per click";
  h.StepFrame();
  // The record comes up a second time and is closed, leaving the queue free for the tickets popup.
  ClickButton(0);
  h.StepFrames(3);

  // The popup's title and message are texts of the language file, so a manager has to be loaded
  // first.
  engine::GameObject::Create("Texts")->AddComponent<LanguageManager>();
  h.StepFrame();
  manager->DoPopupTickets(25, 0.5f);
  // 0.45 s is just short of the 0.5 s delay. The 0.3 s below bring the total to 0.75 s, which
  // leaves room for the 0.1 s frames.
  h.Advance(0.45);
  EXPECT_EQ(OpenTitle(), "");
  h.Advance(0.3);
  EXPECT_EQ(OpenTitle(), "Tickets received");
  EXPECT_EQ(ui->currentModalWindow()->_messageText->text, "You received 25 tickets!");
  // The ticket amount is back at zero once the popup has shown it.
  EXPECT_EQ(manager->Value, 0u);

  ModalWindowManager::ModalWindowPanelSettings yesNo;
  manager->CreateModalWindow(yesNo);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "this scene has no ModalWindowPanel"));
}

TEST_F(ModalWindowsTest, PicturesGetTheirPreferredHeightAndAWindowWithoutOneHidesItsImage) {
  struct Case {
    int asked;
    float got;
  } cases[] = {{0, 100}, {-5, 100}, {300, 300}};
  // Heights of zero or less become 100, a positive one is taken as it is: -5 gives 100, 300 gives
  // 300.
  for (auto c : cases) {
    auto s = Settings("pic", 1);
    s->image = engine::Texture::Solid(4, 4, engine::Color::White());
    s->imagePreferredHeight = c.asked;
    // The window of the previous pass is still open; without the flag it would block this one.
    s->overrideActiveModalWindow = true;
    ui->ShowModalWindow(s.get(), "ModalWindow");
    engine::Image* image = ui->currentModalWindow()->_imageComponent.Get();
    EXPECT_TRUE(image->gameObject()->activeSelf());
    EXPECT_EQ(image->GetComponent<engine::LayoutElement>()->preferredHeightValue, c.got);
  }
  auto plain = Settings("plain", 1);
  plain->overrideActiveModalWindow = true;
  ui->ShowModalWindow(plain.get(), "");
  // The windows before this one showed pictures, so the image must be switched off again and not
  // just left alone.
  EXPECT_FALSE(ui->currentModalWindow()->_imageComponent->gameObject()->activeSelf());
}

// Pictures to look at, kept as artifacts of the test run.
TEST_F(ModalWindowsTest, ScreenshotsOfWindowsAndATooltip) {
  engine::SoftwareRenderer renderer(1080, 1920);
  // The UI system gets a pointer to a local object. It is taken back at the end of the test, and
  // the checks in between are EXPECT, which do not leave the test early, so that line is reached.
  engine::UiSystem::Current().SetRenderer(&renderer);
  std::filesystem::create_directories("screenshots");
  auto one = Settings("Match found", 1);
  one->message = "Your opponent is ready. Good luck!";
  (*one->buttons)[0].text = "PLAY";
  ui->ShowModalWindow(one.get(), "ModalWindow");
  // Lets the opened window be laid out and drawn before the picture is saved.
  h.StepFrames(2);
  EXPECT_TRUE(renderer.SavePng("screenshots/modal_window_one_button.png"));
  auto two = Settings("Leave the match?", 2);
  two->message = "You will lose the cups of this match.";
  (*two->buttons)[0].text = "STAY";
  (*two->buttons)[1].text = "LEAVE";
  two->overrideActiveModalWindow = true;
  ui->ShowModalWindow(two.get(), "ModalWindow");
  h.StepFrames(2);
  EXPECT_TRUE(renderer.SavePng("screenshots/modal_window_two_buttons.png"));
  // Clears the window away so the last picture shows the tooltip alone.
  ui->CloseModalWindow();

  auto* tipRoot = engine::GameObject::Create("TipHolder", ui->tooltipCanvas()->gameObject());
  tipRoot->rectTransform().sizeDelta = {420, 120};
  auto* back = tipRoot->AddComponent<engine::Image>();
  back->color = engine::Color::FromRGBA8(16, 36, 66);
  auto* tip = tipRoot->AddComponent<Tooltip>();
  auto* text = engine::ui::CreateText("Text", tipRoot, "", 40);
  text->gameObject()->rectTransform().Stretch();
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color::White();
  tip->textComponent = engine::Ref<engine::Text>(text);
  struct Middle : ICursorPositionProvider {
    engine::Vector3 cursorPosition() const override { return {400, 1000, 0}; }
  } centre;
  // Also a pointer to a local object, so it is reset to null before the test ends.
  CursorUtility::SetCursorPositionProvider(&centre);
  TooltipSettings settings{"Shot 4  Pass 3", 0, nullptr};
  ui->ShowTooltip(tip, &settings);
  h.StepFrames(2);
  EXPECT_TRUE(renderer.SavePng("screenshots/tooltip.png"));
  CursorUtility::SetCursorPositionProvider(nullptr);
  engine::UiSystem::Current().SetRenderer(nullptr);
}

}  // namespace
