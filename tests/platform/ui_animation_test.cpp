// Tweens and curves at fixed times, clips, and the animator of panels that open and close.

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::TweenProperty;

TEST(Easing, ValuesAtFixedProgress) {
  struct Case {
    Ease ease;
    float t, value;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},   {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 1.0f, 1.0f},  {Ease::InExpo, 0.0f, 0.0f},
      {Ease::OutQuad, 2.0f, 1.0f},    {Ease::OutQuad, -1.0f, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.value, engine::Evaluate(c.ease, c.t), 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Curves, HermiteThroughKeysAndHeldOutside) {
  // Flat tangents at both ends: a smooth step from 0 to 40 over 3 seconds.
  engine::AnimationCurve rise{{0, 0, 0, 0}, {3, 40, 0, 0}};
  EXPECT_EQ(0, rise.Evaluate(-1));
  EXPECT_NEAR(6.25f, rise.Evaluate(0.75f), 1e-4f);
  EXPECT_NEAR(20, rise.Evaluate(1.5f), 1e-4f);
  EXPECT_EQ(40, rise.Evaluate(5));
  // Tangents that follow the line give the line.
  auto line = engine::AnimationCurve::Linear(0, 1, 2, 3);
  EXPECT_NEAR(1.5f, line.Evaluate(0.5f), 1e-5f);
  // Three keys: the middle one is hit exactly.
  engine::AnimationCurve bump{{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 0, 0, 0}};
  EXPECT_NEAR(10, bump.Evaluate(1), 1e-5f);
  EXPECT_NEAR(5, bump.Evaluate(1.5f), 1e-4f);
}

class UiTweens : public uitest::UiTest {
 protected:
  void SetUp() override {
    canvas = engine::ui::CreateCanvas("Canvas");
    box = engine::ui::CreateImage("Box", canvas->gameObject(), engine::Color::White())->gameObject();
  }
  engine::Canvas* canvas = nullptr;
  GameObject* box = nullptr;
};

TEST_F(UiTweens, PositionWithDelayAndEaseAtFixedTimes) {
  int completed = 0;
  engine::tween::Move(box, {100, 0}, 1.0f).Delay(0.5f).Ease(Ease::Linear).OnComplete([&] { ++completed; });
  auto x = [&] { return box->rectTransform().anchoredPosition.x; };
  h().StepFrames(5);  // 0.5 s: the delay has just passed
  EXPECT_NEAR(0, x(), 1e-3f);
  h().StepFrames(5);  // 1.0 s
  EXPECT_NEAR(50, x(), 1e-3f);
  h().StepFrames(4);  // 1.4 s
  EXPECT_NEAR(90, x(), 1e-3f);
  EXPECT_EQ(0, completed);
  h().StepFrames(1);
  EXPECT_NEAR(100, x(), 1e-3f);
  EXPECT_EQ(1, completed);
  h().StepFrames(5);
  EXPECT_EQ(1, completed);
  EXPECT_EQ(0u, ui().tweens().activeCount());
}

TEST_F(UiTweens, ScaleRotationAlphaAndColourTogether) {
  auto* image = box->GetComponent<engine::Image>();
  engine::tween::Scale(box, {2, 2}, 1.0f).From({1, 1}).Ease(Ease::OutQuad);
  engine::tween::Rotate(box, 90, 1.0f).Ease(Ease::InQuad);
  engine::tween::Colour(box, engine::Color(0, 0, 0, 0), 1.0f).Ease(Ease::Linear);
  h().StepFrames(5);
  EXPECT_NEAR(1.75f, box->rectTransform().localScale.x, 1e-4f);
  EXPECT_NEAR(22.5f, box->rectTransform().localRotation, 1e-3f);
  EXPECT_NEAR(0.5f, image->color.r, 1e-4f);
  EXPECT_NEAR(0.5f, image->color.a, 1e-4f);
  // The alpha of a canvas group when the object has no graphic.
  auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
  engine::tween::Alpha(canvas->gameObject(), 0, 0.2f).Ease(Ease::Linear);
  h().StepFrames(1);
  EXPECT_NEAR(0.5f, group->alpha, 1e-4f);
}

TEST_F(UiTweens, CurveLoopsKillAndDestroyedTargets) {
  // A curve of progress in place of the easing: up and back within one run.
  engine::AnimationCurve upAndBack{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
  engine::tween::MoveY(box, 100, 1.0f).Curve(upAndBack);
  h().StepFrames(5);
  EXPECT_NEAR(100, box->rectTransform().anchoredPosition.y, 1e-3f);
  h().StepFrames(5);
  EXPECT_NEAR(0, box->rectTransform().anchoredPosition.y, 1e-3f);

  // Yoyo for two runs ends where it started.
  engine::tween::MoveX(box, 10, 0.5f).From(0.0f).Ease(Ease::Linear).Loops(2, engine::LoopType::Yoyo);
  h().StepFrames(7);  // 0.7 s: 0.2 s into the way back
  EXPECT_NEAR(6, box->rectTransform().anchoredPosition.x, 1e-3f);
  h().StepFrames(5);
  EXPECT_NEAR(0, box->rectTransform().anchoredPosition.x, 1e-3f);

  auto t = engine::tween::Rotate(box, 180, 1.0f);
  h().StepFrames(2);
  t.Kill(/*complete=*/true);
  EXPECT_EQ(180, box->rectTransform().localRotation);
  EXPECT_FALSE(t.IsActive());

  engine::tween::Scale(box, {3, 3}, 1.0f);
  engine::Destroy(box);
  h().StepFrames(3);
  EXPECT_EQ(0u, ui().tweens().activeCount()) << "a tween ends with its object";
}

TEST_F(UiTweens, NamedClipFromTweensPlaysOnItsObject) {
  GameObject* child = engine::ui::CreateRect("Art", box);
  auto clip = engine::AnimationClip::Builder("movePuck")
                  .Tween("Art", TweenProperty::PositionY, 0, 30, 0, 0.2f)
                  .Tween("Art", TweenProperty::PositionY, 30, 0, 0.2f, 0.2f)
                  .Tween("", TweenProperty::Rotation, 0, 10, 0, 0.4f)
                  .Build();
  EXPECT_NEAR(0.4f, clip->length(), 1e-6f);
  auto* anim = box->AddComponent<engine::Animation>();
  anim->AddClip(clip, "movePuck");
  EXPECT_FALSE(anim->Play("none"));
  ASSERT_TRUE(anim->Play("movePuck"));
  h().StepFrames(2);
  EXPECT_NEAR(30, child->rectTransform().anchoredPosition.y, 1e-3f);
  EXPECT_NEAR(5, box->rectTransform().localRotation, 1e-3f);
  h().StepFrames(1);
  EXPECT_NEAR(15, child->rectTransform().anchoredPosition.y, 1e-3f);
  h().StepFrames(2);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(0, child->rectTransform().anchoredPosition.y, 1e-3f);
  anim->RemoveClip("movePuck");
  EXPECT_EQ(nullptr, anim->GetClip("movePuck"));
}

TEST_F(UiTweens, ClipFromJson) {
  auto j = nlohmann::json::parse(R"({"name": "pulse", "wrap": "loop", "tracks": [
      {"property": "scaleX", "keys": [[0, 1], [0.5, 1.2], [1, 1]]},
      {"property": "alpha", "segments": [{"start": 0, "duration": 1, "from": 1, "to": 0, "ease": "linear"}]}]})");
  auto clip = engine::AnimationClip::FromJson(j);
  ASSERT_TRUE(clip);
  EXPECT_EQ(engine::WrapMode::Loop, clip->wrapMode());
  clip->Sample(box, 0.5f);
  EXPECT_NEAR(1.2f, box->rectTransform().localScale.x, 1e-5f);
  EXPECT_NEAR(0.5f, box->GetComponent<engine::Image>()->color.a, 1e-5f);
  EXPECT_FALSE(engine::AnimationClip::FromJson(nlohmann::json::parse(R"({"tracks": [{"property": "size"}]})")));
}

TEST_F(UiTweens, AnimatorOfAPanelOpensClosesAndReportsItsTransition) {
  auto open = engine::AnimationClip::Builder("open").Tween("", TweenProperty::ScaleX, 0.5f, 1, 0, 0.2f).Build();
  auto close = engine::AnimationClip::Builder("close").Tween("", TweenProperty::Alpha, 1, 0, 0, 0.3f).Build();
  auto* animator = box->AddComponent<engine::Animator>();
  animator->controller = engine::AnimatorController::OpenClose(open, close);
  box->SetActive(false);
  box->SetActive(true);
  EXPECT_EQ("CLOSE", animator->currentStateName());
  const int openId = engine::Animator::StringToHash("open");
  animator->SetBool(openId, true);
  EXPECT_TRUE(animator->GetBool("open"));
  h().StepFrame();
  EXPECT_EQ("OPEN", animator->currentStateName());
  EXPECT_FALSE(animator->IsInTransition(0));
  h().StepFrames(2);
  EXPECT_NEAR(1, box->rectTransform().localScale.x, 1e-4f);

  animator->SetBool("open", false);
  h().StepFrame();
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_EQ("OPEN", animator->currentStateName());
  h().StepFrames(3);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ("CLOSE", animator->currentStateName());
  EXPECT_NEAR(0, box->GetComponent<engine::Image>()->color.a, 1e-4f);

  // Deactivating and activating starts again from the default state with default parameters.
  animator->SetBool("open", true);
  h().StepFrame();
  box->SetActive(false);
  box->SetActive(true);
  EXPECT_EQ("CLOSE", animator->currentStateName());
  EXPECT_FALSE(animator->GetBool(openId));
}

}  // namespace
