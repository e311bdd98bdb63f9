// The language of the program's windows, chosen as it starts (command line,
// profile, locale: see app/core/language.h). German is the program's own;
// English loads the translation built from app/translations/korva32_en.ts,
// which lies in share/korva32/translations beside the program, and serves
// the program's plain C++ parts through korva::SetTranslator as well.
#pragma once

#include <QTranslator>
#include <memory>
#include <string>

#include "app/core/language.h"
#include "platform/translation.h"

namespace korva::ui {

class ProgramLanguage {
 public:
  // Chooses the language (`option`: what --lang said) and installs it.
  explicit ProgramLanguage(const std::string& option);
  // Back to German, the program's own.
  ~ProgramLanguage();
  ProgramLanguage(const ProgramLanguage&) = delete;
  ProgramLanguage& operator=(const ProgramLanguage&) = delete;

 private:
  std::unique_ptr<QTranslator> translator_;
  Translator previous_;
};

}  // namespace korva::ui
