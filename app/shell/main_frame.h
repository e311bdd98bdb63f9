// CMainFrame: the main window with the MDI area for the document windows,
// the three toolbars, the status bar with its date pane, the menus (one set
// while no document is open, one while documents are), and the timers that
// keep reception going.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <vector>

#include "app/framework/command_target.h"
#include "app/framework/doc_template.h"
#include "app/shell/menus.h"

class CKORVA32App;
class CChildFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace korva::ui {
class CommandActions;
class ReceptionDock;
}

class CMainFrame : public QMainWindow, public korva::ui::CommandTarget {
  Q_OBJECT

 public:
  // Makes sure a station call sign is set first: asks for one until it is.
  explicit CMainFrame(CKORVA32App& app);
  ~CMainFrame() override;

  // Creates the toolbars, the status bar and the timers; false on failure.
  bool Create();

  QMdiArea* MdiArea() const { return mdi_; }
  CChildFrame* ActiveChild() const;
  korva::ui::CommandActions& Actions() const { return *actions_; }
  // The chain a command runs along: active view, its document, its frame,
  // this frame, the application.
  korva::ui::CommandChain Chain() const;

  QToolBar* TextToolBar() const { return text_bar_; }
  QToolBar* MainToolBar() const { return main_bar_; }
  QToolBar* TransferToolBar() const { return transfer_bar_; }
  QLabel* DatePane() const { return date_pane_; }
  // The prompt pane and the four indicator panes.
  QLabel* PromptPane() const { return prompt_pane_; }
  const std::vector<QLabel*>& IndicatorPanes() const { return indicators_; }
  // The pane that tells what the program's own converter does (hidden
  // while empty: a converter box says nothing).
  QLabel* ConverterPane() const { return converter_pane_; }
  void SetConverterStatus(const QString& text);
  // The "Empfang" panel (from Create on).
  korva::ui::ReceptionDock* Reception() const { return reception_; }
  // The pane that names the sender of the picture received last, with its
  // station where the station list has it (hidden while empty).
  QLabel* SenderPane() const { return sender_pane_; }
  void SetSenderStatus(const QString& text);

  // The timer tick (300 ms and every minute): restarts reception when due,
  // brings the date pane up to date.
  void OnTimer();
  void UpdateDatePane();

  // A new child frame around `view`, not shown yet; showing one makes it
  // the active window.
  CChildFrame* CreateChildFrame(korva::ui::View* view);
  void ShowChildFrame(CChildFrame* frame);

  // The menus now on the menu bar run their first-opening work (help entry).
  void OnInitMenu();

  // Files dropped on the window (a file manager's drag) open as documents,
  // as File Open would open them. The picture windows take pictures
  // dropped on them themselves.
  void AcceptDroppedFiles();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static void AskForCallSign(CKORVA32App& app);
  std::vector<QMenu*> BuildMenus(const std::vector<korva::ui::Popup>& popups);
  void FillMenu(QMenu* menu, const std::vector<korva::ui::MenuEntry>& entries);
  void ShowMenuSet();
  void UpdateRecentFiles(QMenu* fileMenu);
  QToolBar* BuildToolBar(const char* name, const QString& title, const std::vector<int>& buttons);
  void BuildStatusBar();
  void MenuOpened();
  void MenuClosed();
  void OnActivated(CChildFrame* frame);
  void RegisterCommands();

  CKORVA32App& app_;
  QMdiArea* mdi_ = nullptr;
  korva::ui::CommandActions* actions_ = nullptr;
  QToolBar* text_bar_ = nullptr;
  QToolBar* main_bar_ = nullptr;
  QToolBar* transfer_bar_ = nullptr;
  QLabel* prompt_pane_ = nullptr;
  std::vector<QLabel*> indicators_;  // caps, num, scroll lock, date
  QLabel* date_pane_ = nullptr;
  QLabel* converter_pane_ = nullptr;
  korva::ui::ReceptionDock* reception_ = nullptr;
  QLabel* sender_pane_ = nullptr;
  QTimer* restart_timer_ = nullptr;
  QTimer* minute_timer_ = nullptr;
  QTimer* idle_timer_ = nullptr;
  std::vector<QMenu*> document_menus_;
  std::vector<QMenu*> no_document_menus_;
  bool showing_document_menus_ = false;
  bool menus_shown_once_ = false;
  QMenu* help_popup_ = nullptr;  // remembered across menu sets
  bool menu_open_ = false;  // the indicator panes are hidden meanwhile
  QPointer<CChildFrame> active_child_;
  bool closed_ = false;
};
