/*
 * Runs one board slot: its ring, figure picture, puck, stat panel and sparks, and the pointer
 * gestures on it. Slots subscribe to the match events and compare them with their own _position to
 * decide what to show; UIStateChangeEvent stores the turn and state that decide which gestures
 * count. Slots cooperate through fields of PlayerPositionsPanel: a drag writes its start slot
 * there, the slot under the pointer writes itself as the end, and the release turns the pair into
 * a command or a swap. Effects run as tasks kept in fields, so they can be stopped or restarted.
 */
#include "match/scene/player_position.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_facts.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/model_links.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/swap_players_panel.h"
#include "platform/engine/device.h"

using MirellFramework::SoundManager;
using MirellFramework::TypeOfSound;

namespace {

engine::Color ToColor(Color32 c) { return engine::Color::FromRGBA8(c.r, c.g, c.b, c.a); }

double FrameTime() { return engine::Device::Current().time().deltaTime(); }

engine::Vector2 PointerScreen() { return engine::UiSystem::Current().input().pointerPosition(); }

// A screen point in the rectangle of `rect`, through the camera of its canvas.
engine::Vector2 ScreenToLocalOf(const engine::GameObject* rect, engine::Vector2 screen) {
  engine::Vector2 local;
  engine::Canvas* canvas = engine::rects::FindCanvas(rect);
  engine::rects::ScreenPointToLocalPointInRectangle(rect, screen, canvas ? canvas->eventCamera() : nullptr, local);
  return local;
}

}  // namespace

// The returned names are also the tail of the translation keys built in ShowStat, as in
// "actionType_firstUpper_shotBlock", so changing one changes which text is looked up. A value
// outside the list comes back as its number.
std::string ToString(StatType value) {
  switch (value) {
    case StatType::none: return "none";
    case StatType::shot: return "shot";
    case StatType::pass: return "pass";
    case StatType::faceoff: return "faceoff";
    case StatType::shotBlock: return "shotBlock";
    case StatType::interception: return "interception";
    case StatType::shortPass: return "shortPass";
    case StatType::longPass: return "longPass";
    case StatType::points: return "points";
  }
  return std::to_string(static_cast<int>(value));
}

// ---------------------------------------------------------------- particles

void SlotParticles::Play() {
  // No task is started on an inactive object, and a burst still running is stopped first, since
  // two would write positions and opacity to the same sparks.
  if (!gameObject()->activeInHierarchy()) return;
  StopTask(_running);
  _running = StartTask(Burst());
}

engine::Task SlotParticles::Burst() {
  const auto& sparks = gameObject()->children();
  const int count = static_cast<int>(sparks.size());
  for (engine::GameObject* s : sparks) s->SetActive(true);
  const double length = 0.5;
  for (double t = 0; t < length; t += FrameTime()) {
    const float k = static_cast<float>(t / length);
    for (int i = 0; i < count; ++i) {
      // The sparks are spread evenly on a circle that grows to 120 units while they fade: six of
      // them stand 60 degrees apart, and halfway, at 0.25 s, k is 0.5, so the radius is 60 and the
      // opacity 0.5. With no children the inner loop doesn't run, so there is no division by a
      // zero count.
      const float angle = static_cast<float>(2 * std::numbers::pi * i / count);
      engine::GameObject* s = sparks[i];
      s->rectTransform().anchoredPosition = {std::cos(angle) * 120 * k, std::sin(angle) * 120 * k};
      if (auto* image = s->GetComponent<engine::Image>()) image->SetAlpha(1 - k);
    }
    co_await engine::NextFrame{};
  }
  for (engine::GameObject* s : sparks) s->SetActive(false);
}

// ---------------------------------------------------------------- creation

PlayerPosition* PlayerPosition::Create(engine::GameObject* parent, BoardPosition position, engine::Vector2 at) {
  using MirellFramework::ResourcesCache;
  const bool owner = GameCore::GameGetPlayerType(position) == PlayerType::OWNER;
  engine::GameObject* root = engine::ui::CreateRect("PlayerPosition_" + ToString(position), parent, at, {210, 210});
  // The root is built inactive so that Awake waits for the SetActive(true) near the end. Awake
  // reads _position, _highlight, _playerImage and _puckImage, and with the root active it could
  // run inside AddComponent, before they are set.
  root->SetActive(false);
  root->AddComponent<engine::CanvasGroup>();
  auto* ring = engine::ui::CreateImage("Highlight", root, engine::Color::White(), {}, {210, 210});
  ring->sprite = ResourcesCache::Load<engine::Sprite>("Board/ring");
  auto* art = engine::ui::CreateImage("PlayerImage", root, engine::Color::White(), {}, {190, 190});
  art->raycastTarget = false;
  art->preserveAspect = true;
  art->gameObject()->AddComponent<engine::Animation>();
  auto* puck = engine::ui::CreateImage("Puck", root, engine::Color::White(), {58, -62}, {70, 70});
  puck->sprite = ResourcesCache::Load<engine::Sprite>("Board/puck");
  puck->raycastTarget = false;
  engine::GameObject* stat = engine::ui::CreateRect("StatPanel", root, {0, owner ? -128.0f : 128.0f}, {190, 64});
  auto* statBack = engine::ui::CreateImage("Background", stat, engine::Color::White(), {}, {190, 64});
  statBack->sprite = ResourcesCache::Load<engine::Sprite>("Board/statPanel");
  statBack->raycastTarget = false;
  auto* label = engine::ui::CreateText("StatText", stat, "", 24, {-28, 0}, {124, 56});
  auto* value = engine::ui::CreateText("StatValue", stat, "", 36, {64, 0}, {56, 56});
  for (engine::Text* t : {label, value}) {
    t->color = engine::Color::White();
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
  }
  engine::GameObject* action = engine::ui::CreateRect("ActionText", root, {0, 130}, {300, 56});
  auto* actionLabel = engine::ui::CreateText("Text", action, "", 34, {}, {300, 56});
  actionLabel->color = engine::Color::White();
  actionLabel->alignment = engine::TextAnchor::MiddleCenter;
  actionLabel->raycastTarget = false;
  SlotParticles* particles[2];
  for (int side = 0; side < 2; ++side) {
    engine::GameObject* burst = engine::ui::CreateRect(side == 0 ? "ParticlesBlue" : "ParticlesRed", root, {}, {10, 10});
    for (int i = 0; i < 6; ++i) {
      auto* spark = engine::ui::CreateImage("Spark", burst, side == 0 ? engine::Color::FromRGBA8(66, 203, 245)
                                                                      : engine::Color::FromRGBA8(248, 88, 87),
                                            {}, {26, 26});
      spark->sprite = ResourcesCache::Load<engine::Sprite>("Board/spark");
      spark->raycastTarget = false;
      spark->gameObject()->SetActive(false);
    }
    particles[side] = burst->AddComponent<SlotParticles>();
  }
  auto* slot = root->AddComponent<PlayerPosition>();
  slot->_position = position;
  slot->_highlight = ring;
  slot->_playerImage = art;
  slot->_puckImage = puck->gameObject();
  slot->statPanel = stat;
  slot->statPanelImage = statBack;
  slot->statText = label;
  slot->statValue = value;
  slot->actionText = actionLabel;
  slot->selectionParticulesBlue = particles[0];
  slot->selectionParticulesRed = particles[1];
  stat->SetActive(false);
  action->SetActive(false);
  root->SetActive(true);
  return slot;
}

void PlayerPosition::Awake() {
  _beginPosition = engine::rects::LocalPosition(gameObject());
  subscriptions_.Subscribe<ChooseMovePositionEvent>(this);
  subscriptions_.Subscribe<MovePositionChosenEvent>(this);
  subscriptions_.Subscribe<ShowIntervenantEvent>(this);
  subscriptions_.Subscribe<IntervenantChosenEvent>(this);
  subscriptions_.Subscribe<ReadyToSwapPlayersEvent>(this);
  subscriptions_.Subscribe<EndGameEvent>(this);
  subscriptions_.Subscribe<OnGameResetEvent>(this);
  subscriptions_.Subscribe<UIStateChangeEvent>(this);
  subscriptions_.Subscribe<PlaceFigureOnBoardEvent>(this);
  subscriptions_.Subscribe<PlaceFigureOnBoardDoneEvent>(this);
  subscriptions_.Subscribe<SwapFigureInInventoryEvent>(this);
  subscriptions_.Subscribe<SwapFigureOnBoardEvent>(this);
  subscriptions_.Subscribe<ChooseFaceOffPositionEvent>(this);
  SetHighlight(false);
  if (_playerImage) _playerImage->gameObject()->SetActive(false);
  if (_puckImage) _puckImage->SetActive(false);
  _playerPositionsPanel = PlayerPositionsPanel::CurrentOrNull();
  _isOwnerPosition = positionPlayerType() == PlayerType::OWNER;
}

// The rest place read in Awake is read once more in the first LateUpdate, so anything that moved
// the slot in between is taken in. After that PosSet blocks it, which matters because a later
// reading could catch the slot in mid-drag; ResetPos takes a new one on request.
void PlayerPosition::LateUpdate() {
  if (PosSet) return;
  PosSet = true;
  _beginPosition = engine::rects::LocalPosition(gameObject());
}

void PlayerPosition::OnDestroy() { subscriptions_.Clear(); }

PlayerType PlayerPosition::positionPlayerType() const { return GameCore::GameGetPlayerType(_position); }
FigureType PlayerPosition::positionFigureType() const { return GameCore::GameGetFigureType(_position); }

engine::Animation* PlayerPosition::playerImageAnimationComponent() {
  if (!_imageAnimation && _playerImage) _imageAnimation = _playerImage->gameObject()->GetComponent<engine::Animation>();
  return _imageAnimation.Get();
}

void PlayerPosition::ResetPos() { _beginPosition = engine::rects::LocalPosition(gameObject()); }

// Switched off on the slot being dragged, which lies under the pointer: the pointer events then go
// to the slot beneath, whose OnPointerEnter can record it as the end of the drag. Whatever ends
// the drag has to switch it back on, or the slot stays deaf to the pointer.
void PlayerPosition::SetReceivesPointer(bool receives) {
  if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = receives;
}

bool PlayerPosition::receivesPointer() const {
  auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
  return !group || group->blocksRaycasts;
}

// ---------------------------------------------------------------- ring, puck, effects

engine::Color PlayerPosition::highlightColor() const { return _highlight ? _highlight->color : engine::Color(); }

// Opacity here runs from 0 to 255 and replaces the alpha of the colour passed in: 150 becomes
// about 0.59.
void PlayerPosition::SetTransparency(engine::Color color, int transparency) {
  if (!_highlight) return;
  color.a = static_cast<float>(transparency) / 255.0f;
  _highlight->color = color;
}

// A transparency of -1 keeps the alpha that belongs to the side's own colour; another value
// overrides it.
void PlayerPosition::SetHighlightColor(PlayerType type, int transparency) {
  if (!_highlight) return;
  _highlight->color = ToColor(type == PlayerType::OWNER ? _ownerColor : _proxyColor);
  if (transparency != -1) SetTransparency(_highlight->color, transparency);
}

void PlayerPosition::SetHighlight(bool isON) {
  SetHighlightColor(positionPlayerType(), -1);
  if (!isON && _highlight) SetTransparency(_highlight->color, 150);
}

void PlayerPosition::hasPuck(bool value) {
  _hasPuck = value;
  if (_puckImage) _puckImage->SetActive(value);
  StopTask(_blink);
  _blink = {};
  if (value) {
    if (_playerPositionsPanel) _playerPositionsPanel->HidePuck();
    if (gameObject()->activeInHierarchy()) _blink = StartTask(GlowHighLight());
  }
}

// Blinks the ring fully on and off, 0.12 s each, as long as the slot holds the puck. Slots of the
// PROXY side leave at once, so this task doesn't touch their ring.
engine::Task PlayerPosition::GlowHighLight() {
  if (positionPlayerType() == PlayerType::PROXY) co_return;
  while (_hasPuck) {
    if (_highlight) SetTransparency(_highlight->color, 255);
    co_await engine::WaitForSeconds{0.12};
    // Tested again after the wait: a puck that left meanwhile must not blank the ring.
    if (!_hasPuck) break;
    if (_highlight) SetTransparency(_highlight->color, 0);
    co_await engine::WaitForSeconds{0.12};
  }
}

// On, this starts the pulse that invites a placement; off, it stops it and restores the side's
// colour. Called with true while _canBeSelectedToPlaceFigure is false, the task skips its loop and
// just sets the ring to full opacity, which is how OnPointerClick marks an owner's slot that isn't
// open for placing.
void PlayerPosition::SetGlowHighLight(bool isON) {
  if (isON) {
    StopTask(_placementPulse);
    if (gameObject()->activeInHierarchy()) _placementPulse = StartTask(GlowHighLightOnSelect());
    return;
  }
  StopTask(_placementPulse);
  _placementPulse = {};
  SetHighlightColor(positionPlayerType(), -1);
}

namespace {
// One frame of the highlight's pulse: its opacity falls to 0.2 and rises to 1, at twice the frame
// time a frame.
void PulseStep(float& t, bool& falling, float frameTime) {
  // Opacity moves by two units per second whatever the frame rate, so the span of 0.8 between 1
  // and 0.2 takes about 0.4 s each way.
  const float step = 2 * frameTime;
  if (falling) {
    if (t <= 0.2f) falling = false;
    t -= step;
  } else {
    if (t >= 1) falling = true;
    t += step;
  }
}
}  // namespace

engine::Task PlayerPosition::GlowHighLightOnSelect() {
  if (positionPlayerType() == PlayerType::PROXY) co_return;
  float t = 1;
  bool falling = true;
  while (_canBeSelectedToPlaceFigure) {
    if (_highlight) SetTransparency(_highlight->color, static_cast<int>(t * 255));
    PulseStep(t, falling, static_cast<float>(FrameTime()));
    co_await engine::NextFrame{};
  }
  if (_highlight) SetTransparency(_highlight->color, 255);
}

// Has no end of its own: HideStat or a new ShowStat stops it through _intervenantPulse.
engine::Task PlayerPosition::GenericGlowHighLight() {
  float t = 1;
  bool falling = true;
  for (;;) {
    if (_highlight) SetTransparency(_highlight->color, static_cast<int>(t * 255));
    PulseStep(t, falling, static_cast<float>(FrameTime()));
    co_await engine::NextFrame{};
  }
}

void PlayerPosition::ShowActionText(const std::string& text) {
  if (!actionText) return;
  actionText->text = text;
  if (engine::GameObject* p = actionText->gameObject()->parent()) p->SetActive(true);
}

void PlayerPosition::HideActionText() {
  if (!actionText) return;
  actionText->text.clear();
  if (engine::GameObject* p = actionText->gameObject()->parent()) p->SetActive(false);
}

void PlayerPosition::ShowStat(StatType stat) {
  if (statPanelImage) statPanelImage->color = ToColor(_isOwnerPosition ? ownerColor : proxyColor);
  if (statPanel) statPanel->SetActive(true);
  if (statText) MirellFramework::TextExtensions::Translate(statText.Get(), "actionType_firstUpper_" + ToString(stat));
  int value = 0;
  const Figure* f = currentFigure.get();
  switch (stat) {
    case StatType::shot: value = f ? f->shot : 0; break;
    case StatType::pass: value = f ? f->pass : 0; break;
    case StatType::faceoff: value = f ? f->faceoff : 0; break;
    case StatType::shotBlock: value = f ? f->shotblock : 0; break;
    case StatType::interception: value = f ? f->interception : 0; break;
    case StatType::shortPass: value = f ? f->shortpass : 0; break;
    case StatType::longPass: value = f ? f->longpass : 0; break;
    // These two have no figure attribute to show, so the panel switched on above is hidden again
    // and the function leaves before writing a number.
    case StatType::none:
    case StatType::points: HideStat(); return;
  }
  if ((stat == StatType::shotBlock || stat == StatType::interception) && _isOwnerPosition) {
    StopTask(_intervenantPulse);
    if (gameObject()->activeInHierarchy()) _intervenantPulse = StartTask(GenericGlowHighLight());
  }
  if (statValue) statValue->text = std::to_string(value);
}

void PlayerPosition::HideStat() {
  if (statPanel) statPanel->SetActive(false);
  StopTask(_intervenantPulse);
  _intervenantPulse = {};
}

void PlayerPosition::PlayParticles() {
  SlotParticles* p = (_isOwnerPosition ? selectionParticulesBlue : selectionParticulesRed).Get();
  if (p) p->Play();
}

// ---------------------------------------------------------------- figure art

void PlayerPosition::SetCurrentFigure(FigurePtr figure, bool animate) {
  // Takes over the figure and brings the whole slot into line with it: null hides the picture,
  // drops its sprite and removes the clip. The early return there lets the code below read
  // currentFigure without further tests.
  currentFigure = std::move(figure);
  SetHighlight(false);
  engine::Animation* animation = playerImageAnimationComponent();
  if (!currentFigure) {
    if (animation) animation->RemoveClip("movePuck");
    if (_playerImage) {
      _playerImage->gameObject()->SetActive(false);
      _playerImage->sprite = nullptr;
    }
    return;
  }
  if (animation) {
    // The clips for both hands are registered under the one name "movePuck", so whoever plays it
    // needn't know which hand the figure uses. Parsing with false as the last argument yields a
    // discarded value instead of an exception on malformed text, and a clip that can't be made is
    // skipped.
    auto text = MirellFramework::ResourcesCache::LoadText(currentFigure->isLefty ? "MovePuckClockwise" : "MovePuckCounterClockwise");
    if (text) {
      auto json = nlohmann::json::parse(text->text, nullptr, false);
      if (auto clip = engine::AnimationClip::FromJson(json)) animation->AddClip(clip, "movePuck");
    }
  }
  if (!_playerImage) return;
  _playerImage->gameObject()->SetActive(true);
  // The owner's figures take their art from the back folder and the other side's from the front
  // one: figure 12 in an owner's slot loads "FigureTextures/back/12".
  const std::string folder = _isOwnerPosition ? "FigureTextures/back/" : "FigureTextures/front/";
  _playerImage->sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>(folder + std::to_string(currentFigure->id));
  if (animate && gameObject()->activeInHierarchy()) {
    StopTask(_flyIn);
    _flyIn = StartTask(LerpFigureImage());
  }
}

// Flies the picture from the pointer to its place in the slot. Each frame covers the fraction k of
// the way left, so it slows as it arrives: with k at 0.2, 300 units shrink to 240, then 192. The
// loop ends by distance from the local origin, so it counts on the picture resting there, as
// Create places it.
engine::Task PlayerPosition::LerpFigureImage() {
  engine::GameObject* art = _playerImage ? _playerImage->gameObject() : nullptr;
  if (!art) co_return;
  const engine::Vector2 rest = engine::rects::LocalPosition(art);
  engine::rects::SetLocalPosition(art, ScreenToLocalOf(art->parent(), PointerScreen()));
  while (engine::rects::LocalPosition(art).Length() > 2) {
    const engine::Vector2 at = engine::rects::LocalPosition(art);
    const float k = std::clamp(_lerpSpeed * static_cast<float>(FrameTime()), 0.0f, 1.0f);
    engine::rects::SetLocalPosition(art, at + (rest - at) * k);
    co_await engine::NextFrame{};
  }
  engine::rects::SetLocalPosition(art, rest);
  PlayParticles();
}

// Lunges the picture toward imageStop and back within half a second. The sine goes from 0 through
// 1 at 0.25 s to 0 at 0.5 s, and the distance is measured anew each frame from where the picture
// is by then.
engine::Task PlayerPosition::PlayInterceptAnimation() {
  engine::GameObject* art = _playerImage ? _playerImage->gameObject() : nullptr;
  if (!art) co_return;
  const engine::Vector2 p0 = engine::rects::LocalPosition(art);
  double t = 0;
  while (t < 0.5) {
    engine::Vector2 d;
    if (imageStop) {
      const engine::Vector3 stop = engine::rects::WorldPosition(imageStop.Get());
      const engine::Vector3 self = engine::rects::WorldPosition(art);
      // World units of the overlay canvas are pixels; the lunge works in hundreds of them.
      d = engine::Vector2{stop.x - self.x, stop.y - self.y} * 0.01f;
    }
    engine::rects::SetLocalPosition(art, p0 + d * (120 * static_cast<float>(std::sin(t * std::numbers::pi / 0.5))));
    t += FrameTime();
    co_await engine::EndOfFrame{};
  }
  engine::rects::SetLocalPosition(art, p0);
  co_await engine::EndOfFrame{};
}

// ---------------------------------------------------------------- match events

void PlayerPosition::Handle(ChooseMovePositionEvent& e) {
  // The comparison gives the puck to the slot named in the event and takes it from the others. A
  // preset target other than NONE later limits which slot OnPointerEnter shows intervenants for.
  hasPuck(e.puckPosition == _position);
  SetHighlight(false);
  _presetTutorialTarget = e.presetTarget;
}

void PlayerPosition::Handle(ChooseFaceOffPositionEvent& e) {
  // A face-off starts with the puck on the second forward of the side named in the event.
  hasPuck((e.playerType == PlayerType::OWNER && _position == BoardPosition::OWNER_FORWARD_2) ||
          (e.playerType == PlayerType::PROXY && _position == BoardPosition::PROXY_FORWARD_2));
  SetHighlight(false);
}

void PlayerPosition::Handle(MovePositionChosenEvent& e) {
  if (e.puckPositionStart != _position) return;
  SoundManager::PlaySound(TypeOfSound::VORA_Actions_Shot, 1, flow::RandomPitch());
  PlayParticles();
  hasPuck(false);
}

void PlayerPosition::Handle(ShowIntervenantEvent& e) {
  SetHighlight(false);
  // The flag set here decides later whether OnDrag lets the slot follow the pointer and whether
  // OnEndDrag accepts it as the choice. Against a shot the slot shows its shot block value,
  // otherwise its interception value.
  isPossibleIntervenant = std::find(e.intervenantsPosition.begin(), e.intervenantsPosition.end(), _position) !=
                          e.intervenantsPosition.end();
  if (isPossibleIntervenant) ShowStat(e.isShot ? StatType::shotBlock : StatType::interception);
  SetHighlight(isPossibleIntervenant);
}

void PlayerPosition::Handle(IntervenantChosenEvent& e) {
  const bool chosen = e.intervenantPosition == _position;
  SetHighlight(chosen);
  isPossibleIntervenant = false;
  HideStat();
  if (chosen) {
    if (_isOwnerPosition) {
      if (selectionParticulesBlue) selectionParticulesBlue->Play();
    } else {
      if (selectionParticulesRed) selectionParticulesRed->Play();
      if (!_hasPuck && gameObject()->activeInHierarchy()) {
        StopTask(_intercept);
        _intercept = StartTask(PlayInterceptAnimation());
      }
    }
  }
  // The choice can arrive while this slot is still being dragged. Clearing the start slot makes
  // Dragging() false, so the coming OnDrag and OnEndDrag calls return at once; pointer reception
  // and the rest place therefore have to be restored here.
  if (_playerPositionsPanel && _playerPositionsPanel->dragSelectedStartPosition.Get() == this) {
    _playerPositionsPanel->dragSelectedStartPosition = nullptr;
    SetReceivesPointer(true);
    // A slot still dragged when its side's choice is made goes back to its place.
    ReturnToRest();
  }
}

void PlayerPosition::Handle(ReadyToSwapPlayersEvent& e) {
  hasPuck(false);
  SetHighlight(false);
  if (_playerPositionsPanel) _playerPositionsPanel->ShowSwapIcon(_playerTurn);
  _swapPresetPosition = e.presetPosition;
}

void PlayerPosition::Handle(SwapFigureOnBoardEvent&) {
  SetHighlight(false);
  if (!_playerPositionsPanel) return;
  _playerPositionsPanel->ShowSwapIcon(_playerTurn);
  if (_playerPositionsPanel->dragSelectedStartPosition.Get() == this) {
    ReturnToRest();
    _playerPositionsPanel->dragSelectedStartPosition = nullptr;
    SetReceivesPointer(true);
  }
}

void PlayerPosition::Handle(SwapFigureInInventoryEvent&) {
  SetHighlight(false);
  if (_playerPositionsPanel && _playerPositionsPanel->dragSelectedStartPosition.Get() == this) {
    ReturnToRest();
    _playerPositionsPanel->dragSelectedStartPosition = nullptr;
    SetReceivesPointer(true);
  }
}

void PlayerPosition::Handle(UIStateChangeEvent& e) {
  // TurnGuard, SideRule and the gesture handlers read these two stored values, so a gesture is
  // judged by the last state announced.
  _playerTurn = e.playerTurn;
  _currentUIState = e.state;
}

void PlayerPosition::Handle(PlaceFigureOnBoardEvent& e) {
  if (currentFigure) return;
  _canBeSelectedToPlaceFigure =
      e.playerType == positionPlayerType() && (_isOwnerPosition || GameConfiguration::localTestMode());
  SetGlowHighLight(_canBeSelectedToPlaceFigure);
}

void PlayerPosition::Handle(PlaceFigureOnBoardDoneEvent& e) {
  // A slot closes for placing whichever slot was filled; the flag goes down first because the
  // pulse runs on it. After that, only the slot named in the event takes the figure.
  _canBeSelectedToPlaceFigure = false;
  SetGlowHighLight(false);
  if (e.position != _position) return;
  SoundManager::PlaySound(TypeOfSound::VORA_Button_Slide, 0.6f, flow::RandomPitch());
  SetCurrentFigure(e.figure, true);
}

void PlayerPosition::Handle(EndGameEvent&) {
  SetHighlight(false);
  hasPuck(false);
  HideStat();
}

void PlayerPosition::Handle(OnGameResetEvent&) { SetCurrentFigure(nullptr, false); }

// ---------------------------------------------------------------- gestures

bool PlayerPosition::TurnGuard() const {
  // Common gate of the hover and drag handlers: there must be a figure, a UI state and a side to
  // move. During the PROXY side's turn gestures count only in local test mode, outside training
  // and while the opponent hasn't left.
  if (!currentFigure || _currentUIState == UIState::None || _playerTurn == PlayerType::NONE) return false;
  if (_playerTurn == PlayerType::PROXY)
    return GameConfiguration::localTestMode() && MatchFacts::gameType() != GameType::training && !MatchFacts::opponentLeft();
  return true;
}

bool PlayerPosition::SideRule() const {
  // Limits targets in the owner's turn to the owner's slots plus PROXY_GOAL, the latter only while
  // a move or face-off target is being chosen. So a PROXY forward is refused and the PROXY goal
  // accepted. In other turns nothing is refused here.
  if (_playerTurn != PlayerType::OWNER) return true;
  if (_isOwnerPosition) return true;
  return _position == BoardPosition::PROXY_GOAL &&
         (_currentUIState == UIState::ChooseMovePosition || _currentUIState == UIState::ChooseFaceoffPuckHolder);
}

// True while any slot is the start of a drag, not just this one, since the start slot is shared
// through the panel.
bool PlayerPosition::Dragging() const { return _playerPositionsPanel && _playerPositionsPanel->dragSelectedStartPosition; }

void PlayerPosition::ReturnToRest() { engine::rects::SetLocalPosition(gameObject(), _beginPosition); }

void PlayerPosition::FollowPointer(engine::Vector2 screen, engine::PointerEventData&) {
  engine::rects::SetLocalPosition(gameObject(), ScreenToLocalOf(gameObject()->parent(), screen));
}

void PlayerPosition::OnPointerEnter(engine::PointerEventData& e) {
  if (!currentFigure || e.pointerDrag == gameObject() || !TurnGuard()) return;
  PlayerPositionsPanel* panel = _playerPositionsPanel;
  if (!panel) return;
  switch (_currentUIState) {
    case UIState::ChooseMovePosition: {
      if (!SideRule() || !panel->canShowArrow) return;
      engine::LogInfo("new position to move is " + ToString(_position));
      panel->dragSelectedEndPosition = this;
      if (_hasPuck) return;
      if (_presetTutorialTarget != BoardPosition::NONE && _presetTutorialTarget != _position) return;
      IntervenantGroups groups = GameCore::instance().GetMoveIntervenants(_position);
      panel->ShowPossibleIntervenants(_position, groups);
      if (groups) SetHighlight(true);
      return;
    }
    case UIState::ChooseFaceoffPuckHolder: {
      if (!SideRule() || !panel->canShowArrow) return;
      panel->dragSelectedEndPosition = this;
      if (_hasPuck) return;
      IntervenantGroups groups = GameCore::instance().GetMoveIntervenants(_position);
      if (!groups) return;
      engine::LogInfo("new position to move is " + ToString(_position) + ", intervenants count = " +
                      std::to_string(groups->size()));
      // In a face-off only the goal of the side not on turn shows its possible intervenants; other
      // slots are just highlighted.
      if (positionFigureType() == FigureType::GOALER && positionPlayerType() != _playerTurn)
        panel->ShowPossibleIntervenants(_position, groups);
      SetHighlight(true);
      return;
    }
    case UIState::SwapPlayers: {
      if (_playerTurn == PlayerType::OWNER && !_isOwnerPosition) return;
      if (!panel->dragToSwap) return;
      PlayerPosition* start = panel->dragSelectedStartPosition.Get();
      // Only slots of the same side and figure type can trade places, so a forward's slot dragged
      // over the goal slot doesn't record it as the end, and letting go there swaps nothing.
      if (start && start->positionPlayerType() == positionPlayerType() && start->positionFigureType() == positionFigureType()) {
        ShowActionText(MirellFramework::LanguageManager::Text("swap_btn_txt"));
        engine::LogInfo("new position to move is " + ToString(_position));
        panel->dragSelectedEndPosition = this;
      }
      return;
    }
    default: return;
  }
}

void PlayerPosition::OnPointerExit(engine::PointerEventData&) {
  // Done ahead of the guards, so the label goes even when the turn or state changed while the
  // pointer was over the slot.
  HideActionText();
  if (!currentFigure || !TurnGuard()) return;
  PlayerPositionsPanel* panel = _playerPositionsPanel;
  if (!panel) return;
  if ((_currentUIState == UIState::ChooseMovePosition || _currentUIState == UIState::ChooseFaceoffPuckHolder) &&
      panel->canShowArrow) {
    // An end left in place here would be used by the next release, although the pointer is no
    // longer over that slot.
    panel->dragSelectedEndPosition = nullptr;
    panel->ShowPossibleIntervenants(_position, std::nullopt);
    SetHighlight(false);
  } else if (_currentUIState == UIState::SwapPlayers && panel->dragToSwap) {
    panel->dragSelectedEndPosition = nullptr;
  }
}

void PlayerPosition::OnBeginDrag(engine::PointerEventData&) {
  if (!currentFigure || !TurnGuard() || !OwnTurn()) return;
  PlayerPositionsPanel* panel = _playerPositionsPanel;
  if (!panel) return;
  gameObject()->SetAsLastSibling();
  switch (_currentUIState) {
    case UIState::ChooseMovePosition:
    case UIState::ChooseFaceoffPuckHolder:
      // The slot stays put here, since OnDrag moves nothing in these two states. Only the puck's
      // holder can start the gesture, and canShowArrow then lets OnPointerEnter on the other slots
      // record a target.
      if (_hasPuck) {
        panel->dragSelectedStartPosition = this;
        panel->canShowArrow = true;
      }
      return;
    case UIState::ChooseIntervenant:
      SetReceivesPointer(false);
      panel->dragSelectedStartPosition = this;
      _audioSource = SoundManager::PlaySound(TypeOfSound::ICE_SKATING_Short_01_mono, 1, flow::RandomPitch());
      return;
    case UIState::SwapPlayers:
      if (_swapPresetPosition != BoardPosition::NONE && _swapPresetPosition != _position) return;
      SetReceivesPointer(false);
      // OnEndDrag tests this flag before the end slot, so a value left from an earlier drag would
      // open the figure list instead of swapping.
      panel->dragToOpenInventory = false;
      if (FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull()) chooser->Hide();
      panel->dragSelectedStartPosition = this;
      panel->dragToSwap = true;
      for (PlayerPosition* other : panel->GetPlayerPositions())
        if (other != this && other->positionPlayerType() == positionPlayerType() &&
            other->positionFigureType() == positionFigureType())
          other->SetHighlight(true);
      return;
    default: return;
  }
}

void PlayerPosition::OnDrag(engine::PointerEventData& e) {
  if (!currentFigure || !TurnGuard() || !OwnTurn() || !Dragging()) return;
  PlayerPositionsPanel* panel = _playerPositionsPanel;
  if (_currentUIState == UIState::SwapPlayers) {
    if (_swapPresetPosition == BoardPosition::NONE) panel->ShowSwapIcon(_playerTurn);
    else if (_swapPresetPosition != _position) return;
    FollowPointer(e.position, e);
  } else if (_currentUIState == UIState::ChooseIntervenant && isPossibleIntervenant) {
    FollowPointer(e.position, e);
    const engine::Vector2 at = engine::rects::LocalPosition(gameObject());
    // More than 50 units from rest is the same bound OnEndDrag uses, so imageStop shows when
    // letting go would count. An offset of (30, 40) is exactly 50 and isn't enough; (30, 41) is.
    if (imageStop) imageStop->SetActive((at - _beginPosition).Length() > 50);
  }
}

void PlayerPosition::OnEndDrag(engine::PointerEventData&) {
  if (!currentFigure || !TurnGuard() || !OwnTurn() || !Dragging()) return;
  PlayerPositionsPanel* panel = _playerPositionsPanel;
  if (engine::AudioSource* sound = _audioSource.Get()) sound->Stop();
  _audioSource = nullptr;
  SetReceivesPointer(true);
  if (_currentUIState == UIState::SwapPlayers) {
    if (panel->dragToOpenInventory) {
      if (FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull()) chooser->ShowOwnedFiguresList(_playerTurn, this, true);
    } else if (PlayerPosition* end = panel->dragSelectedEndPosition.Get()) {
      SwapPlayersPanel* swapPanel = SwapPlayersPanel::CurrentOrNull();
      if (!swapPanel || !swapPanel->TryToSwapPlayers(this, end)) engine::LogInfo("Debug==>PlayerPosition.OnEndDrag() error!");
    }
    for (PlayerPosition* slot : panel->GetPlayerPositions()) slot->SetHighlight(false);
    panel->dragToSwap = false;
    panel->HideSwapIcon();
  } else if (_currentUIState == UIState::ChooseIntervenant) {
    const engine::Vector2 at = engine::rects::LocalPosition(gameObject());
    if ((at - _beginPosition).Length() > 50 && isPossibleIntervenant) {
      AnnounceAndExecute<OnExecuteChooseIntervenantCommand>(
          this, std::make_shared<ChooseIntervenantCommand>(positionPlayerType(), _position));
      SetHighlight(false);
      if (imageStop) imageStop->SetActive(false);
    }
  }
  // Reached in whatever state the drag ended, also after a command, so the slot doesn't keep the
  // place it was dragged to. Clearing the start slot then ends the drag for the other slots too.
  ReturnToRest();
  panel->dragSelectedStartPosition = nullptr;
}

// Ends a puck move or a face-off choice. The call comes to the slot where the press began, so the
// target is taken from the panel and not from this slot; without one no command is issued. Swaps
// and intervenant choices are left to OnEndDrag.
void PlayerPosition::OnPointerUp(engine::PointerEventData&) {
  if (!currentFigure || !TurnGuard() || !Dragging()) return;
  PlayerPositionsPanel* panel = _playerPositionsPanel;
  if (_currentUIState == UIState::ChooseFaceoffPuckHolder && SideRule()) {
    if (PlayerPosition* end = panel->dragSelectedEndPosition.Get()) {
      AnnounceAndExecute<OnExecuteChooseFaceOffPuckHolderCommand>(
          this, std::make_shared<ChooseFaceOffPuckHolderCommand>(_playerTurn, end->position()));
      panel->dragSelectedEndPosition = nullptr;
    }
    panel->canShowArrow = false;
  } else if (_currentUIState == UIState::ChooseMovePosition && SideRule()) {
    if (PlayerPosition* end = panel->dragSelectedEndPosition.Get()) {
      AnnounceAndExecute<OnExecuteMovePuckCommand>(this, std::make_shared<MovePuckCommand>(_playerTurn, end->position()));
      panel->dragSelectedEndPosition = nullptr;
    }
    panel->canShowArrow = false;
  }
}

void PlayerPosition::OnPointerClick(engine::PointerEventData&) {
  // One slot stands out at a time: the pulse of every slot is stopped, then this one's is started.
  // The others keep their _canBeSelectedToPlaceFigure flag, so they can still be clicked for
  // placing.
  if (_playerPositionsPanel)
    for (PlayerPosition* slot : _playerPositionsPanel->GetPlayerPositions()) slot->SetGlowHighLight(false);
  SetGlowHighLight(true);
  if (_canBeSelectedToPlaceFigure) {
    SoundManager::PlaySound(TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
    if (FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull())
      chooser->ShowOwnedFiguresList(positionPlayerType(), this, false);
    return;
  }
  if (!currentFigure) return;
  // In the tutorial the figure's card stays shut until the owner has seen the checkFigureStats
  // step; with no owner user it stays shut too.
  if (MatchFacts::isTutorial()) {
    UserPtr owner = flow::UserOf(PlayerType::OWNER);
    if (!owner || !owner->HasSeenRequiredTutorialStep(TutorialSteps::checkFigureStats)) return;
  }
  SoundManager::PlaySound(TypeOfSound::CardSlide1, 1, 1);
  if (auto& show = ModelLinks::Current().showFigureStatsCard) show(flow::UserOf(positionPlayerType()), currentFigure);
}
