#include "app/shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <ctime>

#include "app/core/language.h"
#include "app/dialogs/call_sign_dialog.h"
#include "app/framework/doc_manager.h"
#include "app/framework/modal.h"
#include "app/framework/document.h"
#include "app/framework/view.h"
#include "app/qt/qt_message_box.h"
#include "app/shell/child_frame.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/command_strings.h"
#include "app/shell/korva32_app.h"
#include "app/shell/reception_dock.h"
#include "app/shell/software_converter.h"
#include "app/shell/splash_window.h"
#include "app/shell/text_settings_commands.h"
#include "app/shell/toolbar_icons.h"
#include "app/shell/window_list.h"
#include "converter/converter_link.h"
#include "converter/process_values.h"
#include "picture/load_mode.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "transfer/reception.h"

using namespace korva::cmd;
using korva::ui::CmdUI;

namespace {

constexpr int kRestartPeriodMs = 300;
constexpr int kMinutePeriodMs = 60 * 1000;
constexpr int kIdleUpdateMs = 150;
constexpr const char* kNoCallSign = "*****";
constexpr const char* kCommandProperty = "korvaCommand";

QString FormattedDate() {
  // In English the day and month names are English whatever the C
  // library's locale says.
  if (korva::CurrentLanguage() == korva::Language::English) {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(QDateTime::currentDateTime(), QStringLiteral("dddd, dd, MMMM yyyy"));
  }
  char text[128];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::size_t n = std::strftime(text, sizeof text, "%A, %d, %B %Y", &local);
  return QString::fromLocal8Bit(text, static_cast<qsizetype>(n));
}

}  // namespace

CMainFrame::CMainFrame(CKORVA32App& app) : app_(app) {
  AskForCallSign(app);
  setWindowTitle(QStringLiteral("KORVA32"));
  const korva::ui::FrameSize size = korva::ui::MainFrameSize(app.settings.window_width);
  resize(size.width, size.height);
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  actions_ = new korva::ui::CommandActions(this, [this] { return Chain(); });
  connect(mdi_, &QMdiArea::subWindowActivated, this,
          [this](QMdiSubWindow* window) { OnActivated(dynamic_cast<CChildFrame*>(window)); });
  RegisterCommands();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::AskForCallSign(CKORVA32App& app) {
  while (korva::CallSign == kNoCallSign) {
    MessageBox(nullptr, tr("Bitte Rufzeichen eingeben").toUtf8().constData(), korva::kAppCaption, MB_OK);
    korva::ui::RunCallSignCommand(app.settings);
    if (korva::CallSign.size() < 3) korva::CallSign = kNoCallSign;
  }
}

bool CMainFrame::Create() {
  text_bar_ = BuildToolBar("Text", tr("Text"), korva::ui::TextToolbar());
  main_bar_ = BuildToolBar("Haupt", tr("Haupt"), korva::ui::MainToolbar());
  transfer_bar_ = BuildToolBar("Betrieb", tr("Betrieb"), korva::ui::TransferToolbar());
  BuildStatusBar();
  addToolBar(Qt::RightToolBarArea, text_bar_);
  addToolBar(Qt::LeftToolBarArea, main_bar_);
  addToolBarBreak(Qt::LeftToolBarArea);
  addToolBar(Qt::LeftToolBarArea, transfer_bar_);
  reception_ = new korva::ui::ReceptionDock(*this, app_.Converter() ? &app_.Converter()->Status() : nullptr);
  CSplashWindow::ShowSplashScreen(this);

  document_menus_ = BuildMenus(korva::ui::DocumentMenu());
  no_document_menus_ = BuildMenus(korva::ui::NoDocumentMenu());
  ShowMenuSet();

  UpdateDatePane();
  minute_timer_ = new QTimer(this);
  connect(minute_timer_, &QTimer::timeout, this, &CMainFrame::OnTimer);
  minute_timer_->start(kMinutePeriodMs);
  restart_timer_ = new QTimer(this);
  connect(restart_timer_, &QTimer::timeout, this, &CMainFrame::OnTimer);
  restart_timer_->start(kRestartPeriodMs);
  // Toolbars and accelerators follow the program's state a little behind it,
  // as idle-time updates would.
  idle_timer_ = new QTimer(this);
  connect(idle_timer_, &QTimer::timeout, this, [this] { actions_->UpdateAll(); });
  idle_timer_->start(kIdleUpdateMs);
  actions_->UpdateAll();
  return true;
}

QToolBar* CMainFrame::BuildToolBar(const char* name, const QString& title, const std::vector<int>& buttons) {
  auto* bar = new QToolBar(title, this);
  bar->setObjectName(QString::fromUtf8(name));
  bar->setIconSize(QSize(korva::ui::kButtonWidth, korva::ui::kButtonHeight));
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  for (int id : buttons) {
    if (id == 0) {
      bar->addSeparator();
      continue;
    }
    auto* button = new QToolButton(bar);
    button->setDefaultAction(actions_->Get(id));
    button->setAutoRaise(true);
    button->setProperty(kCommandProperty, id);
    if (korva::ui::CommandToolTip(id).empty()) button->installEventFilter(this);
    bar->addWidget(button);
  }
  return bar;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // Buttons whose command has no tooltip text show none.
  if (event->type() == QEvent::ToolTip && watched->property(kCommandProperty).isValid()) return true;
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  prompt_pane_ = new QLabel(QCoreApplication::translate("Command", korva::ui::kIdlePrompt), bar);
  bar->addWidget(prompt_pane_, 1);
  converter_pane_ = new QLabel(bar);
  converter_pane_->setObjectName(QStringLiteral("converter-status"));
  converter_pane_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bar->addWidget(converter_pane_);
  converter_pane_->hide();
  sender_pane_ = new QLabel(bar);
  sender_pane_->setObjectName(QStringLiteral("sender"));
  sender_pane_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bar->addWidget(sender_pane_);
  sender_pane_->hide();
  // Caps, Num and Scroll Lock.
  for (const char* text : {QT_TR_NOOP("UF"), "NUM", QT_TR_NOOP("RF")}) {
    auto* pane = new QLabel(tr(text), bar);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The lock keys' states are not known here, so the panes stay grey.
    pane->setEnabled(false);
    bar->addPermanentWidget(pane);
    indicators_.push_back(pane);
  }
  date_pane_ = new QLabel(bar);
  date_pane_->setContentsMargins(0, 0, 0, 0);
  date_pane_->setMargin(0);
  date_pane_->setIndent(0);
  bar->addPermanentWidget(date_pane_);
  indicators_.push_back(date_pane_);
}

std::vector<QMenu*> CMainFrame::BuildMenus(const std::vector<korva::ui::Popup>& popups) {
  std::vector<QMenu*> menus;
  for (const korva::ui::Popup& popup : popups) {
    auto* menu = new QMenu(QCoreApplication::translate("Menu", popup.title), this);
    FillMenu(menu, popup.entries);
    const bool isFileMenu = !popup.entries.empty() && popup.entries.front().id == kFileNew;
    if (!popup.entries.empty() && popup.entries.front().id == kWindowNew) new korva::ui::WindowList(mdi_, menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, isFileMenu] {
      MenuOpened();
      if (isFileMenu) UpdateRecentFiles(menu);
      actions_->UpdateMenu(menu);
    });
    connect(menu, &QMenu::aboutToHide, this, &CMainFrame::MenuClosed);
    menus.push_back(menu);
  }
  return menus;
}

void CMainFrame::FillMenu(QMenu* menu, const std::vector<korva::ui::MenuEntry>& entries) {
  for (const korva::ui::MenuEntry& entry : entries) {
    if (entry.text == nullptr) {
      menu->addSeparator();
    } else if (entry.submenu != nullptr) {
      auto* submenu = new QMenu(QCoreApplication::translate("Menu", entry.submenu->title), menu);
      FillMenu(submenu, entry.submenu->entries);
      // Brought up to date as the menu it is in opens, and greyed as a whole
      // while none of its entries can be chosen.
      connect(menu, &QMenu::aboutToShow, this, [this, submenu] {
        actions_->UpdateMenu(submenu);
        const QList<QAction*> actions = submenu->actions();
        submenu->menuAction()->setEnabled(
            std::any_of(actions.begin(), actions.end(), [](const QAction* a) { return a->isEnabled(); }));
      });
      menu->addMenu(submenu);
    } else {
      actions_->SetMenuText(entry.id, entry.text);
      menu->addAction(actions_->Get(entry.id));
    }
  }
}

void CMainFrame::ShowMenuSet() {
  const bool documents = !mdi_->subWindowList().isEmpty();
  if (documents == showing_document_menus_ && menus_shown_once_) return;
  menus_shown_once_ = true;
  showing_document_menus_ = documents;
  menuBar()->clear();
  for (QMenu* menu : documents ? document_menus_ : no_document_menus_) menuBar()->addMenu(menu);
}

void CMainFrame::OnInitMenu() {
  QAction* tip = actions_->Get(kTipOfTheDay);
  tip->setText(QString::fromUtf8(korva::ui::kTipEntry));
  QMenu* found = nullptr;
  for (QAction* entry : menuBar()->actions()) {
    if (entry->menu() != nullptr && entry->text() == QCoreApplication::translate("Menu", korva::ui::kHelpTitle))
      found = entry->menu();
  }
  if (found != nullptr) {
    help_popup_ = found;
    const QList<QAction*> entries = found->actions();
    if (entries.isEmpty() || entries.front() != tip) {
      QAction* first = entries.isEmpty() ? nullptr : entries.front();
      found->insertAction(first, tip);
      found->insertSeparator(first);
    }
    return;
  }
  if (help_popup_ == nullptr) {
    help_popup_ = new QMenu(QCoreApplication::translate("Menu", korva::ui::kHelpTitle), this);
    help_popup_->addAction(tip);
    connect(help_popup_, &QMenu::aboutToShow, this, [this] {
      MenuOpened();
      actions_->UpdateMenu(help_popup_);
    });
    connect(help_popup_, &QMenu::aboutToHide, this, &CMainFrame::MenuClosed);
  }
  menuBar()->addMenu(help_popup_);
  // The menu of that set keeps it, as its own popups.
  auto& set = showing_document_menus_ ? document_menus_ : no_document_menus_;
  if (std::find(set.begin(), set.end(), help_popup_) == set.end()) set.push_back(help_popup_);
}

void CMainFrame::UpdateRecentFiles(QMenu* fileMenu) {
  korva::ui::RecentFiles& recent = app_.Docs().Recent();
  QAction* first = actions_->Get(kFileMruFirst);
  for (int i = 1; i < kRecentFileCount; ++i) fileMenu->removeAction(actions_->Get(kFileMruFirst + i));
  const auto& entries = recent.Entries();
  if (entries.empty()) {
    first->setText(QCoreApplication::translate("Menu", korva::ui::kRecentFilePlaceholder));
    return;
  }
  first->setText(QString::fromStdString(recent.MenuText(0)));
  const QList<QAction*> all = fileMenu->actions();
  const int at = static_cast<int>(all.indexOf(first));
  QAction* before = at + 1 < all.size() ? all[at + 1] : nullptr;
  for (int i = 1; i < static_cast<int>(entries.size()); ++i) {
    QAction* action = actions_->Get(kFileMruFirst + i);
    action->setText(QString::fromStdString(recent.MenuText(i)));
    fileMenu->insertAction(before, action);
  }
}

void CMainFrame::MenuOpened() {
  if (menu_open_) return;
  OnInitMenu();
  // While a menu is open the prompt takes the whole status bar.
  menu_open_ = true;
  for (QLabel* pane : indicators_) pane->hide();
  converter_pane_->hide();
  sender_pane_->hide();
}

void CMainFrame::SetConverterStatus(const QString& text) {
  converter_pane_->setText(text);
  converter_pane_->setVisible(!menu_open_ && !text.isEmpty());
}

void CMainFrame::SetSenderStatus(const QString& text) {
  sender_pane_->setText(text);
  sender_pane_->setVisible(!menu_open_ && !text.isEmpty());
}

void CMainFrame::MenuClosed() {
  // Another popup (a submenu, the next menu of the bar) may be opening.
  QTimer::singleShot(0, this, [this] {
    if (QApplication::activePopupWidget() != nullptr || !menu_open_) return;
    for (QLabel* pane : indicators_) pane->show();
    menu_open_ = false;
    converter_pane_->setVisible(!converter_pane_->text().isEmpty());
    sender_pane_->setVisible(!sender_pane_->text().isEmpty());
  });
}

CChildFrame* CMainFrame::ActiveChild() const { return dynamic_cast<CChildFrame*>(mdi_->currentSubWindow()); }

korva::ui::CommandChain CMainFrame::Chain() const {
  CChildFrame* child = ActiveChild();
  korva::ui::View* view = child ? child->GetActiveView() : nullptr;
  korva::ui::Document* document = view ? view->GetDocument() : nullptr;
  return {view, document, child, this, &app_};
}

void CMainFrame::OnActivated(CChildFrame* frame) {
  ShowMenuSet();
  if (frame == nullptr || frame == active_child_) return;
  korva::ui::View* old_view = active_child_ ? active_child_->GetActiveView() : nullptr;
  korva::ui::View* new_view = frame->GetActiveView();
  active_child_ = frame;
  if (old_view != nullptr) old_view->OnActivateView(false, new_view, old_view);
  if (new_view != nullptr) new_view->OnActivateView(true, new_view, old_view);
}

void CMainFrame::OnTimer() {
  if (closed_) return;
  korva::RestartReception([this] { app_.OpenReceiveWindow(); });
  app_.UpdateArchiveStation();
  if (korva::ui::SoftwareConverter* converter = app_.Converter()) converter->FollowFskId();
  UpdateDatePane();
}

void CMainFrame::UpdateDatePane() {
  if (date_pane_ == nullptr) return;
  const QString text = FormattedDate();
  date_pane_->setText(text);
  date_pane_->setFixedWidth(date_pane_->fontMetrics().horizontalAdvance(text));
}

CChildFrame* CMainFrame::CreateChildFrame(korva::ui::View* view) {
  auto* frame = new CChildFrame(view, app_.settings.window_width);
  mdi_->addSubWindow(frame);
  connect(frame, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { ShowMenuSet(); }); });
  return frame;
}

void CMainFrame::ShowChildFrame(CChildFrame* frame) {
  frame->show();
  mdi_->setActiveSubWindow(frame);
  if (QLayout* layout = frame->layout()) layout->activate();
  ShowMenuSet();
}

void CMainFrame::RegisterCommands() {
  const std::pair<int, int> load_modes[] = {
      {kLoadWhole, korva::kLoadWhole}, {kLoadCrop, korva::kLoadCrop}, {kLoadStretch, korva::kLoadStretch}};
  for (const auto& load_mode : load_modes) {
    const int command = load_mode.first, mode = load_mode.second;
    On(command, [this, mode] {
      korva::LoadMode = mode;
      app_.settings.convert = mode;
    });
    OnUpdateUI(command, [mode](CmdUI& cmd) { cmd.SetRadio(korva::LoadMode == mode); });
  }
  On(kNextWindow, [this] { mdi_->activateNextSubWindow(); });
  OnUpdateUI(kContextHelp, [](CmdUI& cmd) { cmd.Enable(false); });
  for (int help : {kHelpFinder, kDefaultHelp, kHelp}) {
    On(help, [this] {
      QMessageBox box(QMessageBox::Information, QStringLiteral("KORVA32"),
                      tr("Eine Hilfedatei gibt es nicht. Die Bedienung steht in der README des Programms."),
                      QMessageBox::Ok, this);
      korva::ui::RunModal(box);
    });
  }
  On(kWindowNew, [this] {
    CChildFrame* child = ActiveChild();
    korva::ui::View* view = child ? child->GetActiveView() : nullptr;
    korva::ui::Document* document = view ? view->GetDocument() : nullptr;
    if (document != nullptr && document->GetDocTemplate() != nullptr) document->GetDocTemplate()->CreateNewFrame(document);
  });
  On(kWindowCascade, [this] { mdi_->cascadeSubWindows(); });
  On(kWindowTile, [this] { mdi_->tileSubWindows(); });
  On(kWindowArrange, [this] {
    int x = 0;
    for (QMdiSubWindow* window : mdi_->subWindowList()) {
      if (!window->isMinimized()) continue;
      window->move(x, mdi_->viewport()->height() - window->height());
      x += window->width();
    }
  });
  On(kViewToolbar, [this] { text_bar_->setVisible(!text_bar_->isVisible()); });
  OnUpdateUI(kViewToolbar, [this](CmdUI& cmd) { cmd.SetCheck(text_bar_ != nullptr && text_bar_->isVisible()); });
  On(kViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
  OnUpdateUI(kViewStatusBar, [this](CmdUI& cmd) { cmd.SetCheck(statusBar()->isVisible()); });
  On(kViewReception, [this] {
    if (reception_ != nullptr) reception_->Toggle();
  });
  OnUpdateUI(kViewReception, [this](CmdUI& cmd) { cmd.SetCheck(reception_ != nullptr && !reception_->isHidden()); });
  On(kCallSign, [this] { korva::ui::RunCallSignCommand(app_.settings); });
  On(kSendFskId, [this] {
    app_.settings.send_fsk_id = !app_.settings.send_fsk_id;
    WriteProfileInt(korva::kStartSection, "FSK-ID", app_.settings.send_fsk_id ? 1 : 0);
    if (korva::ui::SoftwareConverter* converter = app_.Converter()) converter->FollowFskId();
  });
  OnUpdateUI(kSendFskId, [this](CmdUI& cmd) { cmd.SetCheck(app_.settings.send_fsk_id); });
  for (auto& [id, handler] : korva::ui::TextSettingCommands(app_.settings)) On(id, std::move(handler));
}

void CMainFrame::AcceptDroppedFiles() {
  setAcceptDrops(true);
  // Drops on the workspace's empty space reach this window.
  mdi_->viewport()->setAcceptDrops(false);
}

namespace {

QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  return files;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
  if (LocalFiles(event->mimeData()).isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QStringList files = LocalFiles(event->mimeData());
  if (files.isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  activateWindow();
  for (const QString& file : files) app_.Docs().OpenDocumentFile(file.toStdString());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    korva::SavedReceiveOn = 0;
    korva::SendOn = 0;
    korva::ReceiveOn = 0;
    korva::SendClosingBytes();
    {
      korva::ui::UiThreadWaiting waiting;
      korva::WaitUntilClear(korva::ReceiveRunning, korva::kPurgeReceive);
      korva::WaitUntilClear(korva::SendRunning, korva::kPurgeReceive);
    }
    closed_ = true;
    restart_timer_->stop();
    minute_timer_->stop();
    idle_timer_->stop();
    app_.Docs().CloseAllDocuments();
  }
  event->accept();
}
