// The language the program speaks: German, its own, for German locales,
// English for every other. The profile's [Start] Sprache and the command
// line's --lang (de or en) choose one whatever the locale says.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korva {

enum class Language { German, English };

inline constexpr const char* kLanguageKey = "Sprache";  // in section [Start]

// "de" or "en" (any case); nothing for any other text.
std::optional<Language> LanguageNamed(std::string_view name);

// The command line's choice first, then the profile's, then the locale's
// first user-interface language (a BCP 47 name such as "de-AT" or "en-US").
Language ChooseLanguage(std::string_view option, std::string_view profile, std::string_view locale);

// The language the program runs in (German until one is chosen).
Language CurrentLanguage();
void SetCurrentLanguage(Language language);

}  // namespace korva
