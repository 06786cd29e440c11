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
const engine::Color kAccent = MirellFramework::UI::ModalWindowAccentColor();
const engine::Color kText = MirellFramework::UI::ModalWindowTextColor();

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
    const MirellFramework::UI::ModalWindowFrame frame = MirellFramework::UI::BuildModalWindowFrame(root);
    engine::GameObject* card = frame.card;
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
    window->_titleText = engine::Ref<engine::Text>(frame.title);
    window->_messageText = engine::Ref<engine::Text>(frame.message);
    window->firstFigure = engine::Ref<engine::Text>(given);
    window->secondFigure = engine::Ref<engine::Text>(received);
    window->_message = engine::Ref<engine::Text>(tradeMessage);
    window->_button = engine::Ref<engine::Button>(button);
  });
}
