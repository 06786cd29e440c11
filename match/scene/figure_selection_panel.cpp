/*
 * Runs the chooser that slides up from the bottom edge and lists the owned figures that fit one
 * board slot. A placement event first delivers the ids that may be placed; ShowOwnedFiguresList
 * then stores side, slot and mode, sorts the figures, fills pooled cards and starts the slide. The
 * cards execute the commands themselves, and the resulting events come back here to hide the panel
 * and update the placed ids and points left of each side. Those two records decide which figures
 * are listed, what they cost and whether a swap is affordable.
 */
#include "match/scene/figure_selection_panel.h"

#include <algorithm>

#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "framework/events/application_events.h"
#include "framework/services/text_translator.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_facts.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/scene/figure_selection_element.h"
#include "match/scene/last_made.h"
#include "match/scene/player_position.h"
#include "match/scene/tutorial_message_panel.h"
#include "platform/engine/device.h"

using MirellFramework::ResourcesCache;

namespace {

// Height of the three bands and so the distance of the slide; also the fallback when there is no
// container to measure.
constexpr float kHeight = 384;

size_t Side(PlayerType p) { return SideIndex(p); }

bool Has(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

engine::Color NameColour(int quality) {
  switch (quality) {
    case 1: return engine::Color::FromRGBA8(127, 136, 148);
    case 2: return engine::Color::FromRGBA8(181, 140, 61);
    default: return engine::Color::FromRGBA8(0, 0, 0);
  }
}

engine::Text* MakeText(const char* name, engine::GameObject* parent, int size, engine::Vector2 at, engine::Vector2 box,
                       engine::Color colour) {
  auto* t = engine::ui::CreateText(name, parent, "", size, at, box);
  t->color = colour;
  t->alignment = engine::TextAnchor::MiddleCenter;
  // Labels ignore the pointer so that they don't take presses and drags from the card or button
  // beneath them.
  t->raycastTarget = false;
  return t;
}

engine::Image* MakeImage(const char* name, engine::GameObject* parent, engine::Vector2 at, engine::Vector2 size,
                         const char* sprite = nullptr) {
  auto* image = engine::ui::CreateImage(name, parent, engine::Color::White(), at, size);
  if (sprite) image->sprite = ResourcesCache::Load<engine::Sprite>(sprite);
  image->raycastTarget = false;
  return image;
}

// The card template: picture, cost, name on its band, season, team logo and favourite marker.
engine::GameObject* MakeCardTemplate(engine::GameObject* parent) {
  engine::GameObject* card = engine::ui::CreateRect("FigureSelectionElement", parent, {}, {200, 290});
  // The template itself stays hidden; GetPlayerCard clones it and the clone is switched on when it
  // is listed. FillCard looks the children up by name and path, so renaming one here leaves that
  // part of the card unfilled.
  card->SetActive(false);
  auto* face = engine::ui::CreateImage("Card", card, engine::Color(0, 0, 0, 0), {}, {200, 290});
  face->gameObject()->rectTransform().Stretch();
  auto* button = card->AddComponent<engine::Button>();
  button->targetGraphic = card->AddComponent<engine::Image>();
  // Almost invisible, yet it gives the whole card area a graphic that can receive the pointer.
  button->targetGraphic->color = engine::Color(1, 1, 1, 0.01f);
  auto* element = card->AddComponent<engine::LayoutElement>();
  element->preferredWidthValue = 200;
  element->preferredHeightValue = 290;
  auto* bg = MakeImage("bg", card, {}, {200, 290}, "Locker/MiniCards/COMMON_s1");
  bg->rectTransform().Stretch();
  engine::GameObject* figurinePanel = engine::ui::CreateRect("Panelfigurine", card, {0, 20}, {170, 170});
  engine::GameObject* figurineHolder = engine::ui::CreateRect("Image", figurinePanel, {}, {170, 170});
  MakeImage("Figurine", figurineHolder, {}, {170, 170})->preserveAspect = true;
  engine::GameObject* logoPanel = engine::ui::CreateRect("Panel", card, {-66, -58}, {56, 56});
  engine::GameObject* logoHolder = engine::ui::CreateRect("Image", logoPanel, {}, {56, 56});
  MakeImage("Logo", logoHolder, {}, {56, 56})->preserveAspect = true;
  // Cost, Name and Season must stay the first three texts in this order, because FillCard
  // addresses them by index 0, 1 and 2.
  MakeText("Cost", card, 30, {0, 122}, {190, 40}, engine::Color::White());
  auto* band = MakeImage("bgname", card, {0, -110}, {190, 46}, "Chooser/nameBand");
  MakeText("Name", band->gameObject(), 22, {}, {186, 44}, engine::Color::White());
  MakeText("Season", card, 22, {66, -58}, {60, 30}, engine::Color::White());
  MakeImage("Favorite", card, {76, 108}, {44, 44}, "Board/favorite")->gameObject()->SetActive(false);
  card->AddComponent<FigureSelectionElement>();
  return card;
}

}  // namespace

FigureSelectionPanel* FigureSelectionPanel::CurrentOrNull() { return FindPanel<FigureSelectionPanel>(); }

FigureSelectionPanel* FigureSelectionPanel::Create(engine::GameObject* place) {
  // The pivot is the band's top edge and the anchor the bottom of the place, so offset 0 puts the
  // band wholly below the edge and offset 384 shows all of it. The bands are made from back to
  // front: background, ice, then the cards.
  auto bottomBand = [&](const char* name) {
    engine::GameObject* g = engine::ui::CreateRect(name, place);
    engine::RectTransform& r = g->rectTransform();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, kHeight};
    r.anchoredPosition = {0, 0};
    return g;
  };
  engine::GameObject* bgLayer = bottomBand("Bg");
  MakeImage("Image", bgLayer, {}, {}, "Chooser/background")->rectTransform().Stretch();
  engine::GameObject* iceLayer = bottomBand("Ice");
  MakeImage("Image", iceLayer, {}, {}, "Chooser/ice")->rectTransform().Stretch();
  engine::GameObject* container = bottomBand("FigureSelection");
  engine::GameObject* root = engine::ui::CreateRect("FigureSelectionPanel", container);
  root->rectTransform().Stretch();
  // Kept inactive while the fields are being assigned, so that Awake finds the container, the
  // close button and the points label when the root is switched on at the end.
  root->SetActive(false);
  auto* panel = root->AddComponent<FigureSelectionPanel>();
  panel->parent = container;
  panel->_iceTransform = iceLayer;
  panel->_bgTransform = bgLayer;
  auto* instruction = MakeText("InstructionText", root, 30, {0, 162}, {760, 46}, engine::Color::White());
  panel->_instructionText = instruction;
  auto* points = MakeText("PointsLeftValue", root, 34, {470, 162}, {110, 46}, engine::Color::FromRGBA8(242, 193, 78));
  // The same starting budget that a game reset restores.
  points->text = "25";
  panel->pointsLeftValue = points;
  auto* close = engine::ui::CreateButton("CloseButton", root, "X", {-480, 162}, {70, 52});
  panel->_closeButton = close;
  engine::GameObject* view = engine::ui::CreateRect("Scroll", root);
  engine::RectTransform& v = view->rectTransform();
  v.anchorMin = {0, 0};
  v.anchorMax = {1, 1};
  v.SetOffsets({10, 8}, {-10, -52});
  view->AddComponent<engine::RectMask2D>();
  auto* hit = view->AddComponent<engine::Image>();
  // A transparent graphic lets a drag that starts in a gap between cards still scroll the list.
  hit->color = engine::Color(0, 0, 0, 0);
  engine::GameObject* content = engine::ui::CreateRect("Content", view);
  engine::RectTransform& c = content->rectTransform();
  c.anchorMin = {0, 0};
  c.anchorMax = {0, 1};
  // With the pivot at the left the row grows to the right as cards are added.
  c.pivot = {0, 0.5f};
  c.sizeDelta = {0, 0};
  auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 14;
  row->padding.left = 6;
  row->padding.right = 6;
  row->childAlignment = engine::TextAnchor::MiddleLeft;
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  // Widens the content to its cards, which is what gives the scroll its range. Three cards need 6
  // + 3 * 200 + 2 * 14 + 6 = 640 units.
  content->AddComponent<engine::ContentSizeFitter>()->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = content;
  scroll->vertical = false;
  panel->scroll = scroll;
  panel->_listContent = content;
  panel->cardTemplate = MakeCardTemplate(root);
  root->SetActive(true);
  return panel;
}

void FigureSelectionPanel::Awake() {
  Panel::Awake();
  LastMade<FigureSelectionPanel>::Set(this);
  placedFigures[PlayerType::OWNER] = {};
  placedFigures[PlayerType::PROXY] = {};
  // The container is what slides; the panel only stretches inside it, so moving the panel itself
  // would leave the offset unchanged.
  if (!parent) parent = gameObject()->parent();
  if (_closeButton) _closeButton->onClick.AddListener([this] { OnCloseButtonClicked(); });
  subscriptions_.Subscribe<PlaceFigureOnBoardEvent>(this);
  subscriptions_.Subscribe<PlaceFigureOnBoardDoneEvent>(this);
  subscriptions_.Subscribe<SwapFigureInInventoryEvent>(this);
  subscriptions_.Subscribe<SwapFigureOnBoardEvent>(this);
  subscriptions_.Subscribe<OnGameResetEvent>(this);
  if (pointsLeftValue) pointsLeftValue->text = std::to_string(pointsLeft[Side(PlayerType::OWNER)]);
}

void FigureSelectionPanel::OnDestroy() {
  // Undoes the registrations of Awake, so that no event is delivered to a destroyed panel.
  subscriptions_.Clear();
  LastMade<FigureSelectionPanel>::Forget(this);
}

TutorialMessagePanel* FigureSelectionPanel::Tutorial() {
  // The search is repeated until a tutorial panel is found and then remembered. The event handlers
  // use the remembered one directly, so they only clear a message after this lookup has succeeded
  // once.
  if (!tutorialPanel) tutorialPanel = TutorialMessagePanel::CurrentOrNull();
  return tutorialPanel;
}

// ---------------------------------------------------------------- sliding

float FigureSelectionPanel::height() const { return parent ? parent->rectTransform().sizeDelta.y : kHeight; }

float FigureSelectionPanel::offset() const { return parent ? parent->rectTransform().anchoredPosition.y : 0; }

// Background and ice follow the container, whose position alone is read back by offset(). Moving
// one layer separately would pull the picture apart.
void FigureSelectionPanel::SetOffset(float value) {
  if (parent) parent->rectTransform().anchoredPosition.y = value;
  for (auto* layer : {_iceTransform.Get(), _bgTransform.Get()})
    if (layer) layer->rectTransform().anchoredPosition.y = value;
}

void FigureSelectionPanel::Show() {
  // Only one slide may run, or two tasks would move the same offset against each other. The new
  // one continues from the current offset, so a half-open panel turns round without a jump.
  StopTask(_slide);
  _slide = StartTask(SlideIn());
}

void FigureSelectionPanel::Hide() {
  StopTask(_slide);
  _slide = StartTask(SlideOut());
}

engine::Task FigureSelectionPanel::SlideIn() {
  const float h = height();
  // In fast test mode a placement needs no visible list, as ShowOwnedFiguresList picks the figure
  // itself; a swap still slides in. A panel that is fully up has nothing to do.
  if ((GameConfiguration::fastTestMode() && !_isForSwap) || offset() == h) co_return;
  for (;;) {
    const float dt = static_cast<float>(engine::Device::Current().time().deltaTime());
    // The step is a share of the height, capped at one full height for a long frame. If speed were
    // 4 and the frame took 0.05 s, it would be 0.2 * 384 = 76.8 units, about five frames for the
    // whole way.
    SetOffset(offset() + h * std::min(1.0f, speed * dt));
    if (offset() >= h) {
      // Snapping to the exact height removes the overshoot and lets the equality test at the top
      // recognise an open panel.
      SetOffset(h);
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Task FigureSelectionPanel::SlideOut() {
  const float h = height();
  if (offset() == 0) co_return;
  for (;;) {
    const float dt = static_cast<float>(engine::Device::Current().time().deltaTime());
    SetOffset(offset() - h * std::min(1.0f, speed * dt));
    if (offset() <= 0) {
      // Exactly 0 means closed, both for the test above and for UpdateFiguresPosition.
      SetOffset(0);
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

// ---------------------------------------------------------------- the list

std::vector<FigurePtr> FigureSelectionPanel::SortFigures() const {
  std::vector<FigurePtr> favourites, others;
  UserPtr user = flow::UserOf(_currentPlayerType);
  PlayerPosition* slot = _currentPlayerPosition.Get();
  // SortFigures depends on the side and slot stored by ShowOwnedFiguresList; without either the
  // list is empty.
  if (!user || !slot) return {};
  const FigureType wanted = GameCore::GameGetFigureType(slot->position());
  const std::vector<uint32_t> favouriteIds = user->favoriteFigures();
  std::vector<uint32_t> seen;
  for (const FigurePtr& f : user->ownedFigures) {
    // A figure owned several times is listed once, represented by its first entry.
    if (!f || Has(seen, f->id)) continue;
    seen.push_back(f->id);
    // The figure's type is a set of flags, and it must contain every flag the slot asks for.
    if (!HasAllFlags(f->figuretype, wanted)) continue;
    // Favourites go in at the front, which reverses their owned order, and the stable sort keeps
    // that among equal points. Favourites owned as A (3), B (2), C (3) end up as B, C, A, while
    // other figures of equal points keep their owned order.
    if (Has(favouriteIds, f->id)) favourites.insert(favourites.begin(), f);
    else others.push_back(f);
  }
  // Compares the plain points, not the discounted cost printed on the card.
  auto cheaper = [](const FigurePtr& a, const FigurePtr& b) { return a->points < b->points; };
  std::stable_sort(favourites.begin(), favourites.end(), cheaper);
  std::stable_sort(others.begin(), others.end(), cheaper);
  favourites.insert(favourites.end(), others.begin(), others.end());
  return favourites;
}

engine::GameObject* FigureSelectionPanel::GetPlayerCard() {
  engine::GameObject* card = nullptr;
  // _currentUsed is the next free place in the pool. A card already there is reused, and an
  // emptied place gets a new clone instead of lengthening the list.
  if (_currentUsed < static_cast<int>(_figureListElementList.size())) card = _figureListElementList[_currentUsed].Get();
  if (!card && cardTemplate) {
    card = engine::Instantiate(cardTemplate.Get(), _listContent.Get());
    card->SetName("FigureSelectionElement");
    if (_currentUsed < static_cast<int>(_figureListElementList.size())) _figureListElementList[_currentUsed] = card;
    else _figureListElementList.emplace_back(card);
  }
  // Advances even when no card could be made, so callers must check the result for null.
  ++_currentUsed;
  return card;
}

int FigureSelectionPanel::CostFor(const Figure& figure, PlayerType side) const {
  int discount = 0;
  auto it = placedFigures.find(side);
  if (it != placedFigures.end()) {
    const auto& catalogue = GameConfiguration::figuresInfos();
    for (uint32_t id : it->second) {
      FigurePtr placed = catalogue.Find(id);
      if (!placed) continue;
      // Each placed figure of the same logo takes off one point if the new figure has the discount
      // bonus, and one more if the placed figure has it. A 6-point figure with the bonus, beside
      // two team mates of which one has it too, costs 6 - 3 = 3.
      if (figure.bonustype == BonusType::teamSalaryDiscount && placed->logo == figure.logo) ++discount;
      if (placed->bonustype == BonusType::teamSalaryDiscount && placed->logo == figure.logo) ++discount;
    }
  }
  return figure.points - discount;
}

void FigureSelectionPanel::ShowOwnedFiguresList(PlayerType playerType, PlayerPosition* position, bool isForSwap) {
  engine::LogWarning("ShowOwnedFiguresList 1");
  if (!position) return;
  engine::LogWarning("ShowOwnedFiguresList 2");
  // These three are read by SortFigures, FillCard and the close button, so they must be set before
  // the list is built.
  _currentPlayerType = playerType;
  _currentPlayerPosition = position;
  _isForSwap = isForSwap;
  if (_instructionText)
    _instructionText->text = flow::Text("figureSelection_txt_chooseFigure",
                                        {{"#POSITION", GameConfiguration::GetBoardPositionName(position->position())}});
  // Forgets which card shows which figure but keeps the pooled cards, which are handed out again
  // from the first.
  _currentFigures.clear();
  _currentUsed = 0;
  if (pointsLeftValue) pointsLeftValue->text = std::to_string(pointsLeft[Side(playerType)]);
  if (scroll) scroll->SetHorizontalNormalizedPosition(0);

  bool canShowStatsCard = true;
  if (playerType == PlayerType::OWNER && MatchFacts::isTutorial()) {
    UserPtr owner = flow::UserOf(PlayerType::OWNER);
    const bool statsSeen = owner && owner->HasSeenRequiredTutorialStep(TutorialSteps::checkFigureStats);
    const bool placeSeen = owner && owner->HasSeenRequiredTutorialStep(TutorialSteps::placeFigure);
    engine::Canvas* canvas = parentCanvas();
    const float w = canvas ? engine::rects::LocalRect(canvas->gameObject()).width : 1080;
    // 250 units in from the left edge, over the first card: for a width of 1080 that is x = -540 +
    // 250 = -290.
    const engine::Vector2 hand{-w / 2 + 250, -775};
    // The steps come in order: first a tap on the card for its statistics, then a swipe to place
    // it. During the first, canShowStatsCard stays true, which also makes the card refuse figure
    // drags.
    if (!statsSeen) {
      if (TutorialMessagePanel* tutorial = Tutorial()) {
        tutorial->SetPermanentText(flow::Text("tutorial_checkStatCard_1"), TutorialSteps::checkFigureStats,
                                   TutorialMessagePosition::center);
        tutorial->ShowTapIcon(hand);
      }
    } else if (!placeSeen) {
      if (TutorialMessagePanel* tutorial = Tutorial()) {
        tutorial->SetPermanentText(flow::Text("tutorial_placeFigure_2"), TutorialSteps::placeFigure, TutorialMessagePosition::top);
        tutorial->ShowSwipeIcon(hand, {hand.x, -100});
      }
      MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnPlaceFirstFigure>());
      // While placing is being taught a tap opens no stat card, leaving the swipe as the only
      // action on the figure.
      canShowStatsCard = false;
    } else {
      // With both steps seen, the stat card opens again once the owner has a figure on the board.
      canShowStatsCard = !placedFigures[PlayerType::OWNER].empty();
    }
  }

  for (const FigurePtr& figure : SortFigures()) {
    if (Has(placedFigures[playerType], figure->id)) continue;
    // Fast test mode places the first permitted figure in list order at once and leaves before the
    // panel is shown.
    if (GameConfiguration::fastTestMode() && !isForSwap && Has(availableFiguresId, figure->id)) {
      AnnounceAndExecute<OnExecutePlaceFigureOnBoardCommand>(
          this, std::make_shared<PlaceFigureOnBoardCommand>(playerType, figure, position->position()));
      return;
    }
    engine::GameObject* card = GetPlayerCard();
    if (!card) continue;
    card->SetActive(true);
    card->SetParent(_listContent.Get());
    _currentFigures[figure->id] = card;
    FillCard(card, figure, canShowStatsCard);
  }
  // Hides cards left over from a longer list: with 12 in the pool and 8 used, those at 8 to 11 go
  // dark.
  for (size_t i = static_cast<size_t>(_currentUsed); i < _figureListElementList.size(); ++i)
    if (engine::GameObject* card = _figureListElementList[i].Get()) card->SetActive(false);
  Show();
  UpdateFiguresPosition();
}

void FigureSelectionPanel::FillCard(engine::GameObject* card, const FigurePtr& figure, bool canShowStatsCard) {
  auto* button = card->GetComponent<engine::Button>();
  engine::GameObject* figurine = card->Find("Panelfigurine/Image/Figurine");
  engine::GameObject* logoObject = card->Find("Panel/Image/Logo");
  auto* element = card->GetComponent<FigureSelectionElement>();
  UserPtr user = flow::UserOf(_currentPlayerType);
  const bool favourite = user && Has(user->favoriteFigures(), figure->id);
  if (element) {
    // A reused card still holds the data of its previous figure and slot, so all of these are
    // written each time. The favourite flag has to be set before the marker is updated from it.
    element->figure = figure;
    element->_currentPlayerType = _currentPlayerType;
    element->_isForSwap = _isForSwap;
    element->currentPlayerPosition = _currentPlayerPosition;
    element->figurine = figurine;
    element->canShowStatsCard = canShowStatsCard;
    element->isFavorite = favourite;
    element->UpdateFavoriteMarker();
  }
  if (logoObject)
    if (auto* logo = logoObject->GetComponent<engine::Image>())
      logo->sprite = ResourcesCache::Load<engine::Sprite>("iconTeamLogo/" + figure->logo + figure->altlogo);
  if (figurine)
    if (auto* image = figurine->GetComponent<engine::Image>())
      image->sprite = ResourcesCache::Load<engine::Sprite>("FigureTextures/front_outgame/" + std::to_string(figure->id));
  if (engine::GameObject* bgObject = card->Find("bg"))
    if (auto* bg = bgObject->GetComponent<engine::Image>()) {
      // The name forms the sprite path: quality 2 of season 1 gives "Locker/MiniCards/RARE_s1". A
      // negative season uses the edition instead, if there is one.
      const std::string q = MiniCardQualityName(figure->quality);
      if (figure->season >= 0) bg->sprite = ResourcesCache::Load<engine::Sprite>("Locker/MiniCards/" + q + "_s" + std::to_string(figure->season));
      else if (!figure->edition.empty())
        bg->sprite = ResourcesCache::Load<engine::Sprite>("Locker/MiniCards/" + q + "_" + figure->edition);
      // Comes last because it overrides the picture chosen by season or edition.
      if (figure->id == 44) bg->sprite = ResourcesCache::Load<engine::Sprite>("Locker/MiniCards/" + q + "_exclusive");
    }
  std::vector<engine::Text*> texts = card->GetComponentsInChildren<engine::Text>(true);
  const int cost = CostFor(*figure, _currentPlayerType);
  if (texts.size() >= 3) {
    texts[0]->text = std::to_string(cost) + " PTS";
    texts[1]->text = figure->name;
    texts[1]->color = NameColour(figure->quality);
    texts[2]->text = "S" + std::to_string(figure->season);
  }
  if (engine::GameObject* band = card->Find("bgname"))
    if (auto* image = band->GetComponent<engine::Image>()) image->color = engine::Color::FromRGBA8(0, 0, 0);
  bool available = false;
  if (_isForSwap) {
    int onSlot = 0;
    if (PlayerPosition* slot = _currentPlayerPosition.Get()) {
      auto& board = GameCore::instance().figuresPositions;
      auto it = board.find(slot->position());
      if (it != board.end() && it->second) onSlot = it->second->points;
    }
    // The figure leaving the slot gives its points back: with 5 points on the slot and 2 left,
    // anything costing up to 7 is affordable. An empty slot adds nothing.
    available = cost <= onSlot + pointsLeft[Side(_currentPlayerType)];
  } else {
    // For a placement the ids from the last PlaceFigureOnBoardEvent decide, not the cost worked
    // out here.
    available = Has(availableFiguresId, figure->id);
  }
  if (!texts.empty()) texts[0]->color = available ? engine::Color::White() : engine::Color::FromRGBA8(248, 60, 60);
  if (button) button->SetInteractable(available);
  // The button state alone would not stop a drag. With this false, an upward drag scrolls the list
  // instead of lifting the figure.
  if (element) element->CanBeSelected = available;
}

void FigureSelectionPanel::UpdateFiguresPosition() {
  if (offset() == 0) return;
  int index = 0;
  for (const FigurePtr& figure : SortFigures()) {
    auto it = _currentFigures.find(figure->id);
    // Figures without a card, such as those already placed, are skipped without using up an index.
    if (it == _currentFigures.end()) continue;
    if (engine::GameObject* card = it->second.Get()) card->SetSiblingIndex(index++);
  }
  if (engine::GameObject* content = _listContent.Get()) {
    // Switching the content off and on makes the layout arrange the cards again in their new
    // order.
    content->SetActive(false);
    content->SetActive(true);
  }
}

void FigureSelectionPanel::TriggerTutorial() {
  TutorialMessagePanel* tutorial = Tutorial();
  if (!tutorial) return;
  engine::Canvas* canvas = parentCanvas();
  const float w = canvas ? engine::rects::LocalRect(canvas->gameObject()).width : 1080;
  // Shows the swipe hint without looking at the tutorial progress, so the caller has to decide
  // whether it is due.
  tutorial->SetPermanentText(flow::Text("tutorial_placeFigure_2"), TutorialSteps::placeFigure, TutorialMessagePosition::top);
  tutorial->ShowSwipeIcon({-w / 2 + 250, -775}, {-w / 2 + 250, -100});
}

void FigureSelectionPanel::OnCloseButtonClicked() {
  if (_currentPlayerType == PlayerType::OWNER && MatchFacts::isTutorial()) {
    UserPtr owner = flow::UserOf(PlayerType::OWNER);
    // Closing before the first placement points the player back to the board. Later, with at least
    // two figures placed and the statistics step still unseen, the message is just taken away. The
    // panel slides out in either case.
    if (owner && !owner->HasSeenRequiredTutorialStep(TutorialSteps::placeFigure)) {
      if (TutorialMessagePanel* tutorial = Tutorial()) {
        tutorial->SetPermanentText(flow::Text("tutorial_placeFigure_1"), TutorialSteps::placeFigure, TutorialMessagePosition::top);
        tutorial->ShowTapIcon({-210, -510});
      }
    } else if (owner && placedFigures[PlayerType::OWNER].size() >= 2 &&
               !owner->HasSeenRequiredTutorialStep(TutorialSteps::checkFigureStats)) {
      if (TutorialMessagePanel* tutorial = Tutorial()) tutorial->Remove();
    }
  }
  Hide();
}

// ---------------------------------------------------------------- events

void FigureSelectionPanel::Handle(PlaceFigureOnBoardEvent& e) {
  _currentPlayerType = e.playerType;
  // Must arrive before the list is opened for a placement, since FillCard takes these ids to
  // enable the cards. It does not open the panel.
  availableFiguresId = e.availableFigures;
}

void FigureSelectionPanel::Handle(PlaceFigureOnBoardDoneEvent& e) {
  Hide();
  if (tutorialPanel) tutorialPanel->Remove();
  if (!e.figure) return;
  pointsLeft[Side(e.playerType)] -= e.figure->points;
  auto& placed = placedFigures[e.playerType];
  // An id is kept once, because CostFor counts every entry and a second one would double the
  // discount.
  if (!Has(placed, e.figure->id)) placed.push_back(e.figure->id);
}

void FigureSelectionPanel::Handle(SwapFigureInInventoryEvent& e) {
  if (tutorialPanel) tutorialPanel->Remove();
  Hide();
  auto& placed = placedFigures[e.playerType];
  // Taking the old id out lets that figure appear in the list again and ends its effect on team
  // discounts.
  if (e.oldFigure) placed.erase(std::remove(placed.begin(), placed.end(), e.oldFigure->id), placed.end());
  if (e.newFigure) placed.push_back(e.newFigure->id);
  // Refunds the old figure and charges the new one: 5 points out and 3 in leave 2 more to spend. A
  // missing figure counts as 0.
  pointsLeft[Side(e.playerType)] += (e.oldFigure ? e.oldFigure->points : 0) - (e.newFigure ? e.newFigure->points : 0);
}

// Placed ids and points stay as they are here; only the panel and any tutorial message are put
// away.
void FigureSelectionPanel::Handle(SwapFigureOnBoardEvent&) {
  if (tutorialPanel) tutorialPanel->Remove();
  Hide();
}

void FigureSelectionPanel::Handle(OnGameResetEvent&) {
  placedFigures[PlayerType::OWNER].clear();
  placedFigures[PlayerType::PROXY].clear();
  pointsLeft = {25, 25};
  // The map refers to cards of the pool, so both are emptied together and the counter restarts;
  // otherwise GetPlayerCard would begin beyond the new, empty pool.
  for (auto& [id, card] : _currentFigures)
    if (card) engine::Destroy(card.Get());
  for (auto& card : _figureListElementList)
    if (card) engine::Destroy(card.Get());
  _currentFigures.clear();
  _figureListElementList.clear();
  _currentUsed = 0;
}

// These words are parts of sprite paths, so changing one breaks the loading of that card back. An
// unlisted quality yields its number, for example "5".
std::string MiniCardQualityName(int quality) {
  switch (quality) {
    case 0: return "COMMON";
    case 1: return "UNCOMMON";
    case 2: return "RARE";
    case 3: return "EDITION";
    default: return std::to_string(quality);
  }
}
