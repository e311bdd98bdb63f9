#include "app/qt/program_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

#include "app/core/data_files.h"
#include "converter/settings.h"
#include "platform/profile.h"

namespace korva::ui {

ProgramLanguage::ProgramLanguage(const std::string& option) {
  const QString locale = QLocale::system().uiLanguages().value(0);
  const Language language =
      ChooseLanguage(option, GetProfileString(kStartSection, kLanguageKey, ""), locale.toStdString());
  if (language == Language::German) {
    SetCurrentLanguage(Language::German);
    return;
  }
  const std::string file = FindDataFile("translations/korva32_en.qm");
  auto translator = std::make_unique<QTranslator>();
  if (file.empty() || !translator->load(QString::fromStdString(file))) {
    std::fputs(
        "korva32: the English translation (share/korva32/translations/korva32_en.qm) is missing; "
        "the windows stay German\n",
        stderr);
    SetCurrentLanguage(Language::German);
    return;
  }
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
  previous_ = SetTranslator(
      [](const char* context, const char* text) { return QCoreApplication::translate(context, text).toStdString(); });
  SetCurrentLanguage(Language::English);
}

ProgramLanguage::~ProgramLanguage() {
  if (!translator_) return;
  SetTranslator(std::move(previous_));
  QCoreApplication::removeTranslator(translator_.get());
  SetCurrentLanguage(Language::German);
}

}  // namespace korva::ui
