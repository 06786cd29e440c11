/*
 * Builds interface widgets on a headless device, drives them, and checks what they show and
 * report. Each test puts its objects on a fresh canvas, feeds in pointer events, key presses,
 * frames or simulated time, and then reads the widgets' fields, the captured log or the device's
 * flags. Time moves only when a test steps a frame or advances the device, so the expected values
 * are tied to exact moments. The web image test also runs a local HTTP server on a second thread,
 * and shares atomics with it to decide when answers arrive.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "framework/core/object_extensions.h"
#include "framework/ui/auto_type_text.h"
#include "framework/ui/drag_drop.h"
#include "framework/ui/floating_text.h"
#include "framework/ui/image_www.h"
#include "framework/ui/small_behaviours.h"
#include "platform/engine/headless.h"
#include "platform/ui/input_sim.h"

namespace {

using namespace MirellFramework;
using namespace MirellFramework::UI;

class WidgetsTest : public ::testing::Test {
 protected:
  // The order of these members matters: the device is built first, then made current by the scope,
  // and only then is the canvas created. They are destroyed in the reverse order, so the scope
  // ends before its device does.
  engine::HeadlessDevice h{engine::DeviceOptions{}, 20.0};
  engine::DeviceScope scope{h.device()};
  engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
};

TEST_F(WidgetsTest, DragFromSourceToTargetAndToNowhere) {
  auto* source = engine::ui::CreateImage("Source", canvas->gameObject(), engine::Color::White(), {-300, 0}, {150, 150});
  auto* drag = source->gameObject()->AddComponent<DragElement>();
  auto* target = engine::ui::CreateImage("Target", canvas->gameObject(), engine::Color::White(), {300, 0}, {200, 200});
  auto* border = engine::ui::CreateImage("Border", target->gameObject(), engine::Color::FromRGBA8(10, 20, 30), {0, 0}, {210, 210});
  // The border lies over the target and is larger, 210 by 210 against 200 by 200, so it is kept
  // out of raycasts and the pointer meets the target itself.
  border->raycastTarget = false;
  // The container is added while its object is inactive, so its border is already assigned when
  // the object becomes active.
  target->gameObject()->SetActive(false);
  auto* drop = target->gameObject()->AddComponent<DropContainer>();
  drop->_bordersImage = engine::Ref<engine::Image>(border);
  target->gameObject()->SetActive(true);
  std::vector<engine::GameObject*> received;
  drop->OnReceiveDrop.AddListener([&](DropContainer*, engine::GameObject* g) { received.push_back(g); });
  h.StepFrame();
  engine::InputSimulator input(h);
  engine::Vector2 from = input.CenterOf(source->gameObject()), to = input.CenterOf(target->gameObject());

  input.Down(from);
  // This move begins the drag while the pointer is still far from the target, so the icon is
  // checked before any container is involved.
  input.Move(from + engine::Vector2{60, 0});
  ASSERT_TRUE(drag->activeIcon()) << "an icon follows the pointer";
  input.Move(to);
  EXPECT_EQ(border->color, engine::Color::FromRGBA8(216, 216, 216)) << "lit while something is dragged over it";
  input.Up(to);
  EXPECT_EQ(received, (std::vector<engine::GameObject*>{source->gameObject()}));
  EXPECT_EQ(border->color, engine::Color::FromRGBA8(10, 20, 30)) << "back to its colour at creation";
  // The release alone is not expected to have removed the icon; it is looked for one frame later.
  h.StepFrame();
  EXPECT_FALSE(drag->activeIcon());

  // This path goes straight up from the source, 600 units to the left of the target's centre, so
  // it ends over no container. The list of received objects is never cleared, so a size of 1 still
  // means the first drop alone.
  input.Drag({from, from + engine::Vector2{0, 400}});
  EXPECT_EQ(received.size(), 1u) << "dropped on nothing";
  drag->SetCanBeDragged(false);
  input.Drag({from, to});
  EXPECT_EQ(received.size(), 1u) << "a disabled drag reaches no container";
  input.Hover(to);
  EXPECT_EQ(border->color, engine::Color::FromRGBA8(10, 20, 30)) << "entering with nothing dragged does not light it";
}

TEST_F(WidgetsTest, FloatingNumbersOnTheirCurves) {
  auto* g = engine::GameObject::Create("Gains", canvas->gameObject());
  auto* floating = g->AddComponent<FloatingText>();
  floating->_textTemplate = engine::MakeTemplate("Label", [](engine::GameObject& l) { l.AddComponent<engine::Text>(); });
  // The expected heights of numbers fit 15 + 0.027 * (n - 30), held between 15 and 55: 42 gives
  // 15.324, 1000 gives 41.19, and 1512 would give 55.014 but stops at 55. A text that is not a
  // number takes the last argument of Add, here 33.
  struct Size {
    const char* text;
    float height;
    const char* shown;
  } sizes[] = {{"42", 15.324f, "42"}, {"1000", 41.19f, "1000"}, {"1512", 55, "1512"}, {"2.5", 15, "2"}, {"Goal!", 33, "Goal!"}};
  for (auto s : sizes) {
    floating->Add(s.text, engine::Color::White(), 2, 33);
    ASSERT_EQ(floating->Count(), 1) << "one entry by default: the new one replaces the old";
    auto* e = floating->list()[0];
    EXPECT_NEAR(e->rectTransform->rectTransform().sizeDelta.y, s.height, 1e-3) << s.text;
    EXPECT_EQ(e->textComponent->text, s.shown);
  }
  // This is the "Goal!" entry, the last one added. No time has passed since, so the times below
  // count from its creation.
  auto* label = floating->list()[0];
  // The rise fits a smooth step to 40 units between 2 s and 5 s: one third of the way, at 3 s, it
  // is 40 * (3/9 - 2/27) = 10.37, and at two thirds, at 4 s, it is 29.63. The alpha is still 1 at
  // 3 s, half at 4 s and 0 at 5 s.
  struct At {
    double t;
    float scale, alpha, rise;
  } times[] = {{0.1, 0.352f, 1, 0}, {1.0, 1, 1, 0}, {3.0, 1, 1, 10.37f}, {4.0, 1, 0.5f, 29.63f}, {5.0, 1, 0, 40}};
  double elapsed = 0;
  for (auto at : times) {
    // The table holds times since creation, while Advance takes a step, so the time already spent
    // is subtracted: the steps are 0.1, 0.9, 2, 1 and 1 s.
    h.Advance(at.t - elapsed);
    elapsed = at.t;
    ASSERT_EQ(floating->Count(), 1) << at.t;
    EXPECT_NEAR(label->rectTransform->rectTransform().localScale.y, at.scale, 0.02) << at.t;
    EXPECT_NEAR(label->textComponent->GetAlpha(), at.alpha, 0.02) << at.t;
    EXPECT_NEAR(label->offset, at.rise, 0.5) << at.t;
  }
  // At 5.0 s the entry was invisible but still listed; it has to be gone by 5.1 s.
  h.Advance(0.1);
  EXPECT_EQ(floating->Count(), 0) << "removed after the longest curve";
}

TEST_F(WidgetsTest, DragThresholdFollowsTheDensity) {
  // The thresholds fit dpi / 20 without the fraction: 330 gives 16.5 and so 16, 90 gives 4.5 and
  // so 4. A density of 0 gives 8 instead of 0. The cases share one device, so 5 coming after 22
  // shows that a result does not build on the threshold before it.
  struct Case {
    float dpi;
    int pixels;
  } cases[] = {{330, 16}, {440, 22}, {100, 5}, {90, 4}, {0, 8}};
  for (auto c : cases) {
    h->facts().dpi = c.dpi;
    AdaptEventSystemDragThreshold::UpdatePixelDrag();
    EXPECT_EQ(engine::UiSystem::Current().events().pixelDragThreshold, c.pixels) << c.dpi;
  }
  // The capture keeps the lines of all the cases; the 8 looked for next is the result of the last
  // one, with density 0.
  EXPECT_TRUE(h.capture().Contains("Here is the old one : "));
  EXPECT_TRUE(h.capture().Contains("Here is the new one : 8"));
}

TEST_F(WidgetsTest, NestedDragsGoToTheReceiverOfTheirDirection) {
  struct Receiver : engine::Behaviour, engine::IBeginDragHandler, engine::IDragHandler, engine::IEndDragHandler {
    int begins = 0, drags = 0, ends = 0;
    void OnBeginDrag(engine::PointerEventData&) override { ++begins; }
    void OnDrag(engine::PointerEventData&) override { ++drags; }
    void OnEndDrag(engine::PointerEventData&) override { ++ends; }
  };
  auto* vertical = engine::GameObject::Create("V", canvas->gameObject())->AddComponent<Receiver>();
  auto* horizontal = engine::GameObject::Create("H", canvas->gameObject())->AddComponent<Receiver>();
  auto* bubble = engine::GameObject::Create("Inner", canvas->gameObject())->AddComponent<BubbleUpDragEvents>();
  bubble->verticalDragReceiver = engine::Ref<engine::GameObject>(vertical->gameObject());
  bubble->horizontalDragReceiver = engine::Ref<engine::GameObject>(horizontal->gameObject());
  // The larger of the two distances decides, whatever its sign: {40, 10} is horizontal and {-20,
  // -60} vertical. A tie such as {30, 30} goes to the vertical receiver.
  struct Case {
    engine::Vector2 move;
    bool vertical;
  } cases[] = {{{0, 50}, true}, {{-50, 0}, false}, {{30, 30}, true}, {{40, 10}, false}, {{-20, -60}, true}};
  for (auto c : cases) {
    engine::PointerEventData e;
    e.pressPosition = {500, 500};
    e.position = e.pressPosition + c.move;
    // The receivers count over the whole test, so each case compares with the values from just
    // before it.
    int v = vertical->begins, hz = horizontal->begins;
    bubble->OnBeginDrag(e);
    bubble->OnDrag(e);
    bubble->OnEndDrag(e);
    EXPECT_EQ(vertical->begins - v, c.vertical ? 1 : 0) << c.move.x << "," << c.move.y;
    EXPECT_EQ(horizontal->begins - hz, c.vertical ? 0 : 1);
  }
  // This end has no begin before it, and the receiver of the last case must have been forgotten.
  // The total of 5 is one end for each case of the table.
  engine::PointerEventData e;
  bubble->OnEndDrag(e);
  EXPECT_EQ(vertical->ends + horizontal->ends, 5) << "an end without a receiver passes nothing";
}

TEST_F(WidgetsTest, TypedTextTruncationAndTheBackKey) {
  auto* g = engine::GameObject::Create("Typed", canvas->gameObject());
  // The object stays inactive until _playOnEnable is off, so that activating it does not start
  // typing.
  g->SetActive(false);
  auto* text = g->AddComponent<engine::Text>();
  auto* typer = g->AddComponent<AutoTypeText>();
  typer->_playOnEnable = false;
  g->SetActive(true);
  typer->Play();
  EXPECT_EQ(text->text, "") << "nothing given yet";
  typer->Play("Faceoff!");
  h.StepFrame();  // 0.05 s at 20 frames per second: five characters
  EXPECT_EQ(text->text, "Faceo");
  // "Faceoff!" has eight characters: five came with the first frame, and the second frame has room
  // for the remaining three.
  h.StepFrame();
  EXPECT_EQ(text->text, "Faceoff!");

  // An empty text given while typing: the running routine goes on over its own characters, and
  // there is nothing left to type again.
  typer->Play("Power play");
  h.StepFrame();
  EXPECT_EQ(text->text, "Power");
  typer->Play("");
  h.StepFrames(2);
  EXPECT_EQ(text->text, "Power play");
  typer->Play("Goal");
  // Play("Goal") has already emptied the component, so the value taken from it here is empty and
  // the typing of "Goal" goes on.
  typer->TypeTextComponentValue();  // the widget shows nothing yet
  h.StepFrames(2);
  EXPECT_EQ(text->text, "Goal");
  typer->Play();
  EXPECT_EQ(text->text, "Goal") << "no characters: nothing restarts (a restart empties the text at once)";

  EXPECT_EQ(StringExt::Truncate("Lindqv", 3), "Lin");
  EXPECT_EQ(StringExt::Truncate("Ana", 3), "Ana");
  EXPECT_EQ(StringExt::Truncate("", 3), "");
  // The length counts characters, not bytes: in UTF-8 the first letter takes two bytes, so a cut
  // after two bytes would lose the "l".
  EXPECT_EQ(StringExt::Truncate("Éloïse", 2), "Él");

  engine::GameObject::Create("Quit")->AddComponent<QuitOnEscapeOrBack>();
  h.StepFrame();
  EXPECT_FALSE(h->quitRequested());
  // The key press is followed by a frame because the component gets its chance to see it there.
  // The check before it shows that a frame without the key requests nothing.
  h->PressBackKey();
  h.StepFrame();
  EXPECT_TRUE(h->quitRequested());
}

TEST_F(WidgetsTest, WebImagesShareTheirCacheIgnoreStaleAnswersAndWithdrawWhenDestroyed) {
  httplib::Server server;
  // Both values are atomic because the server's handlers use them on other threads while the test
  // reads and writes them.
  std::atomic<int> hits{0};
  std::atomic<bool> holdA{true};
  std::string png;
  {
    auto tex = engine::Texture::Solid(2, 2, engine::Color::White());
    engine::SoftwareRenderer r(2, 2);
    r.BeginFrame(engine::Color::FromRGBA8(255, 0, 0));
    r.EndFrame();
    // The process id in the name keeps test processes that run at the same time from writing to
    // the same file.
    std::filesystem::path f = std::filesystem::temp_directory_path() / ("hockey-www-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(r.SavePng(f));
    png = *engine::ReadFile(f);
    std::filesystem::remove(f);
  }
  server.Get(R"(/(\w+)\.png)", [&](const httplib::Request& req, httplib::Response& res) {
    // The hit is counted before the wait below, so a request that is being held already shows in
    // the count. Addresses b and c are answered at once.
    ++hits;
    if (req.matches[1] == "a" || req.matches[1] == "d")
      while (holdA) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    res.set_content(png, "image/png");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto url = [port](const char* p) { return "http://127.0.0.1:" + std::to_string(port) + p; };
  // Waits at most 2000 rounds, each with a 1 ms sleep for the server and one frame for the
  // widgets, so a condition that never comes true ends in a false result instead of a hang.
  auto until = [&](auto p) {
    for (int i = 0; i < 2000 && !p(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      h.StepFrame();
    }
    return p();
  };

  auto make = [&](const char* name) {
    auto* img = engine::ui::CreateImage(name, canvas->gameObject(), engine::Color::White());
    return img->gameObject()->AddComponent<ImageWWW>();
  };
  ImageWWW* first = make("First");
  first->SetImageURL(url("/a.png"));
  EXPECT_TRUE(first->isLoading());
  // The request for a is still held by the server here, so b overtakes it and a becomes the late
  // answer.
  first->SetImageURL(url("/b.png"));
  ASSERT_TRUE(until([&] { return first->Image()->sprite != nullptr; }));
  auto shownB = first->Image()->sprite;
  EXPECT_EQ(first->Image()->type, engine::ImageType::Simple) << "draw type restored";
  holdA = false;
  until([&] { return hits == 2 && ResourcesCache::Instance().downloadsInProgress() == 0; });
  h.StepFrames(3);
  EXPECT_EQ(first->Image()->sprite, shownB) << "the late answer for the first address is ignored";

  ImageWWW* second = make("Second");
  second->SetImageURL(url("/b.png"));
  // No frame is stepped between setting the address and this check: a cached sprite has to be
  // there as soon as the call returns.
  EXPECT_EQ(second->Image()->sprite, shownB) << "from the shared cache";
  EXPECT_EQ(hits, 2);

  // A cached address written while another download runs ends that download's animation.
  holdA = true;
  ImageWWW* switched = make("Switched");
  switched->SetImageURL(url("/d.png"));
  ASSERT_TRUE(switched->isLoading());
  ASSERT_EQ(switched->Image()->type, engine::ImageType::Filled);
  switched->SetImageURL(url("/b.png"));
  h.StepFrames(3);
  EXPECT_FALSE(switched->isLoading());
  EXPECT_EQ(switched->Image()->sprite, shownB);
  EXPECT_EQ(switched->Image()->type, engine::ImageType::Simple) << "the look from before the animation";
  EXPECT_EQ(switched->Image()->fillAmount, 1.0f);

  ImageWWW* gone = make("Gone");
  // The address serves only as a key for counting callbacks, so it can still be used after the
  // object behind it is destroyed.
  const void* goneListener = gone;
  gone->SetImageURL(url("/c.png"));
  gone->SetImageURL(url("/d.png"));
  EXPECT_GT(ResourcesCache::Instance().CallbacksOf(goneListener), 0);
  engine::Destroy(gone->gameObject());
  h.StepFrame();
  EXPECT_EQ(ResourcesCache::Instance().CallbacksOf(goneListener), 0) << "every request of the image withdrawn";
  // The held handlers must be let go before the server stops, or their loops would never end and
  // the join below would wait forever.
  holdA = false;
  until([&] { return ResourcesCache::Instance().downloadsInProgress() == 0; });
  h.StepFrames(3);
  server.stop();
  t.join();
}

}  // namespace
