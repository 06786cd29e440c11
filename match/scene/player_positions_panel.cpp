/*
 * Builds the board with its twelve slots and draws three arrows over it: one that follows the
 * player's own press, one that trails the other side's aim, and one for a previewed or chosen
 * move. Events drive it: the handlers update slots, stats and arrows, while Update polls the
 * pointer and moves the first two arrows frame by frame. The current puck holder is the shared
 * starting point, and canShowArrow decides which of the first two arrows Update serves. The puck
 * holder's slot is moved out of the panel while an arrow is drawn, and HideOpponentArrow brings it
 * back.
 */
#include "match/scene/player_positions_panel.h"

#include <algorithm>
#include <cmath>

#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "match/model/game_configuration.h"
#include "match/scene/dices_panel.h"
#include "match/scene/last_made.h"
#include "match/scene/player_position.h"
#include "match/scene/swap_players_panel.h"
#include "platform/engine/device.h"

namespace {

using BP = BoardPosition;

engine::Color ToColor(Color32 c) { return engine::Color::FromRGBA8(c.r, c.g, c.b, c.a); }

// OWNER's slots in the panel's frame (the board's centre at the origin); PROXY's are their
// reflections through the centre, by the pairs of the peer's mirror.
struct Place {
  BP owner;
  BP proxy;
  engine::Vector2 at;
};
// Only OWNER's half is written out, since Create negates both coordinates for the paired slot:
// OWNER_DEFENDER_1 at (-250, -450) puts PROXY_DEFENDER_2 at (250, 450). The pairs must agree with
// GetOppositeBoardPosition, so change both together.
constexpr Place kPlaces[] = {
    {BP::OWNER_GOAL, BP::PROXY_GOAL, {0, -690}},
    {BP::OWNER_DEFENDER_1, BP::PROXY_DEFENDER_2, {-250, -450}},
    {BP::OWNER_DEFENDER_2, BP::PROXY_DEFENDER_1, {250, -450}},
    {BP::OWNER_FORWARD_1, BP::PROXY_FORWARD_3, {-320, -175}},
    {BP::OWNER_FORWARD_2, BP::PROXY_FORWARD_2, {0, -125}},
    {BP::OWNER_FORWARD_3, BP::PROXY_FORWARD_1, {320, -175}},
};

// An arrow: its root at the start, its shaft (pivot at the bottom, `offset` above the root)
// with the head on its top.
engine::GameObject* MakeArrow(const char* name, engine::GameObject* panel, const char* sprite, engine::Color tint,
                              engine::GameObject** shaftOut) {
  using MirellFramework::ResourcesCache;
  // The root carries position and rotation, while the shaft carries only length. Turning the root
  // therefore swings the whole arrow around its start.
  engine::GameObject* root = engine::ui::CreateRect(name, panel, {}, {0, 0});
  // The height starts at 0 and is set later by whoever aims the arrow. With the pivot at the
  // bottom, a larger height stretches the shaft away from the root only.
  auto* shaft = engine::ui::CreateImage("Image", root, tint, {0, 40}, {56, 0});
  shaft->sprite = ResourcesCache::Load<engine::Sprite>(std::string("Board/") + sprite);
  shaft->type = engine::ImageType::Sliced;
  shaft->raycastTarget = false;
  shaft->rectTransform().pivot = {0.5f, 0};
  auto* head = engine::ui::CreateImage("Head", shaft->gameObject(), tint, {}, {110, 90});
  head->sprite = ResourcesCache::Load<engine::Sprite>("Board/arrowHead");
  head->raycastTarget = false;
  // Anchored to the shaft's top edge, the head rides along as the height changes and never needs
  // to be moved itself.
  head->rectTransform().anchorMin = head->rectTransform().anchorMax = {0.5f, 1};
  // With a height of 90 and a pivot at 0.6, 54 units of the head lie below the shaft's end and 36
  // reach beyond it.
  head->rectTransform().pivot = {0.5f, 0.6f};
  root->SetActive(false);
  *shaftOut = shaft->gameObject();
  return root;
}

// Gives the unsigned angle in degrees between the vector and straight up, from 0 to 180, so left
// and right look the same and callers must pick the side themselves. A zero vector gives 0 instead
// of dividing by zero, and the clamp keeps rounding from pushing the cosine outside what acos
// accepts.
float AngleFromUp(engine::Vector2 d) {
  const float length = d.Length();
  if (length <= 0) return 0;
  const float c = std::clamp(d.y / length, -1.0f, 1.0f);
  return std::acos(c) * 180.0f / 3.14159265358979f;
}

}  // namespace

PlayerPositionsPanel* PlayerPositionsPanel::CurrentOrNull() { return FindPanel<PlayerPositionsPanel>(); }

PlayerPositionsPanel* PlayerPositionsPanel::Create(engine::GameObject* parent) {
  using MirellFramework::ResourcesCache;
  engine::GameObject* root = engine::ui::CreateRect("PlayerPositionsPanel", parent);
  root->rectTransform().Stretch();
  // The root stays inactive until everything below it is built. Awake collects the slots and hands
  // each one imageStopOnArrow, so the slots and that field have to exist before it runs.
  root->SetActive(false);
  auto* panel = root->AddComponent<PlayerPositionsPanel>();
  auto* board = engine::ui::CreateImage("Board", root, engine::Color::White(), {}, {1000, 1640});
  board->sprite = ResourcesCache::Load<engine::Sprite>("Board/board");
  board->raycastTarget = false;
  engine::GameObject* shaft = nullptr;
  panel->arrowActionTransform = MakeArrow("ArrowAction", root, "arrowAim", engine::Color::FromRGBA8(27, 53, 88, 220), &shaft);
  panel->arrowActionImageTransform = shaft;
  panel->arrowSyncTransform = MakeArrow("ArrowSync", root, "arrowSync", ToColor(panel->proxyColor), &shaft);
  panel->arrowSyncImageTransform = shaft;
  // The shaft variable is reused for each arrow, and from here on it means the confirmed arrow's
  // shaft. The stop sign and the puck below are parented to it, so creating another arrow in
  // between would attach them to the wrong one.
  panel->arrowConfirmedTransform = MakeArrow("ArrowConfirmed", root, "arrowConfirmed", engine::Color::White(), &shaft);
  panel->arrowConfirmedImageTransform = shaft;
  auto* stop = engine::ui::CreateImage("ImageStop", shaft, engine::Color::White(), {}, {90, 90});
  stop->sprite = ResourcesCache::Load<engine::Sprite>("Board/stop");
  stop->raycastTarget = false;
  // Anchored at 55% of the shaft's height, the sign keeps its relative place however long the
  // arrow gets.
  stop->rectTransform().anchorMin = stop->rectTransform().anchorMax = {0.5f, 0.55f};
  stop->gameObject()->SetActive(false);
  panel->imageStopOnArrow = stop->gameObject();
  auto* puck = engine::ui::CreateImage("Puck", shaft, engine::Color::White(), {}, {72, 72});
  puck->sprite = ResourcesCache::Load<engine::Sprite>("Board/puck");
  puck->raycastTarget = false;
  // Anchored to the middle of the shaft's bottom edge, so the puck's anchoredPosition.y is simply
  // its distance along the arrow. SetPuckPosition relies on this.
  puck->rectTransform().anchorMin = puck->rectTransform().anchorMax = {0.5f, 0};
  panel->puck = puck->gameObject();
  for (const Place& p : kPlaces) {
    PlayerPosition::Create(root, p.owner, p.at);
    PlayerPosition::Create(root, p.proxy, {-p.at.x, -p.at.y});
  }
  auto* bench = engine::ui::CreateImage("SwapIcon", root, engine::Color::White(), {400, -600}, {170, 170});
  bench->sprite = ResourcesCache::Load<engine::Sprite>("Board/bench");
  bench->gameObject()->SetActive(false);
  bench->gameObject()->AddComponent<engine::Button>();
  bench->gameObject()->AddComponent<SwapIconPanel>();
  panel->swapIcon = bench->gameObject();
  root->SetActive(true);
  return panel;
}

void PlayerPositionsPanel::Awake() {
  Panel::Awake();
  LastMade<PlayerPositionsPanel>::Set(this);
  CollectPlayerPositions();
  subscriptions_.Subscribe<ReadyToSwapPlayersEvent>(this);
  subscriptions_.Subscribe<SwapFigureInInventoryEvent>(this);
  subscriptions_.Subscribe<SwapFigureOnBoardEvent>(this);
  subscriptions_.Subscribe<EndGameEvent>(this);
  subscriptions_.Subscribe<MovePositionChosenEvent>(this);
  subscriptions_.Subscribe<NewPuckPositionEvent>(this);
  subscriptions_.Subscribe<UIStateChangeEvent>(this);
  subscriptions_.Subscribe<OnShowCurrentIntervenantsEvent>(this);
  subscriptions_.Subscribe<SyncArrowEvent>(this);
}

// Subscriptions are dropped first, so no event is delivered to a panel that is going away.
void PlayerPositionsPanel::OnDestroy() {
  subscriptions_.Clear();
  LastMade<PlayerPositionsPanel>::Forget(this);
}

// Fills a list for walking over all slots and a map for lookup by position. Both keep their
// references when a slot is later moved out of the panel by LiftPuckHolder, but running this again
// at such a moment would miss that slot, because it searches only the panel's children.
void PlayerPositionsPanel::CollectPlayerPositions() {
  _playersPositions.clear();
  _playersPositionsByBoardPosition.clear();
  for (PlayerPosition* slot : gameObject()->GetComponentsInChildren<PlayerPosition>(true)) {
    _playersPositions.emplace_back(slot);
    _playersPositionsByBoardPosition[slot->position()] = slot;
    slot->imageStop = imageStopOnArrow;
    slot->_playerPositionsPanel = this;
  }
}

// Returns null for a position without a slot, such as NONE, so callers have to check the result.
PlayerPosition* PlayerPositionsPanel::GetPlayerPosition(BoardPosition position) const {
  auto it = _playersPositionsByBoardPosition.find(position);
  return it == _playersPositionsByBoardPosition.end() ? nullptr : it->second.Get();
}

std::vector<PlayerPosition*> PlayerPositionsPanel::GetPlayerPositions() const {
  std::vector<PlayerPosition*> out;
  for (const auto& slot : _playersPositions)
    if (PlayerPosition* s = slot.Get()) out.push_back(s);
  return out;
}

// ---------------------------------------------------------------- geometry

engine::Vector2 PlayerPositionsPanel::ScreenToLocal(engine::Vector2 screen) const {
  engine::Vector2 local;
  engine::Canvas* canvas = engine::rects::FindCanvas(gameObject());
  engine::rects::ScreenPointToLocalPointInRectangle(gameObject(), screen, canvas ? canvas->eventCamera() : nullptr, local);
  return local;
}

// Goes through world coordinates instead of reading the object's own anchored position, because a
// lifted slot or an arrow's child has a different parent and its local numbers would not be in the
// panel's frame.
engine::Vector2 PlayerPositionsPanel::LocalPositionOf(const engine::GameObject* g) const {
  if (!g) return {};
  const engine::Vector3 world = engine::rects::WorldPosition(g);
  return engine::rects::InverseTransformPoint(gameObject(), {world.x, world.y});
}

// Sets only direction and length; the root must already have been put at its start, usually by
// PlaceAtPuckOf. Both points are in the panel's frame.
void PlayerPositionsPanel::SetArrowPositionFromLocalPoint(engine::GameObject* arrow, engine::GameObject* arrowimage,
                                                          engine::Vector2 start, engine::Vector2 end) {
  if (!arrow || !arrowimage) return;
  const engine::Vector2 d = end - start;
  const float a = AngleFromUp(d);
  // Positive rotation turns counter-clockwise, so a target to the left uses the angle as it is and
  // one to the right uses its complement: a target straight to the left gives 90, one straight to
  // the right gives 270.
  arrow->rectTransform().localRotation = end.x > start.x ? 360 - a : a;
  engine::RectTransform& shaft = arrowimage->rectTransform();
  // The shaft begins 40 above the root, so that gap is taken off the distance. From (0, -125) to
  // (0, 690) the distance is 815 and the shaft becomes 775 high.
  shaft.sizeDelta.y = d.Length() - shaft.anchoredPosition.y;
}

void PlayerPositionsPanel::SetArrowPositionFromScreenPoint(engine::GameObject* arrow, engine::GameObject* arrowimage,
                                                           engine::Vector2 start, engine::Vector2 endScreen) {
  SetArrowPositionFromLocalPoint(arrow, arrowimage, start, ScreenToLocal(endScreen));
}

// The forward and defender numbers cross over because the other side sees the board turned by half
// a circle: FORWARD_1 pairs with FORWARD_3, DEFENDER_1 with DEFENDER_2, and FORWARD_2 with itself.
// Applying the function twice gives the starting position back, and an unlisted value gives NONE.
BoardPosition PlayerPositionsPanel::GetOppositeBoardPosition(BoardPosition position) {
  switch (position) {
    case BP::OWNER_GOAL: return BP::PROXY_GOAL;
    case BP::PROXY_GOAL: return BP::OWNER_GOAL;
    case BP::OWNER_FORWARD_1: return BP::PROXY_FORWARD_3;
    case BP::PROXY_FORWARD_3: return BP::OWNER_FORWARD_1;
    case BP::OWNER_FORWARD_2: return BP::PROXY_FORWARD_2;
    case BP::PROXY_FORWARD_2: return BP::OWNER_FORWARD_2;
    case BP::OWNER_FORWARD_3: return BP::PROXY_FORWARD_1;
    case BP::PROXY_FORWARD_1: return BP::OWNER_FORWARD_3;
    case BP::OWNER_DEFENDER_1: return BP::PROXY_DEFENDER_2;
    case BP::PROXY_DEFENDER_2: return BP::OWNER_DEFENDER_1;
    case BP::OWNER_DEFENDER_2: return BP::PROXY_DEFENDER_1;
    case BP::PROXY_DEFENDER_1: return BP::OWNER_DEFENDER_2;
    default: return BP::NONE;
  }
}

// Subtracts the point from the panel's sizeDelta. When sizeDelta is zero this is a plain
// reflection through the origin: (200, -300) becomes (-200, 300).
engine::Vector2 PlayerPositionsPanel::getOppositePositionVector2(engine::Vector2 pos) const {
  const engine::Vector2 s = gameObject()->rectTransform().sizeDelta;
  return {s.x - pos.x, s.y - pos.y};
}

// ---------------------------------------------------------------- arrows

void PlayerPositionsPanel::PlaceAtPuckOf(engine::GameObject* arrowRoot, PlayerPosition* slot) {
  if (!arrowRoot || !slot || !slot->puckTransform()) return;
  engine::rects::SetWorldPosition(arrowRoot, engine::rects::WorldPosition(slot->puckTransform()));
}

// Moves the slot from the panel to the panel's parent, keeping its place on screen, and makes it
// the last sibling so that it is drawn over the panel and its arrows. The slot is remembered in
// firstPlayerPosition, which is how HideOpponentArrow knows what to put back.
void PlayerPositionsPanel::LiftPuckHolder(PlayerPosition* slot) {
  if (!slot) return;
  firstPlayerPosition = slot;
  engine::GameObject* g = slot->gameObject();
  if (engine::GameObject* above = gameObject()->parent()) engine::rects::SetParentKeepWorld(g, above);
  g->SetAsLastSibling();
  // The dice panel is moved to the end after the slot, otherwise the lifted slot would cover the
  // dice.
  if (DicesPanel* dice = DicesPanel::CurrentOrNull()) dice->gameObject()->SetAsLastSibling();
}

// The holder is lifted before the arrow is placed; since lifting keeps the world position, the
// puck is still where it was when its place is read.
void PlayerPositionsPanel::DisplayPlayerArrow() {
  SetShown(arrowActionTransform, true);
  PlayerPosition* holder = GetPlayerPosition(currentPuckHolder());
  LiftPuckHolder(holder);
  PlaceAtPuckOf(arrowActionTransform.Get(), holder);
}

void PlayerPositionsPanel::HidePlayerArrow() { SetShown(arrowActionTransform, false); }

// The puck is a child of the confirmed arrow's shaft, so it can be seen only when the shaft is
// active as well.
void PlayerPositionsPanel::ShowPuck() {
  SetShown(arrowConfirmedImageTransform, true);
  SetShown(puck, true);
}

void PlayerPositionsPanel::HidePuck() {
  SetShown(arrowConfirmedImageTransform, false);
  SetShown(puck, false);
}

void PlayerPositionsPanel::SetShaftColour(engine::GameObject* shaft, bool proxy) {
  if (!shaft) return;
  const engine::Color colour = ToColor(proxy ? proxyColor : ownerColor);
  // The stop sign and the puck also hang under the confirmed shaft and have to keep their own
  // colours, so only the shaft and the child named "Head" are tinted. That name must match the one
  // given in MakeArrow.
  for (engine::Image* image : shaft->GetComponentsInChildren<engine::Image>(true))
    if (image->gameObject() == shaft || image->gameObject()->name() == "Head") image->color = colour;
}

// Shows the confirmed arrow at full length at once, as a preview, where ConfirmedArrowRoutine lets
// it grow. The action and sync arrows are put away first so that only one arrow is visible, and
// the shaft is activated separately because HidePuck may have turned it off.
void PlayerPositionsPanel::ShowOpponentArrow(BoardPosition startPosition, BoardPosition endposition) {
  canShowArrow = false;
  HidePlayerArrow();
  SetShown(arrowSyncTransform, false);
  SetShown(arrowConfirmedTransform, true);
  SetShown(arrowConfirmedImageTransform, true);
  SetShaftColour(arrowConfirmedImageTransform.Get(), GameCore::GameGetPlayerType(startPosition) == PlayerType::PROXY);
  PlayerPosition* start = GetPlayerPosition(startPosition);
  PlayerPosition* end = GetPlayerPosition(endposition);
  PlaceAtPuckOf(arrowConfirmedTransform.Get(), start);
  if (start && end)
    SetArrowPositionFromLocalPoint(arrowConfirmedTransform.Get(), arrowConfirmedImageTransform.Get(),
                                   LocalPositionOf(start->gameObject()), LocalPositionOf(end->gameObject()));
}

// Also ends the lift: the remembered slot returns to the panel with its screen position unchanged.
// The parent check makes repeated calls harmless to a slot that is already back.
void PlayerPositionsPanel::HideOpponentArrow() {
  SetShown(arrowConfirmedTransform, false);
  if (PlayerPosition* lifted = firstPlayerPosition.Get())
    if (lifted->gameObject()->parent() != gameObject()) engine::rects::SetParentKeepWorld(lifted->gameObject(), gameObject());
}

// Only a defender's move onto the opposing goal uses step -1, for example OWNER_DEFENDER_1 to
// PROXY_GOAL. Every other move uses step 0, which leaves the puck at the arrow's start.
void PlayerPositionsPanel::SetPuckPosition(BoardPosition startPosition, BoardPosition endPosition) {
  const bool ownerShot = (startPosition == BP::OWNER_DEFENDER_1 || startPosition == BP::OWNER_DEFENDER_2) &&
                         endPosition == BP::PROXY_GOAL;
  const bool proxyShot = (startPosition == BP::PROXY_DEFENDER_1 || startPosition == BP::PROXY_DEFENDER_2) &&
                         endPosition == BP::OWNER_GOAL;
  SetPuckPosition(ownerShot || proxyShot ? -1 : 0);
}

// Each known step selects a divisor, and the puck is put at the shaft's height divided by it: a
// height of 600 with a divisor of 2 gives 300, halfway along. The result depends on the present
// height, so it has to be called again whenever the shaft grows.
void PlayerPositionsPanel::SetPuckPosition(int step) {
  engine::GameObject* p = puck.Get();
  engine::GameObject* shaft = arrowConfirmedImageTransform.Get();
  if (!p) return;
  float divisor = 0;
  switch (step) {
    case -1: divisor = firstBlockDistance; break;
    case 1: divisor = secondBlockDistance; break;
    case 2: divisor = goalieBlockDistance; break;
    case 3: divisor = goalieForwardDistance; break;
    default: break;
  }
  engine::RectTransform& r = p->rectTransform();
  // Step 0, an unknown step and a divisor set to zero all end here, which also keeps the division
  // below from dividing by zero.
  if (divisor == 0 || !shaft) {
    r.anchoredPosition = {0, 0};
    return;
  }
  r.anchoredPosition.y = shaft->rectTransform().sizeDelta.y / divisor;
}

engine::TaskHandle PlayerPositionsPanel::AnimateConfirmedArrow(BoardPosition startPosition, BoardPosition endPosition,
                                                               float delay) {
  // A routine still running would keep growing the same shaft, so it is stopped before the new one
  // starts.
  StopTask(_confirmedArrow);
  _confirmedArrow = StartTask(ConfirmedArrowRoutine(startPosition, endPosition, delay));
  return _confirmedArrow;
}

// Prepares the arrow with no length, waits for the delay, then aims it and lets it grow to the
// target with the puck carried along. It returns early, with nothing more shown, if the arrow or
// the end slot is missing after the wait.
engine::Task PlayerPositionsPanel::ConfirmedArrowRoutine(BoardPosition startPosition, BoardPosition endPosition,
                                                         float delay) {
  canShowArrow = false;
  HidePlayerArrow();
  SetShown(arrowSyncTransform, false);
  engine::GameObject* shaft = arrowConfirmedImageTransform.Get();
  engine::GameObject* root = arrowConfirmedTransform.Get();
  SetShaftColour(shaft, GameCore::GameGetPlayerType(startPosition) == PlayerType::PROXY);
  PlayerPosition* start = GetPlayerPosition(startPosition);
  PlaceAtPuckOf(root, start);
  if (shaft) shaft->rectTransform().sizeDelta.y = 0;
  co_await engine::WaitForSeconds{delay};
  PlayerPosition* end = GetPlayerPosition(endPosition);
  if (!root || !shaft || !end) co_return;
  // Measured from the arrow's root, which stands at the puck, and not from the centre of the slot.
  const engine::Vector2 rootLocal = LocalPositionOf(root);
  const engine::Vector2 endLocal = LocalPositionOf(end->gameObject());
  const float a = AngleFromUp(endLocal - rootLocal);
  root->rectTransform().localRotation = endLocal.x > rootLocal.x ? 360 - a : a;
  root->SetActive(true);
  // A slot that was already lifted, for instance while the player was aiming, has another parent
  // and is left as it is.
  if (start && start->gameObject()->parent() == gameObject()) LiftPuckHolder(start);
  ShowPuck();
  if (puck) puck->rectTransform().localRotation = 360 - a;
  const float target = (endLocal - rootLocal).Length() - shaft->rectTransform().anchoredPosition.y;
  engine::RectTransform& r = shaft->rectTransform();
  while (r.sizeDelta.y < target) {
    const float dt = static_cast<float>(engine::Device::Current().time().deltaTime());
    // Each frame adds a share of the full length, so short and long arrows take the same time.
    // With a speed of 4 and a frame of 0.05 s the share is 0.2, and a target of 500 is reached in
    // about five steps of 100. The cap limits a very long frame to one full length.
    r.sizeDelta.y += target * std::min(1.0f, _arrowAnimationSpeed * dt);
    SetPuckPosition(startPosition, endPosition);
    co_await engine::NextFrame{};
  }
  SetPuckPosition(startPosition, endPosition);
  // The last step can overshoot, so the height is set to the exact target.
  r.sizeDelta.y = target;
}

// ---------------------------------------------------------------- preview

void PlayerPositionsPanel::ShowPossibleIntervenants(BoardPosition positionEnd, const IntervenantGroups& intervenants) {
  engine::LogInfo(std::string("ShowPossibleIntervenants => ") + (intervenants ? "False" : "True"));
  if (!GameConfiguration::localTestMode() && GameCore::GameGetPlayerType(currentPuckHolder()) == PlayerType::OWNER)
    MirellFramework::ObjectExtensions::Publish(
        this, std::make_shared<OnShowCurrentIntervenantsEvent>(PlayerType::OWNER, intervenants ? positionEnd : BP::NONE));
  SetCurrentIntervenants(positionEnd, intervenants);
}

// A missing list clears the stats of all slots, while a present but empty list still shows the
// holder's stat.
void PlayerPositionsPanel::SetCurrentIntervenants(BoardPosition positionEnd, const IntervenantGroups& intervenants) {
  const BoardPosition holderPosition = currentPuckHolder();
  PlayerPosition* holder = GetPlayerPosition(holderPosition);
  if (!intervenants) {
    if (holder) holder->HideStat();
    for (PlayerPosition* slot : GetPlayerPositions()) slot->HideStat();
    return;
  }
  const PlayerType holderSide = GameCore::GameGetPlayerType(holderPosition);
  // A shot is a move onto the other side's goaler; a pass back to one's own goaler is not one.
  const bool shot = GameCore::GameGetFigureType(positionEnd) == FigureType::GOALER &&
                    GameCore::GameGetPlayerType(positionEnd) != holderSide;
  // The shot is tested first, so it wins even when the holder is a goaler. Otherwise a goaler gets
  // shortPass towards a defender and longPass towards any other figure, and all other holders get
  // pass.
  if (holder) {
    StatType stat = StatType::pass;
    if (shot) stat = StatType::shot;
    else if (GameCore::GameGetFigureType(holderPosition) == FigureType::GOALER)
      stat = GameCore::GameGetFigureType(positionEnd) == FigureType::DEFENDER ? StatType::shortPass : StatType::longPass;
    holder->ShowStat(stat);
  }
  for (const IntervenantGroup& group : *intervenants)
    for (BoardPosition p : group)
      if (PlayerPosition* slot = GetPlayerPosition(p)) slot->ShowStat(shot ? StatType::shotBlock : StatType::interception);
}

// ---------------------------------------------------------------- per frame

void PlayerPositionsPanel::Update() {
  if (!canShowArrow) {
    if (Shows(arrowActionTransform)) HidePlayerArrow();
    if (Shows(arrowSyncTransform)) {
      const float dt = static_cast<float>(engine::Device::Current().time().deltaTime());
      // The factor is the part of the remaining distance covered this frame, so the arrow slows
      // down as it gets near: at 0.25 a gap of 100 shrinks to 75, then to about 56. The upper
      // limit of 1 prevents overshooting after a slow frame.
      const float k = std::clamp(syncSpeed * dt, 0.0f, 1.0f);
      arrowSyncCurrentEndPosition = arrowSyncCurrentEndPosition + (arrowSyncDesiredEndPosition - arrowSyncCurrentEndPosition) * k;
      if (PlayerPosition* holder = GetPlayerPosition(currentPuckHolder()))
        SetArrowPositionFromLocalPoint(arrowSyncTransform.Get(), arrowSyncImageTransform.Get(),
                                       LocalPositionOf(holder->gameObject()), arrowSyncCurrentEndPosition);
    }
    return;
  }
  if (currentUIState != UIState::ChooseMovePosition && currentUIState != UIState::ChooseFaceoffPuckHolder) return;
  if (GameCore::GameGetPlayerType(currentPuckHolder()) == PlayerType::PROXY && !GameConfiguration::localTestMode()) {
    if (Shows(arrowActionTransform)) HidePlayerArrow();
    return;
  }
  engine::Input& input = engine::UiSystem::Current().input();
  const engine::Vector2 pointer = input.pointerPosition();
  if (input.GetMouseButton(0)) {
    // Runs on the first frame of a press only, so the holder is not lifted again on each frame of
    // the drag.
    if (!Shows(arrowActionTransform)) DisplayPlayerArrow();
    SetArrowPositionFromScreenPoint(arrowActionTransform.Get(), arrowActionImageTransform.Get(),
                                    LocalPositionOf(arrowActionTransform.Get()), pointer);
    const engine::Vector2 local = ScreenToLocal(pointer);
    const engine::Rect rect = engine::rects::LocalRect(gameObject());
    // The aim is sent as a fraction of the panel's size, because the handler multiplies it by its
    // own rectangle. A local x of 250 on a width of 1000 is sent as 0.25 and read as 200 on a
    // width of 800. An empty rectangle gives 0.
    const engine::Vector2 ratio{rect.width > 0 ? local.x / rect.width : 0, rect.height > 0 ? local.y / rect.height : 0};
    const float now = static_cast<float>(engine::Device::Current().time().time());
    // Sends at most one update every 0.3 s, and none while the pointer rests. After a send at 10.0
    // the next one can go out just after 10.3; the easing in Update fills the gaps on the
    // receiving panel.
    if (now > nextTimeSyncArrow && !(ratio == lastMousePositionInRatio)) {
      senthideArrowSync = false;
      if (!GameConfiguration::localTestMode())
        MirellFramework::ObjectExtensions::Publish(this, std::make_shared<SyncArrowEvent>(PlayerType::OWNER, ratio, true));
      nextTimeSyncArrow = now + 0.3f;
      lastMousePositionInRatio = ratio;
    }
    return;
  }
  if (Shows(arrowActionTransform)) HidePlayerArrow();
  // The flag lets the hiding event go out once after a release instead of on every idle frame. The
  // position in it is not a ratio, but the handler returns on isVisible being false before it
  // reads the position.
  if (!senthideArrowSync) {
    senthideArrowSync = true;
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<SyncArrowEvent>(PlayerType::OWNER, pointer, false));
  }
}

// ---------------------------------------------------------------- events

void PlayerPositionsPanel::Handle(NewPuckPositionEvent& e) {
  // Every slot is told, not just the new holder, so the former holder loses the puck in the same
  // pass.
  for (PlayerPosition* slot : GetPlayerPositions()) slot->hasPuck(slot->position() == e.newPosition);
}

void PlayerPositionsPanel::Handle(UIStateChangeEvent& e) {
  currentUIState = e.state;
  if (e.state == UIState::ChooseMovePosition) HideOpponentArrow();
}

void PlayerPositionsPanel::Handle(ReadyToSwapPlayersEvent&) {
  HidePlayerArrow();
  HideOpponentArrow();
}

void PlayerPositionsPanel::Handle(EndGameEvent&) {
  HidePlayerArrow();
  HideOpponentArrow();
}

void PlayerPositionsPanel::Handle(SwapFigureOnBoardEvent& e) {
  if (e.pos1 == BP::NONE || e.pos2 == BP::NONE) return;
  PlayerPosition* a = GetPlayerPosition(e.pos1);
  PlayerPosition* b = GetPlayerPosition(e.pos2);
  if (!a || !b) return;
  // Both figures are taken before either slot changes; otherwise the second slot would get its own
  // figure back.
  FigurePtr first = a->currentFigure, second = b->currentFigure;
  a->SetCurrentFigure(second, false);
  b->SetCurrentFigure(first, false);
}

void PlayerPositionsPanel::Handle(SwapFigureInInventoryEvent& e) {
  if (PlayerPosition* slot = GetPlayerPosition(e.position)) slot->SetCurrentFigure(e.newFigure, false);
}

void PlayerPositionsPanel::Handle(MovePositionChosenEvent& e) {
  // Passing no list clears the preview's stats before the move is played.
  SetCurrentIntervenants(e.puckPositionEnd, std::nullopt);
  SetShown(arrowSyncTransform, false);
  if (PlayerPosition* start = GetPlayerPosition(e.puckPositionStart))
    if (engine::Animation* animation = start->playerImageAnimationComponent()) animation->Play("movePuck");
  // The holder's animation has already been started, and the arrow begins to grow 0.4 s after it.
  AnimateConfirmedArrow(e.puckPositionStart, e.puckPositionEnd, 0.4f);
}

// Rebuilds PROXY's preview from the position alone by asking GameCore for the intervenants here.
// OWNER's events are skipped, since ShowPossibleIntervenants has already updated the slots.
void PlayerPositionsPanel::Handle(OnShowCurrentIntervenantsEvent& e) {
  if (e.playerType != PlayerType::PROXY) return;
  const BoardPosition from = currentPuckHolder();
  IntervenantGroups groups = GameCore::instance().GetMoveIntervenants(from, e.position);
  SetCurrentIntervenants(e.position, groups);
  if (!groups) HideOpponentArrow();
  else ShowOpponentArrow(from, e.position);
}

void PlayerPositionsPanel::Handle(SyncArrowEvent& e) {
  if (e.playerType != PlayerType::PROXY) return;
  // A confirmed arrow takes precedence: while it is shown, late aim updates only hide the sync
  // arrow.
  if (!e.isVisible || Shows(arrowConfirmedTransform)) {
    SetShown(arrowSyncTransform, false);
    return;
  }
  PlaceAtPuckOf(arrowSyncTransform.Get(), GetPlayerPosition(currentPuckHolder()));
  const engine::Rect rect = engine::rects::LocalRect(gameObject());
  const engine::Vector2 p{e.end_position.x * rect.width, e.end_position.y * rect.height};
  arrowSyncDesiredEndPosition = getOppositePositionVector2(p);
  // On first showing, the current end jumps straight to the desired one, so the arrow does not
  // sweep across from where the last aim ended. Later updates change only the desired end, and
  // Update eases towards it.
  if (!Shows(arrowSyncTransform)) {
    SetShown(arrowSyncTransform, true);
    arrowSyncCurrentEndPosition = arrowSyncDesiredEndPosition;
  }
}

// Requests for PROXY are ignored, whereas HideSwapIcon works for either side.
void PlayerPositionsPanel::ShowSwapIcon(PlayerType playerType) {
  if (playerType == PlayerType::OWNER) SetShown(swapIcon, true);
}

void PlayerPositionsPanel::HideSwapIcon() { SetShown(swapIcon, false); }
