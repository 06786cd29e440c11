#pragma once
// Keeps one text widget translated: the translator sits on the widget's object, shows the text of
// its key with its placeholder values, and shows it again at every change of language.
// TextExtensions::Translate is the usual way to set a localised text on a widget.

#include <memory>
#include <string>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/services/language_manager.h"
#include "platform/ui/text.h"

namespace MirellFramework {

class TextTranslator : public engine::Behaviour, public IEventHandler<OnLanguageChanged> {
 public:
  // Sets a new key (trimmed; an empty one is ignored) and its values, and shows the text. Dropped
  // entirely while no LanguageManager is registered. The dictionary is kept, not copied.
  void Translate(const std::string& key, std::shared_ptr<TextParameters> parameters = nullptr);
  // Shows the stored key again; nothing without a key or a registered LanguageManager.
  void Translate();
  void Handle(OnLanguageChanged& event) override;

  const std::string& translationKey() const { return _translationKey; }
  const std::shared_ptr<TextParameters>& parameterValues() const { return _parameterValues; }
  const std::string& currentTranslation() const { return _currentTranslation; }
  // A key preset on the object, shown when the translator starts.
  void PresetKey(std::string key) { _translationKey = std::move(key); }

  const char* TypeName() const override { return "TextTranslator"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Text* TextComponent();
  void LogNoTextWidget() const;

  engine::Ref<engine::Text> _textComponent;
  std::string _translationKey;
  std::shared_ptr<TextParameters> _parameterValues = std::make_shared<TextParameters>();
  std::string _currentTranslation;
  Subscriptions subscriptions_;
};

struct TextExtensions {
  // Takes the translator of the widget's object (adding one when there is none) and translates.
  static void Translate(engine::Text* text, const std::string& key, std::shared_ptr<TextParameters> parameters = nullptr);
};

}  // namespace MirellFramework
