/*
 * Drives the emoticon picker, the head-up display button that toggles it, and the limit on how
 * often emoticons may be sent. A pick goes from a picker button to CommunicationManager, which
 * either publishes an EmoticonEvent or refuses and may open the warning notice. The channel
 * settings and recent send times are reached through static calls, so they belong to no single
 * panel. Time is virtual, and the tests advance it to let sends leave the window.
 */
#include <gtest/gtest.h>

#include "match/scene/communication_manager.h"
#include "match/scene/emoticons_panel.h"
#include "match/scene/main_hud_panel.h"
#include "../flow/match_scene_fixture.h"

namespace {

// Builds the notice, the picker and the head-up display on one canvas after the match scene is up.
class EmoticonsTest : public MatchSceneTest {
 protected:
  EmoticonsPanel* picker = nullptr;
  UserMessagePanel* notice = nullptr;
  MainHUDPanel* hud = nullptr;
  void SetUp() override {
    MatchSceneTest::SetUp();
    engine::GameObject* root = engine::ui::CreateCanvas("EmoticonCanvas")->gameObject();
    notice = UserMessagePanel::Create(root);
    picker = EmoticonsPanel::Create(root);
    hud = MainHUDPanel::Create(root);
    h.StepFrame();
  }
  // Opens the picker and presses one of its buttons.
  void Pick(bool image, int n) {
    picker->Open();
    h.StepFrame();
    (image ? picker->EmoticonsImagesPanel : picker->EmoticonsTextsPanel)[static_cast<size_t>(n)]->Press();
  }
  // The notice shows the text key itself here, so the comparison is with the key and not with a
  // translated sentence.
  bool Warned() { return notice->isOpen() && notice->_message->text == "spam_emoticon_warning"; }
};

// A refused send must not take a place in the window. At 20 s the sends at 0 and 10 fill it; at 31
// s the first has expired and one passes, which it could not if the try at 20 had counted; at 35 s
// those at 10 and 31 fill it again.
TEST_F(EmoticonsTest, TheWindowLetsTwoSendsThroughInThirtySeconds) {
  CommunicationManager::SetEmoticonsChannel(30, 2);
  EventLog<EmoticonEvent> sent;
  struct Step {
    double at;
    bool passes;
  };
  const Step steps[] = {{0, true}, {10, true}, {20, false}, {31, true}, {35, false}};
  double now = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    h.Advance(s.at - now);
    now = s.at;
    size_t before = sent.size();
    Pick(true, 2);
    EXPECT_FALSE(picker->isOpen()) << "the picker closes whatever the channel says";
    EXPECT_EQ(sent.size(), before + (s.passes ? 1 : 0));
    EXPECT_EQ(Warned(), !s.passes);
    if (s.passes) {
      EXPECT_EQ(sent.seen.back()->playerType, PlayerType::OWNER);
      EXPECT_EQ(sent.seen.back()->kindOfEmoticon, KindOfEmoticon::Image);
      // Image emoticons are numbered from 1, so button 2 sends 3. Text emoticons go out with their
      // button index unchanged.
      EXPECT_EQ(sent.seen.back()->index, 3);
    } else {
      h.Advance(2.6);
      now += 2.6;
      EXPECT_FALSE(notice->isOpen()) << "the warning shows for 2.5 s";
    }
  }
}

// Without a channel a send is refused silently, and with a limit of 0 it is refused however long
// the player waits.
TEST_F(EmoticonsTest, NothingLeavesWithoutAChannelOrWithNoSendAllowed) {
  EventLog<EmoticonEvent> sent;
  Pick(false, 4);
  EXPECT_FALSE(CommunicationManager::SendEmoticons(KindOfEmoticon::Image, 1));
  EXPECT_EQ(sent.size(), 0u);
  EXPECT_FALSE(notice->isOpen()) << "silent before the configuration arrives";
  EXPECT_FALSE(picker->isOpen());
  CommunicationManager::SetEmoticonsChannel(30, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(CommunicationManager::SendEmoticons(KindOfEmoticon::Texte, 0));
    // Waiting 40 s exceeds the 30 s window, so the next refusal cannot come from an earlier try.
    h.Advance(40);
  }
  EXPECT_EQ(sent.size(), 0u);
}

TEST_F(EmoticonsTest, ATextPickSendsItsIndexAndANewMatchLoadStartsWithAnEmptyWindow) {
  CommunicationManager::SetEmoticonsChannel(30, 2);
  EventLog<EmoticonEvent> sent;
  Pick(false, 5);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.seen[0]->kindOfEmoticon, KindOfEmoticon::Texte);
  EXPECT_EQ(sent.seen[0]->index, 5);
  // Texts and images share one window: after the text pick one image still passes and the next is
  // refused.
  EXPECT_TRUE(CommunicationManager::SendEmoticons(KindOfEmoticon::Image, 8));
  EXPECT_FALSE(CommunicationManager::SendEmoticons(KindOfEmoticon::Image, 8));
  // The next match scene's load forgets the recent sends.
  engine::TaskHandle load = scene->StartTask(scene->LoadWrapper());
  // No time is advanced between start and stop, so the send times have to be cleared in the part
  // of the load that runs at once. The channel's limits survive, as the last send shows.
  scene->StopTask(load);
  EXPECT_TRUE(CommunicationManager::emoticons()->times.empty());
  EXPECT_TRUE(CommunicationManager::SendEmoticons(KindOfEmoticon::Image, 8));
}

TEST_F(EmoticonsTest, TheHeadUpDisplaysButtonOpensAndClosesThePickerWithItsPictures) {
  hud->_emoticonPanel->Press();
  EXPECT_TRUE(picker->isOpen());
  // The logged flag is the picker's state before the press: False when it is about to open, True
  // when it is about to close.
  EXPECT_TRUE(h.capture().Contains("EmoticonsPanelHandler:False"));
  EXPECT_TRUE(h.capture().Contains("EmoticonsPanelHandler OPEN"));
  for (int i = 0; i < EmoticonsPanel::kImages; ++i) {
    auto* picture = picker->EmoticonsImagesPanel[static_cast<size_t>(i)]->gameObject()->Find("Picture")->GetComponent<engine::Image>();
    ASSERT_TRUE(picture->sprite) << "Emoticons/" << i + 1;
  }
  h.StepFrame();
  hud->_emoticonPanel->Press();
  EXPECT_FALSE(picker->isOpen());
  EXPECT_TRUE(h.capture().Contains("EmoticonsPanelHandler:True"));
  EXPECT_TRUE(h.capture().Contains("EmoticonsPanelHandler CLOSE"));
}

}  // namespace
