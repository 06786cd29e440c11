#pragma once
// The user-interface languages; a value's name is its language file's name.

enum class Languages { en = 0, fr = 1 };

inline const char* LanguageName(Languages l) { return l == Languages::fr ? "fr" : "en"; }
