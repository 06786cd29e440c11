/*
 * Fills a language row with the text of its key, "language_txt_fr" for French.
 */
#include "framework/services/language_list.h"

#include "framework/services/text_translator.h"

namespace MirellFramework::UI {

void LanguageListElement::UpdateElement() {
  TextExtensions::Translate(_languageName.Get(), std::string("language_txt_") + LanguageName(Data()));
}

}  // namespace MirellFramework::UI
