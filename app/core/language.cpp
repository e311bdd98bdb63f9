#include "app/core/language.h"

#include <atomic>
#include <cctype>

namespace korva {
namespace {

std::atomic<Language> g_current{Language::German};

bool IsGerman(std::string_view locale) {
  return locale.size() >= 2 && std::tolower(static_cast<unsigned char>(locale[0])) == 'd' &&
         std::tolower(static_cast<unsigned char>(locale[1])) == 'e' &&
         (locale.size() == 2 || locale[2] == '-' || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
}

}  // namespace

std::optional<Language> LanguageNamed(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "de") return Language::German;
  if (lower == "en") return Language::English;
  return std::nullopt;
}

Language ChooseLanguage(std::string_view option, std::string_view profile, std::string_view locale) {
  if (const auto chosen = LanguageNamed(option)) return *chosen;
  if (const auto chosen = LanguageNamed(profile)) return *chosen;
  return IsGerman(locale) ? Language::German : Language::English;
}

Language CurrentLanguage() { return g_current; }
void SetCurrentLanguage(Language language) { g_current = language; }

}  // namespace korva
