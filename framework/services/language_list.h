#pragma once
// The list and the select box of the interface languages (the options screen offers them).

#include "framework/events/languages.h"
#include "framework/ui/lists.h"

namespace MirellFramework::UI {

// One row: the language's own name, translated from "language_txt_" + the language's name.
class LanguageListElement : public BaseListElement<Languages> {
 public:
  engine::Ref<engine::Text> _languageName;
  void UpdateElement() override;
  const char* TypeName() const override { return "LanguageListElement"; }
};

class LanguageList : public BaseList<Languages> {
 public:
  const char* TypeName() const override { return "LanguageList"; }
};

class LanguageSelectBox : public BaseSelectBox<Languages, LanguageList> {
 public:
  const char* TypeName() const override { return "LanguageSelectBox"; }
};

}  // namespace MirellFramework::UI
