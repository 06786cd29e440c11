#include "menus/accept_trading_modal_window.h"

#include "framework/services/language_manager.h"

namespace UI = MirellFramework::UI;
using MirellFramework::LanguageManager;

void AcceptTradingModalWindow::InitModalWindow(const UI::ModalWindowSettings& settings) {
  UI::ModalWindowSettings own = settings;
  own.message = LanguageManager::Text("acceptTrading_tradeOffer");
  own.imagePreferredHeight = 300;
  own.title = LanguageManager::Text("acceptTrading_title");
  // The window's own OK button steps through the trades; the base adds none.
  own.buttons.reset();
  ModalWindow::InitModalWindow(own);
  if (engine::Button* button = _button.Get()) {
    engine::Ref<AcceptTradingModalWindow> self(this);
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
      if (AcceptTradingModalWindow* w = self.Get()) w->ShowMoreOrClose();
    });
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
      label->text = LanguageManager::Text("global_upperCase_ok");
  }
  AcceptedTrades.clear();
  if (const auto* list = std::any_cast<std::vector<AcceptTradingSettings>>(&settings.parameter)) AcceptedTrades = *list;
  if (!AcceptedTrades.empty()) {
    SetAcceptedTrade(AcceptedTrades.front());
    AcceptedTrades.erase(AcceptedTrades.begin());
  }
}

void AcceptTradingModalWindow::SetAcceptedTrade(const AcceptTradingSettings& entry) {
  const std::string given = entry.figure ? entry.figure->name : "", received = entry.figureOther ? entry.figureOther->name : "";
  if (engine::Text* t = firstFigure.Get()) t->text = given;
  if (engine::Text* t = secondFigure.Get()) t->text = received;
  if (engine::Text* t = _message.Get())
    t->text = LanguageManager::Text("acceptTrading_tradeGet", {{"#FIGURE1", given}, {"#FIGURE2", received}});
}

void AcceptTradingModalWindow::ShowMoreOrClose() {
  engine::LogInfo("ShowMoreOrClose:" + std::to_string(AcceptedTrades.size()));
  if (AcceptedTrades.empty()) {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveAllListeners();
    CloseModalWindow();
    return;
  }
  SetAcceptedTrade(AcceptedTrades.front());
  AcceptedTrades.erase(AcceptedTrades.begin());
}

namespace {
const engine::Color kCard = engine::Color::FromRGBA8(16, 36, 66);
const engine::Color kAccent = engine::Color::FromRGBA8(66, 203, 245);
const engine::Color kText = engine::Color::FromRGBA8(236, 242, 250);

engine::Text* FigureColumn(engine::GameObject* row, const char* name, const std::string& caption) {
  engine::GameObject* column = engine::GameObject::Create(name, row);
  auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
  layout->spacing = 16;
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  layout->childForceExpandWidth = true;
  layout->childForceExpandHeight = false;
  auto* element = column->AddComponent<engine::LayoutElement>();
  element->preferredWidthValue = 360;
  auto* label = engine::ui::CreateText("Caption", column, caption, 36);
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color = kAccent;
  // A figure's name is catalogue text: drawn plain.
  auto* figure = engine::ui::CreateText("Figure", column, "", 52);
  figure->alignment = engine::TextAnchor::MiddleCenter;
  figure->fontStyle = engine::FontStyle::Bold;
  figure->color = kText;
  figure->richText = false;
  return figure;
}
}  // namespace

engine::TemplateRef MakeAcceptTradingModalWindowTemplate() {
  return engine::MakeTemplate("AcceptTradingModalWindow", [](engine::GameObject& root) {
    root.rectTransform().Stretch();
    auto* dim = root.AddComponent<engine::Image>();
    dim->color = engine::Color(0, 0, 0, 0.6f);
    engine::GameObject* card = engine::GameObject::Create("Window", &root);
    card->rectTransform().sizeDelta = {900, 900};
    auto* cardImage = card->AddComponent<engine::Image>();
    cardImage->color = kCard;
    if (!cardImage->SetSprite("UI/panel")) cardImage->sprite.reset();
    cardImage->type = engine::ImageType::Sliced;
    auto* column = card->AddComponent<engine::VerticalLayoutGroup>();
    column->padding = {60, 60, 60, 60};
    column->spacing = 40;
    column->childAlignment = engine::TextAnchor::UpperCenter;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    card->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;

    auto* title = engine::ui::CreateText("Title", card, "", 64);
    title->alignment = engine::TextAnchor::MiddleCenter;
    title->fontStyle = engine::FontStyle::Bold;
    title->color = kAccent;
    auto* message = engine::ui::CreateText("Message", card, "", 46);
    message->alignment = engine::TextAnchor::MiddleCenter;
    message->color = kText;
    engine::GameObject* figures = engine::GameObject::Create("Figures", card);
    auto* row = figures->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 40;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    row->childControlWidth = true;
    row->childControlHeight = true;
    row->childForceExpandWidth = true;
    engine::Text* given = FigureColumn(figures, "FirstFigure", "-");
    engine::Text* received = FigureColumn(figures, "SecondFigure", "+");
    auto* tradeMessage = engine::ui::CreateText("TradeMessage", card, "", 44);
    tradeMessage->alignment = engine::TextAnchor::MiddleCenter;
    tradeMessage->color = kText;
    tradeMessage->richText = false;

    engine::GameObject* buttonObject = engine::GameObject::Create("Button", card);
    auto* buttonImage = buttonObject->AddComponent<engine::Image>();
    buttonImage->color = kAccent;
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
    window->_titleText = engine::Ref<engine::Text>(title);
    window->_messageText = engine::Ref<engine::Text>(message);
    window->firstFigure = engine::Ref<engine::Text>(given);
    window->secondFigure = engine::Ref<engine::Text>(received);
    window->_message = engine::Ref<engine::Text>(tradeMessage);
    window->_button = engine::Ref<engine::Button>(button);
  });
}
