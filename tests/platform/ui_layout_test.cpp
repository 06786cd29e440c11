// Rectangles from anchors, pivots and the canvas scaler; layout groups and size fitters;
// screen and local conversions.

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
namespace rects = engine::rects;

// The tolerance of a hundredth of a pixel takes up float rounding in scaling and projection.
void ExpectRect(const Rect& expected, const Rect& actual, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, 0.01f) << what;
  EXPECT_NEAR(expected.y, actual.y, 0.01f) << what;
  EXPECT_NEAR(expected.width, actual.width, 0.01f) << what;
  EXPECT_NEAR(expected.height, actual.height, 0.01f) << what;
}

struct ScreenCase {
  int width, height;
  float scale;         // expected canvas scale
  Rect anchored;       // screen rectangle of the 200 x 100 box with its corner at (100, 50) from the centre
  Rect stretched;      // screen rectangle of the full-canvas box with margins
  Rect corner;         // screen rectangle of the top-right 100 x 100 box
};

TEST(UiLayout, AnchoredAndStretchedRectanglesAtSeveralScreenSizes) {
  // Rectangles are x, y, width and height in pixels, with y counted up from the bottom. On the
  // landscape screen the scale is 1080 / 1920 = 0.5625, so the anchored box starts at 960 + 100 *
  // 0.5625 = 1016.25 and is 200 * 0.5625 = 112.5 wide.
  const ScreenCase cases[] = {
      // The reference screen: one canvas unit per pixel.
      {1080, 1920, 1.0f, {640, 1010, 200, 100}, {10, 20, 1060, 1870}, {960, 1800, 100, 100}},
      // Half the size: everything halves.
      {540, 960, 0.5f, {320, 505, 100, 50}, {5, 10, 530, 935}, {480, 900, 50, 50}},
      // More than twice as tall as wide: the tall reference 1080 x 2340 fits the width.
      {1080, 2400, 1.0f, {640, 1250, 200, 100}, {10, 20, 1060, 2350}, {960, 2280, 100, 100}},
      // Landscape: the reference's height fits, the canvas gets wider.
      {1920, 1080, 0.5625f, {1016.25f, 568.125f, 112.5f, 56.25f}, {5.625f, 11.25f, 1908.75f, 1051.875f}, {1852.5f, 1012.5f, 56.25f, 56.25f}},
  };
  for (const auto& c : cases) {
    // Device and scope live for one pass of the loop, so every case starts with an empty world and
    // its own canvas scale.
    engine::HeadlessDevice h(uitest::Screen(c.width, c.height));
    engine::DeviceScope scope(h.device());
    engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
    EXPECT_NEAR(c.scale, canvas->scaleFactor(), 1e-4f) << c.width << "x" << c.height;

    GameObject* anchored = engine::ui::CreateRect("Anchored", canvas->gameObject(), {100, 50}, {200, 100});
    // The pivot is moved after the box is made, and the anchored position stays (100, 50). That
    // point now marks the lower left corner where it marked the centre before.
    anchored->rectTransform().pivot = {0, 0};

    GameObject* stretched = GameObject::Create("Stretched", canvas->gameObject());
    stretched->rectTransform().anchorMin = {0, 0};
    stretched->rectTransform().anchorMax = {1, 1};
    // The offsets run from the lower left and upper right anchors, so the negative second pair
    // points inwards: 1080 - 10 - 10 = 1060 wide and 1920 - 20 - 30 = 1870 high.
    stretched->rectTransform().SetOffsets({10, 20}, {-10, -30});

    GameObject* corner = GameObject::Create("Corner", canvas->gameObject());
    auto& rt = corner->rectTransform();
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    rt.anchoredPosition = {-20, -20};
    rt.sizeDelta = {100, 100};

    std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    ExpectRect(c.anchored, rects::ScreenBounds(anchored, nullptr), what + " anchored");
    ExpectRect(c.stretched, rects::ScreenBounds(stretched, nullptr), what + " stretched");
    ExpectRect(c.corner, rects::ScreenBounds(corner, nullptr), what + " corner");
  }
}

TEST(UiLayout, LocalAndScreenConversionsFollowRotationAndScale) {
  engine::HeadlessDevice h(uitest::Screen(1080, 1920));
  engine::DeviceScope scope(h.device());
  engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
  GameObject* panel = engine::ui::CreateRect("Panel", canvas->gameObject(), {0, 0}, {400, 200});
  panel->rectTransform().localRotation = 90;
  panel->rectTransform().localScale = {2, 2, 1};
  // The panel's local (100, 0) lies 200 pixels above the screen's centre after the turn.
  Vector2 world = rects::TransformPoint(panel, {100, 0});
  EXPECT_NEAR(540, world.x, 0.01f);
  EXPECT_NEAR(1160, world.y, 0.01f);
  Vector2 local;
  ASSERT_TRUE(rects::ScreenPointToLocalPointInRectangle(panel, {540, 1160}, nullptr, local));
  EXPECT_NEAR(100, local.x, 0.01f);
  EXPECT_NEAR(0, local.y, 0.01f);
  // In its own axes the panel reaches 200 to either side and 100 up and down. Undoing the turn and
  // the doubling, 340 pixels up become local x 170, which is inside, and 260 pixels right become
  // local y -130, which is outside.
  EXPECT_TRUE(rects::RectangleContainsScreenPoint(panel, {540, 1300}, nullptr));   // local (170, 0)
  EXPECT_FALSE(rects::RectangleContainsScreenPoint(panel, {800, 960}, nullptr));   // local (0, -130)

  // Moving under another parent keeps the place on screen.
  GameObject* other = engine::ui::CreateRect("Other", canvas->gameObject(), {-300, 400}, {10, 10});
  GameObject* child = engine::ui::CreateRect("Child", panel, {50, 25}, {10, 10});
  Vector2 before = rects::WorldPosition(child).xy();
  // Local (50, 25), doubled and turned, puts the child at screen (490, 1060). Other stands at
  // (240, 1360) without turn or scale, so the child must end at (250, -300) from it and carry the
  // 90 degrees itself.
  rects::SetParentKeepWorld(child, other);
  EXPECT_EQ(other, child->parent());
  Vector2 after = rects::WorldPosition(child).xy();
  EXPECT_NEAR(before.x, after.x, 0.01f);
  EXPECT_NEAR(before.y, after.y, 0.01f);
  EXPECT_NEAR(90, rects::WorldRotation(child), 0.01f);
}

TEST(UiLayout, CameraCanvasProjectsLikeAnOverlay) {
  engine::HeadlessDevice h(uitest::Screen(1080, 1920));
  engine::DeviceScope scope(h.device());
  GameObject* camObject = GameObject::Create("Main Camera");
  // The camera stands off the origin, so a projection that left out its position would miss the
  // expected rectangle.
  camObject->rectTransform().anchoredPosition = {3, -2};
  camObject->rectTransform().localZ = -10;
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = false;
  cam->fieldOfView = 60;
  EXPECT_EQ(cam, engine::Camera::main());
  engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  GameObject* box = engine::ui::CreateRect("Box", canvas->gameObject(), {100, 50}, {200, 100});
  // The same rectangle an overlay canvas gives: the centre is at (540 + 100, 960 + 50), and half
  // of 200 x 100 is taken off for the corner. Neither the camera's place nor its perspective may
  // shift it.
  ExpectRect({540, 960, 200, 100}, rects::ScreenBounds(box, cam), "box through the camera");
  // A world point in front of the camera projects to the screen and back onto a plane.
  engine::Vector3 p{3 + 1, -2, 0};
  Vector2 s = cam->WorldToScreenPoint(p);
  engine::Vector3 back;
  // The second argument is the z of the plane. It has to equal the z of p, or the ray through the
  // screen point would meet the plane somewhere else than at p.
  ASSERT_TRUE(cam->ScreenToPlane(s, 0, back));
  EXPECT_NEAR(p.x, back.x, 1e-3f);
  EXPECT_NEAR(p.y, back.y, 1e-3f);
  Vector2 local;
  ASSERT_TRUE(rects::ScreenPointToLocalPointInRectangle(box, {540, 1010}, cam, local));
  EXPECT_NEAR(-100, local.x, 0.01f);
  EXPECT_NEAR(0, local.y, 0.01f);
}

class UiLayoutGroups : public uitest::UiTest {};

TEST_F(UiLayoutGroups, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
  GameObject* column = engine::ui::CreateRect("Column", canvas->gameObject(), {0, 0}, {400, 1000});
  auto* group = column->AddComponent<engine::VerticalLayoutGroup>();
  group->padding = {10, 10, 20, 0};
  group->spacing = 5;
  // The rows and gaps fill 380 of the column's 1000 units. With expansion on, the rows would share
  // the space left over and lose their preferred heights.
  group->childForceExpandHeight = false;
  float heights[] = {100, 50, 200};
  std::vector<GameObject*> rows;
  for (float hgt : heights) {
    GameObject* row = GameObject::Create("Row", column);
    row->AddComponent<engine::LayoutElement>()->preferredHeightValue = hgt;
    rows.push_back(row);
  }
  // Layout groups place their children while a frame runs, so the rectangles are read after one.
  h().StepFrame();
  // The column's top edge is at local y 500; rows go down from 20 below it.
  float top = 500 - 20;
  // Going down from 480, the first row has its centre at 430, the second starts at 375 and has its
  // centre at 350, the third starts at 320 and has its centre at 220.
  for (size_t i = 0; i < rows.size(); ++i) {
    Rect r = rects::LocalRect(rows[i]);
    Vector2 pos = rects::LocalPosition(rows[i]);
    EXPECT_NEAR(380, r.width, 0.01f) << i;  // width expands into the padding's inside
    EXPECT_NEAR(heights[i], r.height, 0.01f) << i;
    EXPECT_NEAR(top - heights[i] / 2, pos.y, 0.01f) << i;
    EXPECT_NEAR(0, pos.x, 0.01f) << i;
    top -= heights[i] + 5;
  }
  EXPECT_NEAR(20 + 100 + 5 + 50 + 5 + 200, group->preferredHeight(), 0.01f);
}

TEST_F(UiLayoutGroups, GridInAScrollViewGrowsItsContentWithTheItems) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
  GameObject* view = engine::ui::CreateRect("View", canvas->gameObject(), {0, 0}, {600, 400});
  view->AddComponent<engine::RectMask2D>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  GameObject* content = GameObject::Create("Content", view);
  auto& crt = content->rectTransform();
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  crt.pivot = {0.5f, 1};
  crt.sizeDelta = {0, 0};
  auto* grid = content->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {180, 100};
  grid->spacing = {20, 10};
  // The content starts with no height of its own. The grid works out the height its cells need and
  // the fitter writes it to the content, which gives the scroll view its range.
  content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  scroll->horizontal = false;
  for (int i = 0; i < 7; ++i) engine::ui::CreateImage("Item" + std::to_string(i), content, engine::Color::White());
  h().StepFrame();
  // 600 wide holds three 180 columns with 20 between: three rows of 100 with 10 between.
  EXPECT_EQ(3, grid->CellCounts().first);
  EXPECT_NEAR(320, rects::LocalRect(content).height, 0.01f);
  // Index 4 is row 4 / 3 = 1 and column 4 % 3 = 1. Positions count from the content's pivot at its
  // top centre, so the left edge is at -300 and y goes negative downwards.
  Vector2 item4 = rects::LocalPosition(content->GetChild(4));
  EXPECT_NEAR(-300 + 200 + 90, item4.x, 0.01f);  // second column
  EXPECT_NEAR(-110 - 50, item4.y, 0.01f);        // second row
  for (int i = 7; i < 13; ++i) engine::ui::CreateImage("Item" + std::to_string(i), content, engine::Color::White());
  h().StepFrame();
  // Thirteen items take five rows: 5 * 100 + 4 * 10 = 540. The pivot at the top makes the content
  // grow downwards, so the view stays at the start of the list.
  EXPECT_NEAR(540, rects::LocalRect(content).height, 0.01f);
  EXPECT_NEAR(1.0f, scroll->verticalNormalizedPosition(), 1e-4f);  // at the top
  // The normalized position runs from 1 at the top to 0 at the bottom, so 0 scrolls by the full
  // 540 - 400 = 140.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(140, crt.anchoredPosition.y, 0.01f);  // 540 of content in a 400 view
}

}  // namespace

namespace {

TEST(UiLayoutFiles, SceneFileBuildsInterfaceComponents) {
  engine::HeadlessDevice h(uitest::Screen(1080, 1920));
  engine::DeviceScope scope(h.device());
  engine::UiSystem::Current();
  // The root must be set before the scene loads, because the layout names a sprite that is looked
  // up there.
  h->resources().SetRoot(HOCKEY_DATA_DIR);
  auto layout = nlohmann::json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 5}, {"type": "CanvasScaler"},
                                      {"type": "GraphicRaycaster"}],
     "children": [
       {"name": "List", "rect": {"size": [400, 600]},
        "components": [{"type": "Image", "color": [255, 0, 0, 128], "sprite": "UI/panel", "imageType": "sliced"},
                       {"type": "VerticalLayoutGroup", "spacing": 10, "childForceExpandHeight": false}],
        "children": [
          {"name": "Row", "components": [{"type": "LayoutElement", "preferredHeight": 80},
                                         {"type": "Text", "text": "First", "alignment": "MiddleCenter"}]},
          {"name": "Row2", "components": [{"type": "LayoutElement", "preferredHeight": 80}, {"type": "Image"}, {"type": "Button"}]}]}]}]})");
  // The builder runs when LoadScene asks for the scene, not here. It refers to the local layout
  // and device, so both must still exist at that point.
  h->scenes().RegisterBuilder("Menu", [&](engine::Scene& scene) { h->scenes().BuildLayout(scene, layout["objects"], nullptr); });
  ASSERT_TRUE(h->scenes().LoadScene("Menu"));
  // Lets the vertical group place the two rows, which the position check below depends on.
  h.StepFrame();
  EXPECT_EQ(0, h.capture().Count(engine::LogLevel::Error));
  auto* canvas = h->world().Find("Canvas")->GetComponent<engine::Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(5, canvas->sortingOrder);
  auto* image = h->world().Find("Canvas/List")->GetComponent<engine::Image>();
  ASSERT_TRUE(image && image->sprite);
  EXPECT_EQ(engine::ImageType::Sliced, image->type);
  EXPECT_NEAR(128 / 255.0f, image->color.a, 1e-5f);
  GameObject* row2 = h->world().Find("Canvas/List/Row2");
  // List is 600 high, so its top is at 300. Below it come Row with 80, the spacing of 10 and half
  // of Row2, which puts the centre at 170.
  EXPECT_NEAR(300 - 80 - 10 - 40, rects::LocalPosition(row2).y, 0.01f);
  // List's own image lies under the same point, so the hit also shows that a child comes before
  // its parent. It takes the GraphicRaycaster from the file for the canvas to be hit at all.
  EXPECT_EQ(row2, engine::UiSystem::Current().events().Raycast(rects::ScreenBounds(row2, nullptr).center()).gameObject);
}

}  // namespace
