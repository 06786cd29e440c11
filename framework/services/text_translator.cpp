/*
 * Looks up a key and its values in the registered LanguageManager and writes the result into the
 * text widget on the same object. Both the start of the behaviour and a change of language run the
 * Translate without arguments, and the one that takes a key ends in it too, so the stored key and
 * values are all that a refresh needs. The manager is resolved again for each call and never kept.
 */
#include "framework/services/text_translator.h"

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "platform/engine/log.h"

namespace MirellFramework {

namespace {

LanguageManager* RegisteredManager() {
  return ApplicationController::Registry().Resolve<LanguageManager>("LanguageManager");
}

// Blanks inside the key stay: " main menu\n" gives "main menu", and a key made of blanks alone
// gives an empty string.
std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n\v\f";
  size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(blanks);
  return s.substr(b, e - b + 1);
}

}  // namespace

void TextTranslator::Awake() {
  _textComponent = engine::Ref<engine::Text>(GetComponent<engine::Text>());
  if (!_textComponent) LogNoTextWidget();
  subscriptions_.Subscribe<OnLanguageChanged>(this);
}

void TextTranslator::Start() {
  // Without a manager the preset key stays stored, and a later OnLanguageChanged can still show
  // it.
  if (RegisteredManager()) Translate();
}

void TextTranslator::OnDestroy() {
  subscriptions_.Clear();
}

void TextTranslator::LogNoTextWidget() const {
  engine::LogInfo("No text widget is attached to the same object as the translator: " + gameObject()->name());
}

engine::Text* TextTranslator::TextComponent() {
  // An empty reference is looked up again, so a widget added after Awake is still found.
  if (!_textComponent) _textComponent = engine::Ref<engine::Text>(GetComponent<engine::Text>());
  return _textComponent.Get();
}

void TextTranslator::Translate(const std::string& key, std::shared_ptr<TextParameters> parameters) {
  if (!RegisteredManager()) return;
  std::string trimmed = Trim(key);
  if (trimmed.empty()) return;
  // Stored only after both checks, so a rejected call leaves the previous key and values in force.
  _translationKey = std::move(trimmed);
  // Null becomes an empty set, so values given for an earlier key are not carried over to this
  // one.
  _parameterValues = parameters ? std::move(parameters) : std::make_shared<TextParameters>();
  Translate();
}

void TextTranslator::Translate() {
  if (_translationKey.empty()) return;
  LanguageManager* manager = RegisteredManager();
  if (!manager) return;
  engine::Text* text = TextComponent();
  if (!text) {
    LogNoTextWidget();
    return;
  }
  _currentTranslation = manager->GetText(_translationKey, _parameterValues ? *_parameterValues : TextParameters{});
  text->text = _currentTranslation;
}

void TextTranslator::Handle(OnLanguageChanged&) { Translate(); }

void TextExtensions::Translate(engine::Text* text, const std::string& key, std::shared_ptr<TextParameters> parameters) {
  if (!text) return;
  engine::GameObject* object = text->gameObject();
  auto* translator = object->GetComponent<TextTranslator>();
  if (!translator) translator = object->AddComponent<TextTranslator>();
  translator->Translate(key, std::move(parameters));
}

}  // namespace MirellFramework
