#include "platform/translation.h"

#include <mutex>
#include <utility>

namespace korva {
namespace {

std::mutex g_mutex;
Translator g_translator;

}  // namespace

Translator SetTranslator(Translator translator) {
  std::lock_guard lock(g_mutex);
  return std::exchange(g_translator, std::move(translator));
}

std::string Translated(const char* context, const char* text) {
  Translator translator;
  {
    std::lock_guard lock(g_mutex);
    translator = g_translator;
  }
  return translator ? translator(context, text) : std::string(text);
}

std::string Arg(std::string text, const std::string& part) {
  if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, part);
  return text;
}

}  // namespace korva
