/*
 * Moves the lobby's strip of pages and keeps track of the page in view. A drag shifts the strip
 * directly; its release or a GoToPanel command sets the current page and starts a glide towards
 * it. The page indexes live in a per-device record rather than in the lobby, so they outlast it.
 * Start must have run before a drag makes sense, since it measures the page width and the last
 * index. Two small helpers for scroll views inside the pages stop inertia and pass drags upwards.
 */
#include "menus/lobby/main_lobby_panel.h"

#include <string>

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/ui/small_behaviours.h"
#include "framework/ui/ui_manager.h"
#include "menus/collection/locker_panel.h"
#include "menus/play_panel.h"
#include "menus/progress/achievement_panel.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/challenges/challenge_monitor.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

using MirellFramework::ApplicationController;
using MirellFramework::UI::Panel;

namespace {

// An index of -1 means that the page was not found or that no lobby has started.
struct LobbyStatics {
  int currentPage = -1;
  int lockerPage = -1;
  int achievementPage = -1;
  engine::Ref<MainLobbyPanel> current;
};

LobbyStatics& Statics() { return engine::Device::Current().Get<LobbyStatics>(); }

}  // namespace

int& MainLobbyPanel::currentPage() { return Statics().currentPage; }
int& MainLobbyPanel::LockerPage() { return Statics().lockerPage; }
int& MainLobbyPanel::AchievementPage() { return Statics().achievementPage; }
MainLobbyPanel* MainLobbyPanel::CurrentOrNull() { return Statics().current.Get(); }

void MainLobbyPanel::Awake() {
  auto& ui = engine::UiSystem::Current();
  engine::LogInfo("<color=red>targetFrameRate:</color>" + std::to_string(ui.targetFrameRate));
  ui.targetFrameRate = 60;
  engine::LogInfo("<color=red>targetFrameRate after:</color>" + std::to_string(ui.targetFrameRate));
  Statics().current = engine::Ref<MainLobbyPanel>(this);
}

// Takes the measures from the strip itself: five children 5400 wide give maxPage 4 and a width of
// 1080. The play page at index 2 then puts the strip at -2160 at once, without a glide.
void MainLobbyPanel::Start() {
  engine::GameObject* strip = content.Get();
  if (!strip) {
    engine::LogError("MainLobbyPanel has no content");
    return;
  }
  maxPage = static_cast<int>(strip->children().size()) - 1;
  MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
  // A scene's panels are scanned once its building is over.
  if (ui && !ui->GetPanel<PlayPanel>()) ui->ScanForPanels();
  currentPage() = ui ? IndexOf(ui->GetPanel<PlayPanel>()) : -1;
  LockerPage() = ui ? IndexOf(ui->GetPanel<LockerPanel>()) : -1;
  AchievementPage() = ui ? IndexOf(ui->GetPanel<AchievementPanel>()) : -1;
  width = engine::rects::LocalRect(strip).width / static_cast<float>(maxPage + 1);
  ApplicationController::Commands().RegisterHandler<MirellFramework::UI::GoToPanel>(this);
  // Start can return early, so OnDestroy unregisters only what was registered.
  registered_ = true;
  strip->rectTransform().anchoredPosition = {-width * static_cast<float>(currentPage()), 0};
  MirellFramework::UI::AdaptEventSystemDragThreshold::UpdatePixelDrag();
}

void MainLobbyPanel::OnDestroy() {
  if (registered_) ApplicationController::Commands().UnregisterHandler<MirellFramework::UI::GoToPanel>(this);
  // Another lobby may have woken in the meantime; its entry must stay.
  if (Statics().current.Get() == this) Statics().current.Reset();
}

// Measured against the panel, which stays still, and not against the strip, which moves under the
// finger. The result is in local units, like kTurnDistance.
float MainLobbyPanel::LocalX(const engine::PointerEventData& e) const {
  engine::Vector2 local;
  engine::rects::ScreenPointToLocalPointInRectangle(gameObject(), e.position, engine::UiSystem::Current().mainCamera(), local);
  return local.x;
}

int MainLobbyPanel::IndexOf(const Panel* panel) const {
  if (!panel) return -1;
  for (size_t i = 0; i < mainPanels.size(); ++i)
    if (mainPanels[i].Get() == panel) return static_cast<int>(i);
  return -1;
}

void MainLobbyPanel::OnBeginDrag(engine::PointerEventData& e) { beginDragPosition = lastPosition = LocalX(e); }

// Adds the finger's step since the last event, then holds the strip between its two ends, for
// example -4320 to 0 with five pages of 1080.
void MainLobbyPanel::OnDrag(engine::PointerEventData& e) {
  engine::GameObject* strip = content.Get();
  if (!strip) return;
  float x = LocalX(e);
  auto& rt = strip->rectTransform();
  rt.anchoredPosition.x += x - lastPosition;
  lastPosition = x;
  clampedXpos = engine::mathf::Clamp(rt.anchoredPosition.x, -width * static_cast<float>(maxPage), 0.0f);
  rt.anchoredPosition = {clampedXpos, 0};
}

// A move to the right goes back a page: on page 2, a distance of 450 leads to page 1 and -450 to
// page 3. With 400 or less either way the strip glides back to the page it was on.
void MainLobbyPanel::OnEndDrag(engine::PointerEventData& e) {
  float d = LocalX(e) - beginDragPosition;
  int& page = currentPage();
  bool turned = false;
  if (d > kTurnDistance) {
    if (page > 0) {
      --page;
      turned = true;
    }
  } else if (d < -kTurnDistance) {
    if (page < maxPage) {
      ++page;
      turned = true;
    }
  } else {
    StartTask(Glide());
  }
  if (turned && page >= 0 && page < static_cast<int>(mainPanels.size())) {
    // The page number is already changed; running the command here adds the glide, the event and
    // the notice to the monitor, as for a page asked from elsewhere.
    MirellFramework::UI::GoToPanel command(mainPanels[page].Get());
    Execute(command);
  }
}

// A panel that is not one of the pages is ignored. Asking for the current page still glides and
// publishes.
void MainLobbyPanel::Execute(MirellFramework::UI::GoToPanel& command) {
  Panel* panel = command.panel.Get();
  int index = IndexOf(panel);
  if (index < 0) return;
  currentPage() = index;
  StartTask(Glide());
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MainPanelChangedEvent>(panel));
  // The challenge monitor, below the menus, hears of the change here.
  if (ChallengeMonitor* monitor = ChallengeManager::Instance().Monitor()) monitor->PanelChanged(index == AchievementPage());
}

// The target is read anew in each frame, so a page change halfway redirects a running glide. At 60
// frames a second a step covers 15/60 of the rest: from 1080 units away, 810 remain. Since such
// steps only approach the target, the last half unit is set directly.
engine::Task MainLobbyPanel::Glide() {
  auto target = [this] { return -width * static_cast<float>(currentPage()); };
  auto distance = [this] {
    engine::GameObject* strip = content.Get();
    return strip ? strip->rectTransform().anchoredPosition.x + width * static_cast<float>(currentPage()) : 0.0f;
  };
  // A lost strip counts as distance 0, which ends the loop before content is used again.
  for (float d = distance(); d > 0.5f || d < -0.5f; d = distance()) {
    auto& rt = content.Get()->rectTransform();
    float dt = static_cast<float>(engine::Device::Current().time().deltaTime());
    rt.anchoredPosition = {engine::mathf::Lerp(rt.anchoredPosition.x, target(), _speed * dt), 0};
    co_await engine::NextFrame{};
  }
  if (engine::GameObject* strip = content.Get()) strip->rectTransform().anchoredPosition = {target(), 0};
}

void StopScrollRectOnTouch::Start() { _myScrollRect = engine::Ref<engine::ScrollRect>(gameObject()->GetComponent<engine::ScrollRect>()); }

void StopScrollRectOnTouch::Update() {
  // The enum counts from 1 and the pages from 0: LOCKER (4) matches page 3. NONE reacts on
  // whichever page is shown.
  if (_lobbyPanelType != LobbyPanelType::NONE && MainLobbyPanel::currentPage() + 1 != static_cast<int>(_lobbyPanelType)) return;
  int touches = engine::UiSystem::Current().input().touchCount();
  // Only the step from no touch to one counts; a held finger does not stop the view again.
  if (_previousTouchCount == 0 && touches == 1)
    if (engine::ScrollRect* scroll = _myScrollRect.Get()) scroll->StopMovement();
  _previousTouchCount = touches;
}

void MainMenuBubbleUpScript::OnBeginDrag(engine::PointerEventData& e) {
  _mousePosition = {e.position.x, e.position.y, 0};
  if (engine::GameObject* parent = gameObject()->parent()) engine::events::ForwardBeginDrag(parent, e);
}

// Lets a drag through only when it is more than 200 from its start sideways, less than 10 up or
// down, and still moving sideways. So dx 250 with dy 4 and a step of 6 passes, but dy 30 stays
// with the scroll view.
void MainMenuBubbleUpScript::OnDrag(engine::PointerEventData& e) {
  bool sideways = e.delta.x > 1 || e.delta.x < -1;
  float dx = e.position.x - _mousePosition.x;
  float dy = e.position.y - _mousePosition.y;
  bool far = dx > 200 || dx < -200;
  bool flat = dy < 10 && dy > -10;
  if (!(sideways && far && flat)) return;
  if (engine::GameObject* parent = gameObject()->parent()) engine::events::ForwardDrag(parent, e);
}

// Sent without the test above, so that the receiver of the begin also gets its end.
void MainMenuBubbleUpScript::OnEndDrag(engine::PointerEventData& e) {
  if (engine::GameObject* parent = gameObject()->parent()) engine::events::ForwardEndDrag(parent, e);
}
