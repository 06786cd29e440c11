/*
 * Checks the list widget, which keeps one row per item in the same order, and the select box built
 * on top of it. The fixture makes a canvas and a row template, and MakeList configures a list
 * before it is activated. The tests change items through the list's own methods, then compare the
 * rows, the pool and the child objects with what the items call for. Clicks come from simulated
 * input, from a direct press of the button or from a direct call to the row's handler.
 */
#include "framework/ui/lists.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/headless.h"
#include "platform/ui/input_sim.h"

namespace {

using namespace MirellFramework::UI;

// Global because the rows are made by the list from a template, which leaves the test no chance to
// hand them a counter. SetUp sets it back to 0 for each test.
int g_redraws = 0;

struct Row : BaseListElement<int> {
  int ownClicks = 0;
  void UpdateElement() override { ++g_redraws; }

 protected:
  // Finds the button at wake-up, so the template adds the Button ahead of the Row; with no button
  // found, the listener is silently left out and ownClicks stays 0.
  void Awake() override {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { ++ownClicks; });
  }
};

class ListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_redraws = 0;
    canvas = engine::ui::CreateCanvas("Canvas");
    rowTemplate = engine::MakeTemplate("Row", [](engine::GameObject& g) {
      g.rectTransform().sizeDelta = {200, 50};
      g.AddComponent<engine::Image>();
      g.AddComponent<engine::Button>();
      g.AddComponent<Row>();
    });
  }
  // The object stays inactive until the template and the pooling flag are set, so the list is
  // fully configured when it first becomes active. The canvas owns the object, and the caller just
  // borrows the pointer.
  BaseList<int>* MakeList(bool pooling = true) {
    auto* g = engine::GameObject::Create("List", canvas->gameObject());
    g->SetActive(false);
    auto* list = g->AddComponent<BaseList<int>>();
    list->listElementTemplate = rowTemplate;
    list->_enablePooling = pooling;
    g->SetActive(true);
    return list;
  }
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  engine::Canvas* canvas = nullptr;
  engine::TemplateRef rowTemplate;
};

TEST_F(ListsTest, WidgetIShowsItemIThroughInsertRemoveAndWrite) {
  auto* list = MakeList();
  for (int v : {1, 2, 3}) list->Add(v);
  list->Insert(0, 9);
  ASSERT_EQ(list->Count(), 4);
  EXPECT_EQ(list->ElementAt(0)->gameObject()->GetSiblingIndex(), 0) << "the new widget is the first sibling";
  EXPECT_EQ(list->ElementAt(1)->gameObject()->GetSiblingIndex(), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->ElementAt(i)->Data(), (std::vector<int>{9, 1, 2, 3})[i]);
  EXPECT_FALSE(list->Remove(42));
  EXPECT_EQ(list->Count(), 4);
  // Filling the list may have redrawn rows already, so the count restarts to measure Set alone.
  g_redraws = 0;
  list->Set(2, 7);
  EXPECT_EQ(g_redraws, 1) << "only the written element redraws";
  EXPECT_EQ(list->ElementAt(2)->Data(), 7);
  // Remove takes a value and not an index: 7 is the item just written at index 2, and 9, 1, 3
  // remain.
  EXPECT_TRUE(list->Remove(7));
  EXPECT_EQ(list->items(), (std::vector<int>{9, 1, 3}));
}

TEST_F(ListsTest, AnIndexOutsideTheListIsRefusedAndChangesNothing) {
  auto* list = MakeList();
  for (int v : {1, 2, 3}) list->Add(v);
  // Taken as a baseline because the list object has children other than rows, such as the one
  // named "pool".
  const size_t children = list->gameObject()->children().size();
  // With three items, Insert accepts 0 to 3 and RemoveAt 0 to 2. So 3 is refused as a place to
  // remove but accepted by the insert after the loop.
  struct Case {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"Insert(-1)", [&] { list->Insert(-1, 8); }},
      {"Insert(Count + 1)", [&] { list->Insert(4, 8); }},
      {"RemoveAt(-1)", [&] { list->RemoveAt(-1); }},
      {"RemoveAt(Count)", [&] { list->RemoveAt(3); }},
  };
  for (const auto& c : cases) {
    // The captured log grows from case to case, so the check is for one entry more than before the
    // call and not for a fixed total.
    int errors = h.capture().Count(engine::LogLevel::Error, "outside");
    c.call();
    EXPECT_EQ(h.capture().Count(engine::LogLevel::Error, "outside"), errors + 1) << c.what;
    EXPECT_EQ(list->items(), (std::vector<int>{1, 2, 3})) << c.what;
    EXPECT_EQ(list->gameObject()->children().size(), children) << c.what << ": no row made";
    EXPECT_EQ(list->pooledCount(), 0) << c.what;
  }
  list->Insert(3, 4);
  EXPECT_EQ(list->items(), (std::vector<int>{1, 2, 3, 4})) << "Count itself is a place to insert";
}

TEST_F(ListsTest, RefillingReusesPooledWidgetsInOrderOrDestroysThemWithoutPooling) {
  for (bool pooling : {true, false}) {
    SCOPED_TRACE(pooling ? "pooling" : "no pooling");
    auto* list = MakeList(pooling);
    for (int v = 0; v < 5; ++v) list->Add(v);
    // Remembers the rows by address to recognise them after the refill. Without pooling these
    // pointers dangle once the rows are destroyed, so that branch must not use them.
    std::vector<Row*> before;
    for (int i = 0; i < 5; ++i) before.push_back(static_cast<Row*>(list->ElementAt(i)));
    list->Clear();
    list->Add(10);
    list->Add(11);
    // A destroyed object goes away with the frame, so the child counts are read after a step.
    h.StepFrame();
    if (pooling) {
      EXPECT_EQ(list->ElementAt(0), before[0]);
      EXPECT_EQ(list->ElementAt(1), before[1]);
      // Five rows went into the pool and two came back out, the earliest first, which leaves
      // three.
      EXPECT_EQ(list->pooledCount(), 3);
      EXPECT_EQ(list->gameObject()->Find("pool")->childCount(), 3);
      EXPECT_FALSE(before[4]->gameObject()->activeSelf());
    } else {
      EXPECT_EQ(list->pooledCount(), 0);
      EXPECT_EQ(list->gameObject()->Find("pool")->childCount(), 0);
      EXPECT_EQ(list->gameObject()->childCount(), 3) << "pool + two new rows";
    }
  }
}

TEST_F(ListsTest, APooledRowKeepsItsOwnListenersAndLosesTheOthers) {
  auto* list = MakeList();
  list->Add(1);
  auto* row = static_cast<Row*>(list->ElementAt(0));
  auto* button = row->GetComponent<engine::Button>();
  int outside = 0;
  // Added after the row woke up, so it counts as foreign and is dropped when the row goes through
  // the pool. The row's own listener has to survive exactly once: ownClicks would be 0 if it were
  // lost and 2 if it were added again on reuse.
  button->onClick.AddListener([&] { ++outside; });
  list->Clear();
  list->Add(2);
  ASSERT_EQ(list->ElementAt(0), row);
  button->Press();
  EXPECT_EQ(row->ownClicks, 1);
  EXPECT_EQ(outside, 0);
}

TEST_F(ListsTest, ClicksReachTheListAndANonInteractableRowPassesItsClickUp) {
  auto* list = MakeList();
  list->Add(5);
  list->Add(6);
  int clicked = -1;
  list->OnElementClicked.AddListener([&](BaseListElement<int>* e) { clicked = e->Data(); });
  h.StepFrame();
  engine::InputSimulator input(h);
  input.Tap(input.CenterOf(list->ElementAt(1)->gameObject()));
  EXPECT_EQ(clicked, 6);

  struct Catcher : engine::Behaviour, engine::IPointerClickHandler {
    int got = 0;
    void OnPointerClick(engine::PointerEventData&) override { ++got; }
  };
  // Sits on the list object, an ancestor of the rows, where a click that a row does not take
  // should arrive.
  auto* catcher = list->gameObject()->AddComponent<Catcher>();
  clicked = -1;
  list->ElementAt(0)->SetInteractable(false);
  engine::PointerEventData e;
  // Calls the row's handler directly, so the test covers the passing on of the click and not the
  // hit test. The list's own event must stay silent, which the -1 shows.
  list->ElementAt(0)->OnPointerClick(e);
  EXPECT_EQ(clicked, -1);
  EXPECT_EQ(catcher->got, 1);
}

struct TextRow : StringListElement {};

TEST_F(ListsTest, SelectBoxValueSelectionAndHidingOnAReleaseOutside) {
  auto rowT = engine::MakeTemplate("S", [](engine::GameObject& g) {
    g.rectTransform().sizeDelta = {300, 60};
    auto* t = g.AddComponent<engine::Text>();
    t->fontSize = 33;
    g.AddComponent<engine::Button>();
    g.AddComponent<StringListElement>();
  });
  auto* boxObject = engine::GameObject::Create("Box", canvas->gameObject());
  boxObject->rectTransform().sizeDelta = {300, 60};
  boxObject->rectTransform().anchoredPosition = {0, 600};
  // The box is kept inactive until its list, template and rectangle are assigned. Activating it is
  // what hides the options list, so the list has to be assigned by then.
  boxObject->SetActive(false);
  auto* listObject = engine::GameObject::Create("Options", canvas->gameObject());
  listObject->rectTransform().sizeDelta = {300, 300};
  auto* list = listObject->AddComponent<StringList>();
  list->listElementTemplate = rowT;
  // Zero means no size of its own, so the rows keep the 33 set in the template.
  list->fontSize = 0;
  auto* box = boxObject->AddComponent<StringSelectBox>();
  box->_listComponent = engine::Ref<StringList>(list);
  box->_selectedElementTemplate = rowT;
  box->_selectedElementRect = engine::Ref<engine::GameObject>(boxObject);
  boxObject->SetActive(true);
  EXPECT_FALSE(listObject->activeSelf()) << "hidden at creation";
  list->Add("en");
  list->Add("fr");
  EXPECT_EQ(list->ElementAt(0)->GetComponent<engine::Text>()->fontSize, 33) << "size 0 keeps the template's";

  std::vector<std::string> selected;
  box->OnSelected.AddListener([&](std::string v) { selected.push_back(v); });
  box->SetValue("fr");
  EXPECT_EQ(box->Value(), "fr");
  EXPECT_TRUE(selected.empty()) << "writing the value raises nothing";
  box->SelectElement("fr");
  EXPECT_EQ(selected, (std::vector<std::string>{"fr"})) << "selecting the same value still raises it";

  h.StepFrame();
  engine::InputSimulator input(h);
  // The release that opens the list (a tap on the selected element) does not close it.
  input.Tap(input.CenterOf(box->selectedElement()->gameObject()));
  EXPECT_TRUE(listObject->activeSelf());
  engine::Vector2 outside{10, 10};
  // The press alone must leave the list open; it is the release that closes it.
  input.Down(outside);
  EXPECT_TRUE(listObject->activeSelf());
  input.Up(outside);
  EXPECT_FALSE(listObject->activeSelf()) << "a release outside in a later frame hides it";
}

}  // namespace
