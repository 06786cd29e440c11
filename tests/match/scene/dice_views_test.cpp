/*
 * Rolls dice for OWNER and PROXY on the match scene and checks what counts as winning, which dice
 * fade, and what the views, rows and sounds do. Roll fills one side's model, publishes the roll
 * event that binds the views, and marks the dice done; DiceRollAllDone then starts timed steps, a
 * fade step followed by an all-done step, which tests reach by advancing the virtual clock.
 * Bonuses are held per side in BonusController and are read when a fade step runs, so a test sets
 * them before that step. View skips the model's roll and drives a single DiceComponent directly.
 * The last test checks the message banner in the same scene.
 */
#include <gtest/gtest.h>

#include "match/model/bonus_controller.h"
#include "match/scene/dice_component.h"
#include "../flow/match_scene_fixture.h"

namespace {

// Short face names for the roll tables. P and F both count as winning and X does not, so {P, P, F}
// gives three winning pucks.
constexpr Dice P = Dice::WINNING, X = Dice::LOSING, F = Dice::WINNINGEXTRA;
constexpr PlayerType O = PlayerType::OWNER, R = PlayerType::PROXY;

// Roll, ReduceBy and View work on the fixture's dice and dicesPanel. A second Roll for a side
// replaces its earlier dice, because it starts with Clear.
class DiceViewsTest : public MatchSceneTest {
 protected:
  // Sets the side up with dice of these faces, each bound to a view in its row and shown.
  void Roll(PlayerType side, const std::vector<Dice>& faces) {
    // In fast test mode a die shows its face at once, so the roll is complete when this helper
    // returns. The mode is switched off at the end so that the steps started later by
    // DiceRollAllDone run on their normal delays.
    GameConfiguration::fastTestMode(true);
    dice->Clear(side);
    // The dice count given here matches the number of faces appended next, and ids run from 0 in
    // the order of the list. Tests rely on this: die 2 of {P, P, F} is F.
    dice->SetInfo(side, nullptr, static_cast<int>(faces.size()), 0, 0, 0, false, true);
    for (size_t i = 0; i < faces.size(); ++i) dice->AppendDice(side, DiceResult(faces[i], static_cast<int>(i)), {});
    BeginDicesRollEvent begin(side);
    MirellFramework::ApplicationController::Events().Publish(std::make_shared<BeginDicesRollEvent>(begin));
    for (size_t i = 0; i < faces.size(); ++i) dice->SetDiceState(side, static_cast<int>(i), DiceState::DONE);
    GameConfiguration::fastTestMode(false);
  }
  // The side's result is cut by one winning die by the other side's bonus.
  void ReduceBy(PlayerType side) {
    // A side's reduceResult is kept because it may come from an earlier ReduceBy for the other
    // side. In ReduceBy(O) then ReduceBy(R), the first call gives R the bonus; setting R to none
    // in the second would leave O uncut.
    if (BonusController::GetCurrentBonus(side) != BonusType::reduceResult)
      BonusController::SetCurrentBonus(side, nullptr, BonusType::none, ActionType::shot);
    reducer->bonusactiontype = ActionType::shot;
    BonusController::SetCurrentBonus(OtherSide(side), reducer, BonusType::reduceResult, ActionType::shot);
  }
  FigurePtr reducer = MakePlayer(900, FigureType::FORWARD, 3, 3, 3, 3, 3, 3, 3, BonusType::reduceResult, 1);
  // A view in the side's row, shown.
  DiceComponent* View(PlayerType side) {
    // The row is inactive until something shows it, and View publishes no roll event, so it
    // activates the row itself before creating the view.
    engine::GameObject* row = side == O ? dicesPanel->currentOwnerDicesPanel.Get() : dicesPanel->currentProxyDicesPanel.Get();
    row->SetActive(true);
    return side == O ? dicesPanel->CreateOwnerDice() : dicesPanel->CreateProxyDice();
  }
};

// O rolls two winning faces and R one, so the counts are 2 and 1, or 1 and 0 when both are
// reduced. The gap between the two finishes is varied so that a side finishing late is neither cut
// twice nor left uncut.
TEST_F(DiceViewsTest, BothSidesCountTheSameWhateverTheirFinishingGap) {
  struct Case {
    double proxyLater;
    bool reduce;
    int owner, proxy;
  };
  // Neither Roll nor this loop sets a bonus back to none, so the cases without a reduction stand
  // before those that set one.
  const Case cases[] = {
      {0.3, false, 2, 1}, {0.5, false, 2, 1}, {0.3, true, 1, 0}, {0.5, true, 1, 0}, {0.0, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "PROXY " << c.proxyLater << " s later, reduce " << c.reduce);
    Roll(O, {P, X, P});
    Roll(R, {X, P, X});
    if (c.reduce) {
      ReduceBy(O);
      ReduceBy(R);
    }
    dice->DiceRollAllDone(O);
    h.Advance(c.proxyLater);
    dice->DiceRollAllDone(R);
    // Long enough for the fade and all-done steps of both sides to have run, whichever side
    // finished last.
    h.Advance(2);
    EXPECT_EQ(dice->CurrentWinningPucks(O), c.owner);
    EXPECT_EQ(dice->CurrentWinningPucks(R), c.proxy);
  }
}

// A base die, a fire puck and a bonus die: which ones a fade step takes out, by the bonuses in play.
TEST_F(DiceViewsTest, TheFadeTakesOutFirePucksAndBonusDiceByTheBonusesInPlay) {
  // Each row gives the two bonuses and the expected fade flag per die id. A die's source decides
  // its fate, not its face: the base die and the bonus die both show P, yet just the bonus die
  // fades when bonuses are disabled.
  struct Case {
    const char* name;
    BonusType opponent;  // the other side's bonus
    BonusType own;
    bool firePuckEnabled;
    std::vector<bool> faded;  // base, fire puck, bonus die
  };
  const Case cases[] = {
      {"no bonus in play", BonusType::none, BonusType::none, true, {false, false, false}},
      {"the opponent disables fire pucks", BonusType::disableFirePucks, BonusType::none, true, {false, true, false}},
      {"the opponent disables bonuses", BonusType::disableOpponentBonus, BonusType::none, true, {false, false, true}},
      {"shielded by its own bonus", BonusType::disableFirePucks, BonusType::disableOpponentBonus, true, {false, false, false}},
      {"fire pucks switched off for the set", BonusType::disableFirePucks, BonusType::none, false, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameConfiguration::fastTestMode(true);
    dice->Clear(O);
    dice->SetInfo(O, nullptr, 3, 0, 0, 0, false, true);
    dice->AppendDice(O, DiceResult(P, 0), {});
    dice->AppendDice(O, DiceResult(F, 1), {Source::FirePucks});
    dice->AppendDice(O, DiceResult(P, 2), {Source::Bonus});
    GameConfiguration::fastTestMode(false);
    // The bonus type passed here is what counts, not the figure's own. The reducer carries
    // reduceResult, but with BonusType::none no die fades.
    BonusController::SetCurrentBonus(O, reducer, c.own, ActionType::shot);
    BonusController::SetCurrentBonus(R, reducer, c.opponent, ActionType::shot);
    VisualDices& set = dice->Side(O);
    set.FirePuckEnabled = c.firePuckEnabled;
    // The fade step is called directly, without DiceRollAllDone, so the flags can be read at once
    // with no clock to advance.
    set.FadeOut();
    for (int id = 0; id < 3; ++id) EXPECT_EQ(dice->GetVisualDice(O, id)->fadeOut(), c.faded[static_cast<size_t>(id)]) << "die " << id;
    set.FirePuckEnabled = true;
  }
}

// Calling FadeOut twice must not take two dice. Three winning faces drop to 2 and stay there,
// until CleanFadeOut restores 3 and a new fade step may again take one.
TEST_F(DiceViewsTest, ASecondFadeStepFadesNoFurtherWinningDieUntilTheMarksAreCleaned) {
  Roll(O, {P, P, F});
  ReduceBy(O);
  VisualDices& set = dice->Side(O);
  set.FadeOut();
  set.FadeOut();
  EXPECT_EQ(set.CurrentWinningPucks(), 2) << "the last winning die only";
  EXPECT_TRUE(dice->GetVisualDice(O, 2)->fadeOut());
  EXPECT_TRUE(dice->GetVisualDice(O, 2)->view->gameObject()->Find("Fade")->activeSelf()) << "the fade image shows";
  set.CleanFadeOut();
  EXPECT_EQ(set.CurrentWinningPucks(), 3);
  set.FadeOut();
  EXPECT_EQ(set.CurrentWinningPucks(), 2);
}

// The steps started by DiceRollAllDone outlive the call, so Clear has to cancel them. Otherwise
// the old roll's all-done step would fire during the new roll and end it before its dice have
// finished.
TEST_F(DiceViewsTest, ClearingASideCancelsItsPendingStepsSoANewRollIsNotEndedByThem) {
  Roll(O, {P});
  Roll(R, {P});
  dice->DiceRollAllDone(R);
  dice->DiceRollAllDone(O);
  h.Advance(0.5);  // fade steps ran, the all-done steps are pending
  int ended = 0;
  Roll(O, {X, X});
  // Attached after Roll, so nothing from Roll itself reaches the handler. It adds the ALLDone
  // flag, which leaves the reports without that flag at zero.
  dice->AttachToRollDone(O, {this, 1, [&ended](VisualDices&, const DiceEventData& d) { ended += d.ALLDone; }});
  h.Advance(1.5);
  EXPECT_EQ(ended, 0) << "the old roll's all-done step was cancelled";
  EXPECT_TRUE(dice->Side(O).IsStarted());
  EXPECT_EQ(dice->Count(O), 2);
}

// Clearing one side also undoes the fade marks on the other, while the other side's finished state
// remains. PROXY goes from 2 to 1, back to 2 when OWNER is cleared, then to 1 again after OWNER
// finishes alone.
TEST_F(DiceViewsTest, TheFaceoffWinnerRollingAloneFadesBothSidesOnce) {
  Roll(O, {P, P});
  Roll(R, {P, P});
  ReduceBy(R);
  dice->DiceRollAllDone(O);
  dice->DiceRollAllDone(R);
  h.Advance(1.2);
  ASSERT_EQ(dice->CurrentWinningPucks(R), 1);
  // OWNER won and rolls again; PROXY keeps its dice and its Done.
  Roll(O, {P, P, P});
  // Sets the same bonuses again for the second roll: OWNER holds reduceResult, so PROXY is cut and
  // OWNER keeps its three winning dice.
  ReduceBy(R);
  EXPECT_EQ(dice->CurrentWinningPucks(R), 2) << "clearing OWNER cleans PROXY's fade marks";
  dice->DiceRollAllDone(O);
  h.Advance(1.2);
  EXPECT_EQ(dice->CurrentWinningPucks(R), 1);
  EXPECT_EQ(dice->CurrentWinningPucks(O), 3);
}

// No clock advance or frame step stands between SetResult and the checks, so the face, the done
// flag and the roll-done report must all come from inside the call.
TEST_F(DiceViewsTest, AViewShownWithoutAnimationIsDoneWithinTheCall) {
  dice->Clear(O);
  dice->SetInfo(O, nullptr, 1, 0, 0, 0, false, false);
  dice->AppendDice(O, DiceResult(X, 0), {});
  std::vector<int> reported;
  dice->AttachToRollDone(O, {this, 0, [&](VisualDices&, const DiceEventData& d) { reported.push_back(d.dice->id); }});
  DiceComponent* view = View(O);
  view->SetResult(DiceResult(X, 0), O, false);
  EXPECT_TRUE(view->animateDone);
  EXPECT_EQ(view->shownFace(), X);
  EXPECT_FALSE(view->buttonComponent->IsInteractable());
  EXPECT_EQ(reported, std::vector<int>{0});
}

TEST_F(DiceViewsTest, DiceTakeSuccessiveFacesOfOneCycleThatCarriesOverToTheNextRoll) {
  dice->Clear(O);
  DiceComponent* a = View(O);
  DiceComponent* b = View(O);
  // The position in the face cycle is shared by the views, not kept per die. It is read before the
  // first SetResult, since rolling moves it on.
  int start = DiceComponent::index();
  a->SetResult(DiceResult(P, 0), O, true);
  b->SetResult(DiceResult(P, 1), O, true);
  h.Advance(0.06);
  EXPECT_EQ(a->shownFace(), DiceComponent::dices[static_cast<size_t>(start)]);
  // The cycle has 13 faces, so the second die's position wraps: with start at 12 it shows face 0.
  EXPECT_EQ(b->shownFace(), DiceComponent::dices[static_cast<size_t>((start + 1) % 13)]);
  ASSERT_TRUE(RunUntil([&] { return a->animateDone && b->animateDone; }, 2));
  int after = DiceComponent::index();
  EXPECT_NE(after, start);
  DiceComponent* c = View(O);
  c->SetResult(DiceResult(X, 2), O, true);
  h.Advance(0.06);
  EXPECT_EQ(c->shownFace(), DiceComponent::dices[static_cast<size_t>(after)]);
}

// A die set clickable while it rolls flashes and pulses once its face shows; one set clickable
// afterwards flashes without pulsing. Clearing must also reset the scale and outline, or the view
// would keep whatever values the animation last wrote.
TEST_F(DiceViewsTest, ClickabilityFlashesAndPulsesAsTheFaceShowsAndClearingRestoresTheView) {
  struct Case {
    const char* name;
    bool before;
    bool pulse;
  };
  for (const Case& c : {Case{"set while rolling", true, true}, Case{"set after the face showed", false, false}}) {
    SCOPED_TRACE(c.name);
    DiceComponent* view = View(O);
    if (c.before) view->SetClickable(true);
    view->SetResult(DiceResult(F, 0), O, true);
    EXPECT_FALSE(view->flashing()) << "nothing before the face shows";
    ASSERT_TRUE(RunUntil([&] { return view->animateDone; }, 2));
    if (!c.before) view->SetClickable(true);
    h.Advance(0.3);
    EXPECT_TRUE(view->flashing());
    EXPECT_EQ(view->pulsing(), c.pulse);
    EXPECT_TRUE(view->buttonComponent->IsInteractable());
    EXPECT_NE(view->outlineImage->color, engine::Color::Black()) << "the outline flashes";
    view->SetClickable(false);
    EXPECT_FALSE(view->flashing());
    EXPECT_FALSE(view->pulsing());
    EXPECT_FALSE(view->buttonComponent->IsInteractable());
    EXPECT_EQ(view->diceImage->rectTransform().localScale.x, 1);
    EXPECT_EQ(view->outlineImage->color, engine::Color::Black());
  }
}

// The animate argument is true here, yet the view finishes within the call, so the mode overrides
// the argument.
TEST_F(DiceViewsTest, InFastTestModeEveryDieShowsAtOnce) {
  GameConfiguration::fastTestMode(true);
  DiceComponent* view = View(R);
  view->SetResult(DiceResult(P, 0), R, true);
  EXPECT_TRUE(view->animateDone);
  EXPECT_EQ(view->shownFace(), P);
  GameConfiguration::fastTestMode(false);
}

TEST_F(DiceViewsTest, ThePanelRebuildsAndHidesOneSidesRow) {
  auto row = [&](PlayerType side) { return dicesPanel->currentOwnerDicesPanel.Get() && side == O
                                               ? dicesPanel->currentOwnerDicesPanel.Get()
                                               : dicesPanel->currentProxyDicesPanel.Get(); };
  EXPECT_FALSE(row(O)->activeSelf());
  Roll(O, {});
  EXPECT_TRUE(row(O)->activeSelf()) << "an empty roll shows an empty row";
  EXPECT_EQ(dicesPanel->ViewCount(O), 0);
  Roll(O, {P, X, X});
  Roll(R, {P});
  EXPECT_EQ(dicesPanel->ViewCount(O), 3);
  Roll(O, {X});
  // The frame step lets the removed views of the earlier roll leave the row before they are
  // counted.
  h.StepFrame();
  EXPECT_EQ(dicesPanel->ViewCount(O), 1) << "no view of the earlier roll remains";
  // Four calls to Roll have been made by now, and the empty one counts too: the sound follows the
  // roll event, not the number of dice.
  EXPECT_EQ(Played("diceThrow5"), 4);
  HideDicesEvent hide(R);
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<HideDicesEvent>(hide));
  h.StepFrame();
  EXPECT_FALSE(row(R)->activeSelf());
  EXPECT_EQ(dicesPanel->ViewCount(R), 0);
  EXPECT_TRUE(row(O)->activeSelf());
  EXPECT_EQ(dicesPanel->ViewCount(O), 1);
}

TEST_F(DiceViewsTest, EachDiceEventPlaysItsSound) {
  Roll(O, {F, X});
  RerollXDiceEvent reroll(O, DiceResult(X, 1), std::nullopt);
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<RerollXDiceEvent>(reroll));
  EXPECT_EQ(Played("diceThrow2"), 1);
  EXPECT_EQ(dicesPanel->ViewCount(O), 2) << "a reroll without a new die adds nothing";
  ChangeXDiceEvent change(O, DiceResult(X, 1));
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<ChangeXDiceEvent>(change));
  // The two sounds are those of the roll and of the reroll, so the change has added none.
  EXPECT_EQ(audio().played().size(), 2u) << "a change plays nothing";
  // The new die is appended to the model first, because the event names it by id 2 and the panel
  // needs that die to bind a view to.
  dice->AppendDice(O, DiceResult(P, 2), {Source::FirePucks});
  RollBonusDiceEvent bonus(O, DiceResult(F, 0), DiceResult(P, 2));
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<RollBonusDiceEvent>(bonus));
  EXPECT_EQ(Played("diceThrow4"), 1);
  EXPECT_EQ(dicesPanel->ViewCount(O), 3);
  EXPECT_EQ(dice->GetVisualDice(O, 0)->DiceStatus(), DiceState::DONE);
}

}  // namespace

namespace {

// Uses the scene fixture unchanged; the message panel under test comes with it.
class MessagesTest : public MatchSceneTest {};

// A message for PlayerType::NONE has no side of its own, so its clip is chosen by whose half the
// puck is on. The permanent message that follows must find no leftover of the banner: size 60,
// normal style, no clip, no shadow.
TEST_F(MessagesTest, ACentredMessagesClipFollowsThePuckAndTheBaseLayoutReturnsAfterIt) {
  for (auto [puck, clip] : {std::pair{BoardPosition::OWNER_FORWARD_2, "GameMessageOwner"},
                            std::pair{BoardPosition::PROXY_FORWARD_2, "GameMessageProxy"}}) {
    SCOPED_TRACE(clip);
    core().GameSetPuckPosition(puck);
    messages->SetText("GOAL", PlayerType::NONE, nullptr);
    EXPECT_EQ(messages->animationClip, clip);
    EXPECT_TRUE(messages->messageText->GetComponent<TextShadow>());
    ASSERT_TRUE(RunUntil([&] { return !messages->isOpen(); }, 3));
    // The shadow is looked for after one more frame, not at the moment the banner closes.
    h.StepFrame();
    EXPECT_FALSE(messages->messageText->GetComponent<TextShadow>()) << "the shadow goes with the banner";
    messages->SetPermanentText("Your turn", PlayerType::OWNER);
    EXPECT_EQ(messages->messageText->fontSize, 60);
    EXPECT_EQ(messages->messageText->fontStyle, engine::FontStyle::Normal);
    EXPECT_TRUE(messages->animationClip.empty());
    EXPECT_EQ(messages->boxPlayer->gameObject()->GetChild(0)->GetComponent<engine::Image>()->sprite, messages->localPlayer);
  }
}

}  // namespace
