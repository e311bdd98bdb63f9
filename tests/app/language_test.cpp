// The program's language as the locale and --lang give it. The English
// tests run in runs of their own (tests/app/CMakeLists.txt): under
// LANG=en_US.UTF-8, and in that locale with --lang de for the German ones,
// which also run in the ordinary German run.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include "app/dialogs/first_start_dialog.h"
#include "app/qt/message_translation.h"
#include "app/qt/qt_dialog_provider.h"
#include "app/qt/qt_message_box.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/command_strings.h"
#include "app/shell/main_frame.h"
#include "app/shell/menus.h"
#include "app_fixture.h"
#include "korva/dib.h"
#include "korva/tif.h"
#include "platform/dialog.h"

namespace korva::test {
namespace {

// What the run asks for, from the test's own environment, not the program's.
bool LangDeGiven() {
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype at = arguments.indexOf(QStringLiteral("--lang"));
  return at >= 0 && arguments.value(at + 1) == QStringLiteral("de");
}
bool EnglishRun() { return qEnvironmentVariable("LANG").startsWith(QStringLiteral("en")) && !LangDeGiven(); }
bool GermanRun() { return !qEnvironmentVariable("LANG").startsWith(QStringLiteral("en")) || LangDeGiven(); }

class LanguageTest : public AppFixture {
 protected:
  void TearDown() override {
    SetMessageBoxHandler({});
    SetDialogProvider(nullptr);
    AppFixture::TearDown();
  }

  // The menu bar's menus with a document window open.
  QList<QMenu*> DocumentMenus() {
    Execute(cmd::kFileNew);
    QList<QMenu*> menus;
    for (QAction* entry : Frame().menuBar()->actions()) {
      if (entry->menu() != nullptr) menus << entry->menu();
    }
    return menus;
  }

  // The box a library shows, through the program's own handler.
  QString LibraryBox(const std::function<void()>& call) {
    boxes_.reset();
    ui::InstallQtMessageBoxes();
    QString shown;
    on_dialog = [&](QDialog& dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) shown = box->text();
      dialog.reject();
    };
    call();
    return shown;
  }
};

// Every text a widget and its children show.
QStringList TextsOf(QWidget* widget) {
  QStringList texts = {widget->windowTitle(), widget->toolTip(), widget->statusTip()};
  for (QObject* child : widget->findChildren<QObject*>()) {
    if (auto* label = qobject_cast<QLabel*>(child)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(child)) texts << button->text() << button->toolTip();
    if (auto* group = qobject_cast<QGroupBox*>(child)) texts << group->title();
    if (auto* edit = qobject_cast<QLineEdit*>(child)) texts << edit->placeholderText();
    if (auto* spin = qobject_cast<QSpinBox*>(child)) texts << spin->specialValueText();
    if (auto* combo = qobject_cast<QComboBox*>(child)) {
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    }
  }
  return texts;
}

// The words of the program's German texts that no English text has: the
// sources of the translation without the words its translations share.
QSet<QString> GermanWords() {
  QFile file(QStringLiteral(KORVA_SOURCE_DIR "/app/translations/korva32_en.ts"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QSet<QString> german, english;
  static const QRegularExpression word(QStringLiteral("[A-Za-zÄÖÜäöüß]{4,}"));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const bool source = xml.name() == QStringLiteral("source");
    if (!source && xml.name() != QStringLiteral("translation")) continue;
    const QString text = xml.readElementText().remove(QLatin1Char('&'));
    for (auto match = word.globalMatch(text); match.hasNext();) (source ? german : english) << match.next().captured();
  }
  // English words the German texts have ("Tips file ist nicht vorhanden in der Directory").
  english << QStringLiteral("Tips") << QStringLiteral("Directory");
  return german - english;
}

// The German words `texts` show, each with the text it is in.
QStringList GermanIn(const QStringList& texts, const QSet<QString>& words) {
  static const QRegularExpression word(QStringLiteral("[A-Za-zÄÖÜäöüß]{4,}"));
  QStringList found;
  for (QString text : texts) {
    text.remove(QLatin1Char('&'));
    for (auto match = word.globalMatch(text); match.hasNext();) {
      const QString w = match.next().captured();
      if (words.contains(w)) found << w + QStringLiteral(" in \"") + text + '"';
    }
  }
  return found;
}

TEST_F(LanguageTest, GermanMenusCommandsAndLibraryMessagesAreTheOriginals) {
  if (!GermanRun()) GTEST_SKIP() << "the German run and the run with --lang de";
  ASSERT_TRUE(StartOnBarePort());
  const QList<QMenu*> menus = DocumentMenus();
  const auto& popups = ui::DocumentMenu();
  ASSERT_GE(menus.size(), static_cast<qsizetype>(popups.size()));
  for (std::size_t i = 0; i < popups.size(); ++i) {
    EXPECT_EQ(menus[static_cast<qsizetype>(i)]->title(), QString::fromUtf8(popups[i].title));
    std::vector<ui::MenuEntry> entries = popups[i].entries;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const ui::MenuEntry entry = entries[e];
      if (entry.submenu != nullptr) entries.insert(entries.end(), entry.submenu->entries.begin(), entry.submenu->entries.end());
      if (entry.text == nullptr || entry.submenu != nullptr || entry.id == cmd::kFileMruFirst) continue;
      QAction* action = Frame().Actions().Get(entry.id);
      EXPECT_EQ(action->text(), QString::fromUtf8(entry.text));
      const std::string_view command = ui::CommandString(entry.id);
      EXPECT_EQ(action->statusTip().toStdString(), std::string(command.substr(0, command.find('\n'))));
    }
  }
  EXPECT_EQ(LibraryBox([] { ReadDIB("/no/such/file.bmp"); }), QStringLiteral("ReadDIB: Fehler beim Öffnen der Datei!"));
}

TEST_F(LanguageTest, EnglishMainMenuWithOneAcceleratorPerLetterInEachMenu) {
  if (!EnglishRun()) GTEST_SKIP() << "runs under LANG=en_US.UTF-8";
  ASSERT_TRUE(StartOnBarePort());
  const QList<QMenu*> menus = DocumentMenus();
  QStringList titles;
  for (QMenu* menu : menus) titles << menu->title();
  EXPECT_EQ(titles.join(' '), QStringLiteral("&File &Edit &View &Window &Operation &Mode &Settings Text CALL &Help"));

  static const QRegularExpression accelerator(QStringLiteral("&([^&\\s])"));
  auto letter = [](const QString& text) {
    const auto match = accelerator.match(text);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
  };
  QStringList bar;
  for (const QString& title : titles) bar << letter(title);
  bar.removeAll(QString());
  EXPECT_EQ(QSet<QString>(bar.begin(), bar.end()).size(), bar.size()) << bar.join(',').toStdString();
  for (QMenu* menu : menus) {
    emit menu->aboutToShow();  // the help menu gets its tip entry, the file menu its recent files
    QStringList letters;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) letters << letter(action->text());
    }
    letters.removeAll(QString());
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
        << menu->title().toStdString() << ": " << letters.join(',').toStdString();
    emit menu->aboutToHide();
  }
}

TEST_F(LanguageTest, EnglishLibraryMessagesWholeByPatternAndLineByLine) {
  if (!EnglishRun()) GTEST_SKIP() << "runs under LANG=en_US.UTF-8";
  ASSERT_TRUE(StartOnBarePort());
  EXPECT_EQ(LibraryBox([] { ReadDIB("/no/such/file.bmp"); }), QStringLiteral("ReadDIB: Error opening the file!"));
  const struct {
    const char* german;
    const char* english;
  } cases[] = {
      {"Falsche Byte-Reihenfolge!\nKeine TIFF-Datei!", "Wrong byte order!\nNot a TIFF file!"},
      {"Ungültiger LZW-Code 4097!", "Invalid LZW code 4097!"},
      {"ConvertJPGtoDIB: Fehler beim Lesen der JPEG-Datei! (Premature end of JPEG file)",
       "ConvertJPGtoDIB: Error reading the JPEG file! (Premature end of JPEG file)"},
      {"Empfangene Bilder können nicht archiviert werden:\n/srv/Bilder\nPermission denied",
       "Received pictures cannot be archived:\n/srv/Bilder\nPermission denied"},
      {"Nicht bekannt", "Nicht bekannt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::TranslatedMessage(c.german), QString::fromUtf8(c.english));
}

TEST_F(LanguageTest, EnglishEveryMenuAndDialogWithoutAGermanWord) {
  if (!EnglishRun()) GTEST_SKIP() << "runs under LANG=en_US.UTF-8";
  const QSet<QString> german = GermanWords();
  ASSERT_TRUE(german.contains(QStringLiteral("Rufzeichen")));
  ASSERT_TRUE(StartOnBarePort());
  ui::InstallQtHooks();
  QStringList shown;

  // The menus without and with a document, with every entry's prompt and
  // tooltip, the toolbars and the status bar.
  auto walk_menus = [&] {
    for (QAction* entry : Frame().menuBar()->actions()) {
      if (entry->menu() == nullptr) continue;
      emit entry->menu()->aboutToShow();
      shown << entry->menu()->title() << TextsOf(entry->menu());
      for (QAction* action : entry->menu()->actions()) shown << action->text() << action->statusTip() << action->toolTip();
      emit entry->menu()->aboutToHide();
    }
  };
  walk_menus();
  DocumentMenus();
  walk_menus();
  shown << TextsOf(&Frame());
  for (QToolButton* button : Frame().findChildren<QToolButton*>()) shown << button->toolTip();

  // Every dialog, as its command or the program opens it.
  on_dialog = [&](QDialog& dialog) {
    shown << TextsOf(&dialog);
    dialog.reject();
  };
  for (int command : {cmd::kComPort, cmd::kSlant, cmd::kStationAudio, cmd::kCallSign, cmd::kTextAngle, cmd::kFont,
                      cmd::kTextColour, cmd::kAppAbout, cmd::kTipOfTheDay, cmd::kFileOpen, cmd::kFileSaveAs,
                      cmd::kFilePrintSetup, cmd::kHelpFinder}) {
    SCOPED_TRACE(command);
    const qsizetype before = shown.size();
    Execute(command);
    EXPECT_GT(shown.size(), before) << "no dialog";
  }
  CFirstStartDlg(&Frame()).Ask();
  TIFStruct record{};
  ConvertTIFShowDialog(&record);
  Execute(cmd::kStationDatabase);
  // The windows' titles are their documents' names; what they show counts.
  for (CChildFrame* window : Windows()) shown << TextsOf(window->widget());
  // A field the program refuses, with its message.
  on_dialog = [](QDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("1027"))->setText(QStringLiteral("x"));
    dialog.accept();
    dialog.reject();
  };
  Execute(cmd::kTextAngle);
  for (const std::string& text : boxes_->texts()) shown << QString::fromStdString(text);

  const QStringList found = GermanIn(shown, german);
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Please enter an integer."))) << shown.join('|').toStdString();
}

}  // namespace
}  // namespace korva::test
