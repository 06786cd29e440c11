/*
 * Builds the two trade windows and fills them from the settings' untyped parameter. The accepting
 * window keeps a queue: initialisation shows the first trade, each OK click shows the next, and a
 * click on an empty queue closes the window. The plain trading window leaves text and buttons to
 * the base and adds one figure card. The template builders at the end create the widgets and
 * assign them to the fields that the window methods later fill.
 */
#include "menus/accept_trading_modal_window.h"

#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "menus/collection/locker_entry_ui_list_element.h"

namespace UI = MirellFramework::UI;
using MirellFramework::LanguageManager;

void AcceptTradingModalWindow::InitModalWindow(const UI::ModalWindowSettings& settings) {
  // The settings are const, so message, title, image height and buttons are overridden in a copy;
  // whatever the caller put there has no effect in this window.
  UI::ModalWindowSettings own = settings;
  own.message = LanguageManager::Text("acceptTrading_tradeOffer");
  own.imagePreferredHeight = 300;
  own.title = LanguageManager::Text("acceptTrading_title");
  // The window's own OK button steps through the trades; the base adds none.
  own.buttons.reset();
  ModalWindow::InitModalWindow(own);
  if (engine::Button* button = _button.Get()) {
    // The listener holds a Ref and checks it at each click, instead of a raw pointer to a window
    // that may be gone by then.
    engine::Ref<AcceptTradingModalWindow> self(this);
    // If the window is initialised again, a listener left from the first time would make one click
    // advance by two trades.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (AcceptTradingModalWindow* w = self.Get()) w->ShowMoreOrClose();
    });
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
      label->text = LanguageManager::Text("global_upperCase_ok");
  }
  AcceptedTrades.clear();
  // The pointer form of any_cast gives null for an empty parameter or another type instead of
  // throwing. The queue then stays empty and the first OK click closes the window. The type must
  // match exactly, a vector of AcceptTradingSettings held by value.
  if (const auto* list = std::any_cast<std::vector<AcceptTradingSettings>>(&settings.parameter)) AcceptedTrades = *list;
  if (!AcceptedTrades.empty()) {
    // The entry is shown before it is erased, because front() refers into the vector. With three
    // trades, two are left after this; two clicks show them and the third click closes the window.
    SetAcceptedTrade(AcceptedTrades.front());
    AcceptedTrades.erase(AcceptedTrades.begin());
  }
}

namespace {
// The figure on a mini card, detail-free.
void ShowOn(const engine::Ref<LockerEntryUIListElement>& card, const FigurePtr& figure) {
  // A null figure hides the card, so nothing of the previous trade stays visible; the next trade
  // that has a figure turns it on again.
  LockerEntryUIListElement* element = card.Get();
  if (!element) return;
  element->gameObject()->SetActive(figure != nullptr);
  if (!figure) return;
  element->SetData(figure);
  element->UpdateElementWithoutDetails();
}
}  // namespace

void AcceptTradingModalWindow::SetAcceptedTrade(const AcceptTradingSettings& entry) {
  // A trade may lack either figure. Its name is then an empty string in the message, and its card
  // is hidden.
  const std::string given = entry.figure ? entry.figure->name : "", received = entry.figureOther ? entry.figureOther->name : "";
  ShowOn(firstFigure, entry.figure);
  ShowOn(secondFigure, entry.figureOther);
  if (engine::Text* t = _message.Get())
    t->text = LanguageManager::Text("acceptTrading_tradeGet", {{"#FIGURE1", given}, {"#FIGURE2", received}});
}

void AcceptTradingModalWindow::ShowMoreOrClose() {
  engine::LogInfo("ShowMoreOrClose:" + std::to_string(AcceptedTrades.size()));
  if (AcceptedTrades.empty()) {
    // With the listener gone, further clicks on the button cannot ask to close the window a second
    // time.
    if (engine::Button* button = _button.Get()) button->onClick.RemoveAllListeners();
    CloseModalWindow();
    return;
  }
  SetAcceptedTrade(AcceptedTrades.front());
  AcceptedTrades.erase(AcceptedTrades.begin());
}

void TradingModalWindow::InitModalWindow(const UI::ModalWindowSettings& settings) {
  // The base gets the settings unchanged here, buttons included, unlike in the accepting window. A
  // parameter that is not a FigurePtr leads to a hidden card.
  ModalWindow::InitModalWindow(settings);
  const FigurePtr* figure = std::any_cast<FigurePtr>(&settings.parameter);
  ShowOn(figurine, figure ? *figure : nullptr);
}

namespace {
const engine::Color kAccent = MirellFramework::UI::ModalWindowAccentColor();
const engine::Color kText = MirellFramework::UI::ModalWindowTextColor();
constexpr float kCardScale = 1.3f;

// A mini card, enlarged, in a box of the window's column.
LockerEntryUIListElement* MiniCardIn(engine::GameObject* parent, const char* name, float width) {
  engine::GameObject* box = engine::GameObject::Create(name, parent);
  auto* element = box->AddComponent<engine::LayoutElement>();
  element->preferredWidthValue = width;
  // The height follows the scale: 290 * 1.3 + 20 reserves 397. The width comes from the caller and
  // does not follow it, so a change of kCardScale means checking the widths passed in too.
  element->preferredHeightValue = 290 * kCardScale + 20;
  LockerEntryUIListElement* card = LockerEntryUIListElement::Create(box);
  card->gameObject()->rectTransform().localScale = {kCardScale, kCardScale, 1};
  card->SetInteractable(false);
  return card;
}
}  // namespace

engine::TemplateRef MakeAcceptTradingModalWindowTemplate() {
  return engine::MakeTemplate("AcceptTradingModalWindow", [](engine::GameObject& root) {
    const MirellFramework::UI::ModalWindowFrame frame = MirellFramework::UI::BuildModalWindowFrame(root);
    engine::GameObject* card = frame.card;
    engine::GameObject* figures = engine::GameObject::Create("Figures", card);
    auto* row = figures->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 40;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    row->childControlWidth = true;
    row->childControlHeight = true;
    row->childForceExpandWidth = true;
    // The order of creation is the order in the row: the figure given, the arrow, the figure
    // received.
    LockerEntryUIListElement* given = MiniCardIn(figures, "FirstFigure", 300);
    auto* arrow = engine::ui::CreateImage("Arrow", figures, engine::Color::White());
    arrow->sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("Locker/tradeArrow");
    arrow->preserveAspect = true;
    arrow->raycastTarget = false;
    arrow->gameObject()->AddComponent<engine::LayoutElement>()->preferredWidthValue = 140;
    LockerEntryUIListElement* received = MiniCardIn(figures, "SecondFigure", 300);
    auto* tradeMessage = engine::ui::CreateText("TradeMessage", card, "", 44);
    tradeMessage->alignment = engine::TextAnchor::MiddleCenter;
    tradeMessage->color = kText;
    // Figure names are put into this text, so rich text is off and markup characters in a name
    // appear as typed.
    tradeMessage->richText = false;

    engine::GameObject* buttonObject = engine::GameObject::Create("Button", card);
    auto* buttonImage = buttonObject->AddComponent<engine::Image>();
    buttonImage->color = kAccent;
    // If the panel picture cannot be set, the sprite is cleared and the button is left with its
    // accent colour alone.
    if (!buttonImage->SetSprite("UI/panel")) buttonImage->sprite.reset();
    buttonImage->type = engine::ImageType::Sliced;
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(buttonImage);
    auto* buttonLayout = buttonObject->AddComponent<engine::LayoutElement>();
    buttonLayout->preferredHeightValue = 120;
    auto* label = engine::ui::CreateText("Text", buttonObject, "", 48);
    label->gameObject()->rectTransform().Stretch();
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::FromRGBA8(10, 24, 44);
    label->fontStyle = engine::FontStyle::Bold;

    auto* window = root.AddComponent<AcceptTradingModalWindow>();
    window->_titleText = engine::Ref<engine::Text>(frame.title);
    // Two texts with similar names: _messageText is the frame's message, which the base declares,
    // while _message is the line under the cards that SetAcceptedTrade rewrites for each trade.
    window->_messageText = engine::Ref<engine::Text>(frame.message);
    window->firstFigure = engine::Ref<LockerEntryUIListElement>(given);
    window->secondFigure = engine::Ref<LockerEntryUIListElement>(received);
    window->_message = engine::Ref<engine::Text>(tradeMessage);
    window->_button = engine::Ref<engine::Button>(button);
  });
}

engine::TemplateRef MakeTradingModalWindowTemplate() {
  // Fetched once and captured by value, so the builder has its own reference to it whenever it
  // runs.
  engine::TemplateRef button = MirellFramework::UI::ModalWindowButtonTemplate();
  return engine::MakeTemplate("TradingModalWindow", [button](engine::GameObject& root) {
    const MirellFramework::UI::ModalWindowFrame frame = MirellFramework::UI::BuildModalWindowFrame(root);
    LockerEntryUIListElement* figurine = MiniCardIn(frame.card, "Figurine", 300);
    engine::GameObject* buttons = MirellFramework::UI::BuildModalWindowButtonRow(frame.card);
    auto* window = root.AddComponent<TradingModalWindow>();
    window->_buttonTemplate = button;
    window->_buttonsParentRect = engine::Ref<engine::GameObject>(buttons);
    window->_titleText = engine::Ref<engine::Text>(frame.title);
    window->_messageText = engine::Ref<engine::Text>(frame.message);
    window->figurine = engine::Ref<LockerEntryUIListElement>(figurine);
  });
}
