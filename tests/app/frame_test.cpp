// The main frame as the operator meets it: menus and their commands, the
// help menu's tip entry, toolbars, status bar, and the child frames' size.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <ctime>

#include "app/shell/child_frame.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/frame_sizing.h"
#include "app/framework/view.h"
#include "app/shell/main_frame.h"
#include "app_fixture.h"
#include "platform/profile.h"

namespace korva::test {
namespace {

using ui::DragEdge;
using ui::FrameRect;

// "title: text=id, -, ..." with "-" for a separator.
std::string Describe(const QMenuBar* bar) {
  std::string out;
  for (QAction* top : bar->actions()) {
    out += top->text().toStdString() + ":";
    for (QAction* entry : top->menu()->actions()) {
      out += entry->isSeparator() ? std::string(" -") : " " + entry->text().toStdString() + "=" +
                                                            std::to_string(entry->data().toInt());
    }
    out += "\n";
  }
  return out;
}

void OpenAndClose(QMenu* menu) {
  menu->popup(QPoint(0, 0));
  Pump(50);
  menu->hide();
  Pump(50);
}

QMenu* Popup(QMenuBar* bar, const char* title) {
  for (QAction* top : bar->actions()) {
    if (top->text() == QString::fromUtf8(title)) return top->menu();
  }
  return nullptr;
}

TEST(ChildFrameSizing, KeepsTheWindowAtFourToThreeWhileAnEdgeIsDragged) {
  struct Case {
    DragEdge edge;
    FrameRect dragged, kept;
  };
  const Case cases[] = {
      {DragEdge::BottomRight, {0, 0, 400, 50}, {0, 0, 400, 324}},
      {DragEdge::Left, {10, 20, 410, 99}, {10, 20, 410, 344}},
      {DragEdge::Bottom, {0, 0, 50, 324}, {0, 0, 400, 324}},
      {DragEdge::TopRight, {0, 0, 50, 324}, {0, 0, 400, 324}},
      {DragEdge::TopLeft, {5, 0, 405, 324}, {5, 0, 405, 324}},
      {DragEdge::TopLeft, {300, 100, 405, 424}, {5, 100, 405, 424}},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::KeepPictureAspect(c.edge, c.dragged), c.kept) << int(c.edge);
  EXPECT_EQ(ui::ChildFrameSize(400).width, 412);
  EXPECT_EQ(ui::ChildFrameSize(400).height, 333);
}

class FrameTest : public AppFixture {
 protected:
  void StartReady() {
    UseBarePort();
    WriteReadyProfile();
    WriteProfileInt("Start", "Fenster", 400);
    ASSERT_TRUE(Start());
  }
};

TEST_F(FrameTest, ANewWindowShowsItsPictureAreaAtTheWindowWidthAndFourToThree) {
  StartReady();
  ASSERT_TRUE(WaitFor([&] { return !Windows().empty(); }));
  CChildFrame* frame = Windows().front();
  frame->showNormal();
  EXPECT_EQ(frame->size(), QSize(412, 333));
  EXPECT_EQ(frame->GetActiveView()->size(), QSize(400, 300));
}

TEST_F(FrameTest, DocumentMenuHasTheCommandsInOrderAndGetsTheTipEntryOnce) {
  StartReady();
  ASSERT_TRUE(WaitFor([&] { return !Windows().empty(); }));
  EXPECT_EQ(Describe(Frame().menuBar()),
            "&Datei: &Neu\tStrg+N=57600 Ö&ffnen...\tStrg+O=57601 &Schließen=57602 S&peichern\tStrg+S=57603 "
            "Speichern &unter...=57604 - &Drucken...\tStrg+P=57607 Sei&tenansicht=57609 "
            "Drucker&einrichtung...=57606 - Letzte Datei=57616 - &Beenden=57665\n"
            "&Bearbeiten: &Rückgängig\tStrg+Z=57643 - &Ausschneiden\tStrg+X=57635 &Kopieren\tStrg+C=57634 "
            "E&infügen\tStrg+V=57637\n"
            "&Ansicht: &Funktionstasten=59392 S&tatusleiste=59393 &Empfang=32863\n"
            "&Fenster: Neues &Fenster=57648 Über&lappend=57650 &Nebeneinander=57651 &Symbole anordnen=57649\n"
            "B&etrieb: &RX=32773 &TX=32771\n"
            "&Mode:   &8 sec S/W=32794 1&6 sec S/W=32795 &32 sec S/W=32796 6&4 sec S/W=32797 - M&1=32782 "
            "M&2=32791 - S1=32792 S2=32793 DX=32798 - Wraase 120=32800 Wraase 180=32799 - Robot und &PD=0 "
            "&Jeden Mode empfangen=32864\n"
            "E&instellungen: C&OM Port=130 - &Schraeglauf=32801 Soundkarte und &PTT...=32861 - Config=32808 - "
            "Empfangene Bilder &archivieren=32860\n"
            "Schrift: Color=32817 Winkel=32818\n"
            "CALL: Rufzeichen=32847 Schriftfarbe=32848 Schattenfarbe=32850 - Rufzeichen als FSK-ID senden=32862 - "
            "Station des Absenders...=32865 Bild beim Absender speichern=32866\n"
            "&Hilfe: &Hilfethemen=57667 - Inf&o über KORVA32...=57664\n");
  QMenu* help = Popup(Frame().menuBar(), "&Hilfe");
  ASSERT_NE(help, nullptr);
  OpenAndClose(Popup(Frame().menuBar(), "&Datei"));
  OpenAndClose(help);
  const QList<QAction*> entries = help->actions();
  ASSERT_EQ(entries.size(), 5);
  EXPECT_EQ(entries[0]->text(), "Ti&p of the Day...");
  EXPECT_EQ(entries[0]->data().toInt(), cmd::kTipOfTheDay);
  EXPECT_TRUE(entries[1]->isSeparator());
  EXPECT_FALSE(Enabled(cmd::kConfig));
  EXPECT_FALSE(Enabled(cmd::kContextHelp));
}

TEST_F(FrameTest, WindowMenuListsTheOpenWindowsAndActivatesTheChosenOne) {
  StartReady();
  Execute(cmd::kReceive);  // no receive windows in between
  for (int i = 0; i < 3; ++i) Execute(cmd::kFileNew);
  QMenu* menu = Popup(Frame().menuBar(), "&Fenster");
  ASSERT_NE(menu, nullptr);
  // The entries below the commands: text, and whether checked.
  auto listed = [&] {
    OpenAndClose(menu);
    std::vector<std::pair<std::string, bool>> entries;
    const QList<QAction*> all = menu->actions();
    for (qsizetype i = 5; i < all.size(); ++i) entries.emplace_back(all[i]->text().toStdString(), all[i]->isChecked());
    EXPECT_TRUE(all.size() > 4 && all[4]->isSeparator());
    return entries;
  };
  using Entries = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(listed(), (Entries{{"&1 KORVA_1", false}, {"&2 KORVA_2", false}, {"&3 KORVA_3", true}}));
  menu->actions()[6]->trigger();
  EXPECT_EQ(Frame().ActiveChild(), Windows()[1]);
  EXPECT_EQ(listed(), (Entries{{"&1 KORVA_1", false}, {"&2 KORVA_2", true}, {"&3 KORVA_3", false}}));

  // Past nine: the active window takes the ninth place, the rest come in a list.
  for (int i = 0; i < 8; ++i) Execute(cmd::kFileNew);
  const Entries entries = listed();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[8], (std::pair<std::string, bool>{"&9 KORVA_11", true}));
  EXPECT_EQ(entries[9], (std::pair<std::string, bool>{"Weitere Fenster...", false}));
  on_dialog = [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Fenster auswählen");
    auto* list = dialog.findChild<QListWidget*>("windows");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 11);
    EXPECT_EQ(list->currentRow(), 10);
    list->setCurrentRow(9);
    ClickOk(dialog);
  };
  menu->actions().back()->trigger();
  EXPECT_EQ(Frame().ActiveChild(), Windows()[9]);
}

TEST_F(FrameTest, NoDocumentMenuGetsAHelpPopupWithOnlyTheTipEntry) {
  UseBarePort();
  WriteReadyProfile();
  WriteProfileInt("Start", "COM", '2');
  ASSERT_TRUE(Start());
  // Before the timer opens a receive window.
  EXPECT_EQ(Describe(Frame().menuBar()),
            "&Datei: &Neu\tStrg+N=57600 Ö&ffnen...\tStrg+O=57601 - Drucker&einrichtung...=57606 - "
            "Letzte Datei=57616 - &Beenden=57665\n"
            "&Ansicht: &Funktionstasten=59392 S&tatusleiste=59393 &Empfang=32863\n"
            "&?: &Hilfethemen=57667 - Inf&o über KORVA32...=57664\n");
  OpenAndClose(Popup(Frame().menuBar(), "&Datei"));
  QMenu* help = Popup(Frame().menuBar(), "&Hilfe");
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(help->actions().size(), 1);
  EXPECT_EQ(help->actions()[0]->data().toInt(), cmd::kTipOfTheDay);
}

TEST_F(FrameTest, CommandsCarryTheirPromptsTooltipsAndKeys) {
  StartReady();
  QAction* send = Frame().Actions().Get(cmd::kSend);
  EXPECT_EQ(send->statusTip(), "Bild senden");
  EXPECT_EQ(send->toolTip(), "Senden");
  EXPECT_EQ(Frame().Actions().Get(cmd::kMode32s)->statusTip(), "WRAASE 32 sec/nSW 32 sec");
  const std::pair<int, const char*> keys[] = {
      {cmd::kFileNew, "Ctrl+N"}, {cmd::kEditUndo, "Alt+Backspace"}, {cmd::kEditCut, "Shift+Del"},
      {cmd::kEditPaste, "Shift+Ins"}, {cmd::kContextHelp, "Shift+F1"}, {cmd::kHelp, "F1"}};
  for (const auto& [id, key] : keys) {
    EXPECT_TRUE(Frame().Actions().Get(id)->shortcuts().contains(QKeySequence(QString::fromLatin1(key)))) << key;
  }
  // Buttons whose command has no tooltip text show none.
  int silent = 0;
  for (QToolButton* button : Frame().TransferToolBar()->findChildren<QToolButton*>()) {
    if (button->defaultAction() == Frame().Actions().Get(cmd::kModeS1)) {
      QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), button->mapToGlobal(QPoint(1, 1)));
      silent += QApplication::sendEvent(button, &tip) ? 1 : 0;
    }
  }
  EXPECT_EQ(silent, 1);
}

TEST_F(FrameTest, ToolbarsHaveTheirButtonsAndTheToggleHidesOnlyTheTextToolbar) {
  StartReady();
  // The command buttons, without the toolbar's own overflow button.
  auto buttons = [](QToolBar* bar) {
    QList<QToolButton*> found;
    for (QToolButton* b : bar->findChildren<QToolButton*>()) {
      if (b->property("korvaCommand").isValid()) found << b;
    }
    return found;
  };
  EXPECT_EQ(buttons(Frame().MainToolBar()).size(), 18);
  EXPECT_EQ(buttons(Frame().TransferToolBar()).size(), 18);
  EXPECT_EQ(buttons(Frame().TextToolBar()).size(), 19);
  EXPECT_EQ(buttons(Frame().TransferToolBar()).front()->defaultAction()->data().toInt(), cmd::kSend);
  EXPECT_EQ(buttons(Frame().TransferToolBar()).back()->defaultAction()->data().toInt(), cmd::kMode64s);
  for (QToolButton* button : buttons(Frame().TransferToolBar())) {
    const QImage image = button->icon().pixmap(24, 16).toImage();
    EXPECT_EQ(image.size(), QSize(24, 16));
  }
  Execute(cmd::kViewToolbar);
  EXPECT_TRUE(Frame().TextToolBar()->isHidden());
  EXPECT_FALSE(Frame().MainToolBar()->isHidden());
  EXPECT_FALSE(Frame().TransferToolBar()->isHidden());
  EXPECT_FALSE(Checked(cmd::kViewToolbar));
  Execute(cmd::kViewToolbar);
  EXPECT_FALSE(Frame().TextToolBar()->isHidden());
}

TEST_F(FrameTest, StatusBarShowsTheDateInAPaneItsWidthAndOnlyThePromptWhileAMenuIsOpen) {
  StartReady();
  char expected[128];
  const std::time_t now = std::time(nullptr);
  std::strftime(expected, sizeof expected, "%A, %d, %B %Y", std::localtime(&now));
  QLabel* date = Frame().DatePane();
  EXPECT_EQ(date->text(), QString::fromLocal8Bit(expected));
  EXPECT_EQ(date->width(), date->fontMetrics().horizontalAdvance(date->text()));
  EXPECT_EQ(Frame().PromptPane()->text(), "Drücken Sie F1, um Hilfe zu erhalten.");

  QMenu* file = Popup(Frame().menuBar(), "&Datei");
  file->popup(QPoint(0, 0));
  Pump(50);
  for (QLabel* pane : Frame().IndicatorPanes()) EXPECT_TRUE(pane->isHidden());
  file->hide();
  Pump(50);
  for (QLabel* pane : Frame().IndicatorPanes()) EXPECT_FALSE(pane->isHidden());
}

}  // namespace
}  // namespace korva::test
