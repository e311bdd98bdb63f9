#include "app/station/daten_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtEndian>

#include <algorithm>
#include <functional>

#include "app/dialogs/dialog_fields.h"
#include "app/framework/doc_manager.h"
#include "app/framework/doc_template.h"
#include "app/framework/document.h"
#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "converter/process_values.h"
#include "platform/cursor.h"
#include "transfer/window_flags.h"

namespace {

// The form's controls by their ids, and how many characters each takes.
constexpr int kCallSignId = 1034, kNameId = 1035, kQthId = 1036, kDokId = 1032, kDateId = 1037;
constexpr int kPicture1Id = 1041, kPicture2Id = 1051, kRemarkId = 1033;
constexpr int kSaveId = 1039, kOpenId = 1046, kOpen2Id = 1052;
constexpr int kCallSignLimit = 9, kNameLimit = 19, kQthLimit = 49, kDokLimit = 9, kDateLimit = 19;
constexpr int kPictureLimit = 49, kRemarkLimit = 249;

constexpr int kWindowWidth = 490;  // makes a child frame of 502 x 400
constexpr int kFormWidth = 480, kFormHeight = 360;

bool g_window_open = false;
CChildFrame* g_frame = nullptr;

// The form itself, scrolled inside the view, with the previews painted on it.
class FormPage : public QWidget {
 public:
  std::function<void(QPainter&)> paint;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (paint) paint(painter);
  }
};

// A stored value longer than the field's limit is shown whole; typing
// cannot make it longer.
void SetField(QLineEdit* edit, const std::string& value, int limit) {
  const QString text = QString::fromStdString(value);
  edit->setMaxLength(std::max(limit, static_cast<int>(text.size())));
  edit->setText(text);
}

// The header block and bits put together as a BMP file again, for Qt's
// reader; null when there is no picture or Qt cannot draw it.
QImage ImageOf(const korva::BmpPicture& picture) {
  if (picture.Empty()) return {};
  const auto offset = static_cast<quint32>(14 + picture.header.size());
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  qToLittleEndian(static_cast<quint32>(offset + picture.bits.size()), file.data() + 2);
  qToLittleEndian(offset, file.data() + 10);
  file.append(reinterpret_cast<const char*>(picture.header.data()), static_cast<qsizetype>(picture.header.size()));
  file.append(reinterpret_cast<const char*>(picture.bits.data()), static_cast<qsizetype>(picture.bits.size()));
  QImage image;
  image.loadFromData(file, "BMP");
  return image;
}

}  // namespace

CDatenView::CDatenView() {
  BuildForm();
  // One window at most: no second view of the database document.
  OnUpdateUI(korva::cmd::kWindowNew, [](korva::ui::CmdUI& cmd) { cmd.Enable(false); });
  focus_connection_ = connect(qApp, &QApplication::focusChanged, this, &CDatenView::FocusChanged);
  form_.driveLetter = korva::DriveLetter.empty() ? std::string("C") : korva::DriveLetter;
}

CDatenView::~CDatenView() { disconnect(focus_connection_); }

void CDatenView::BuildForm() {
  setFont(QFont(QStringLiteral("Arial"), 9));
  auto* page = new FormPage;
  page->setObjectName(QStringLiteral("form"));
  page->setMinimumSize(kFormWidth, kFormHeight);
  page->setAutoFillBackground(true);
  page->paint = [this](QPainter& painter) { PaintPreviews(painter); };
  page_ = page;

  auto label = [page](const char* text, int y, int width = 70) {
    auto* l = new QLabel(tr(text), page);
    l->setGeometry(10, y, width, 22);
  };
  auto edit = [page](int id, int y, int width, int limit) {
    QLineEdit* e = korva::ui::NewFieldEdit(page, id);
    e->setGeometry(82, y, width, 22);
    e->setMaxLength(limit);
    return e;
  };
  auto button = [page](int id, const char* text, int x, int y, int width) {
    auto* b = new QPushButton(QString::fromUtf8(text), page);
    b->setObjectName(QString::number(id));
    b->setGeometry(x, y, width, 24);
    b->setAutoDefault(false);
    return b;
  };

  label(QT_TR_NOOP("Rufzeichen:"), 15);
  call_sign_ = edit(kCallSignId, 15, 104, kCallSignLimit);
  label("Name:", 45);
  name_ = edit(kNameId, 45, 180, kNameLimit);
  label("QTH:", 75);
  qth_ = edit(kQthId, 75, 180, kQthLimit);
  label("DOK:", 105);
  dok_ = edit(kDokId, 105, 104, kDokLimit);
  label(QT_TR_NOOP("DATUM:"), 135);
  date_ = edit(kDateId, 135, 180, kDateLimit);
  label(QT_TR_NOOP("Bild:"), 165);
  pictures_[0] = edit(kPicture1Id, 165, 124, kPictureLimit);
  QPushButton* open = button(kOpenId, "OPEN", 211, 164, 54);
  label(QT_TR_NOOP("Bild2:"), 195);
  pictures_[1] = edit(kPicture2Id, 195, 124, kPictureLimit);
  QPushButton* open2 = button(kOpen2Id, "OPEN2", 211, 194, 54);
  label(QT_TR_NOOP("Bemerkung:"), 226, 120);
  remark_ = new QPlainTextEdit(page);
  remark_->setObjectName(QString::number(kRemarkId));
  remark_->setGeometry(10, 248, 256, 70);
  remark_->setTabChangesFocus(true);
  remark_limit_ = kRemarkLimit;
  QPushButton* save = button(kSaveId, "SAVE", 10, 326, 80);
  setTabOrder(pictures_[1], remark_);
  setTabOrder(remark_, save);

  connect(remark_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = remark_->toPlainText();
    if (text.size() <= remark_limit_) return;
    const int position = std::min(remark_->textCursor().position(), remark_limit_);
    remark_->setPlainText(text.left(remark_limit_));
    QTextCursor cursor = remark_->textCursor();
    cursor.setPosition(position);
    remark_->setTextCursor(cursor);
  });
  connect(save, &QPushButton::clicked, this, &CDatenView::OnSave);
  connect(open, &QPushButton::clicked, this, [this] { OnOpenPicture(0); });
  connect(open2, &QPushButton::clicked, this, [this] { OnOpenPicture(1); });
  for (QWidget* watched : {static_cast<QWidget*>(call_sign_), static_cast<QWidget*>(pictures_[0]),
                           static_cast<QWidget*>(pictures_[1])}) {
    watched->installEventFilter(this);
  }

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);  // scroll bars only below the form's size
  scroll->setWidget(page);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

void CDatenView::OpenOrActivate(korva::ui::DocTemplate& stationTemplate, int& windowWidth) {
  if (!g_window_open) {
    const int width = windowWidth;
    windowWidth = kWindowWidth;
    korva::ui::Document* document = stationTemplate.OpenDocumentFile(std::string());
    windowWidth = width;
    if (document != nullptr) g_window_open = true;
    return;
  }
  if (g_frame != nullptr) g_frame->ActivateFrame();
}

bool CDatenView::WindowOpen() { return g_window_open; }

CDatenView* CDatenView::OpenOn(korva::ui::DocTemplate& stationTemplate, int& windowWidth, const std::string& callSign) {
  OpenOrActivate(stationTemplate, windowWidth);
  auto* view = g_frame != nullptr ? dynamic_cast<CDatenView*>(g_frame->GetActiveView()) : nullptr;
  if (view == nullptr) return nullptr;
  SetField(view->call_sign_, callSign, kCallSignLimit);
  view->OnKillFocusCallSign();
  return view;
}

void CDatenView::OnInitialUpdate() {
  korva::ShowWaitCursor();
  const std::string title = form_.Title();  // makes and opens the recordset
  UpdateData(false);
  if (!title.empty()) GetDocument()->SetTitle(title);
  korva::ShowArrowCursor();
  g_frame = GetParentFrame();
}

void CDatenView::OnActivateView(bool, korva::ui::View*, korva::ui::View*) { korva::StationViewActivated(); }

void CDatenView::OnDestroyFrame() {
  disconnect(focus_connection_);
  g_window_open = false;
  g_frame = nullptr;
  korva::StationViewLeft();
}

// Focus coming into the form counts as its activation; focus leaving it
// for another place in the same window (not another document window, whose
// activation decides) lets reception restart again.
void CDatenView::FocusChanged(QWidget* old, QWidget* now) {
  const bool was = old != nullptr && isAncestorOf(old);
  const bool is = now != nullptr && isAncestorOf(now);
  if (was == is) return;
  if (is) {
    korva::StationViewActivated();
    return;
  }
  CChildFrame* frame = GetParentFrame();
  QMdiArea* area = frame != nullptr ? frame->mdiArea() : nullptr;
  if (area != nullptr && area->currentSubWindow() == frame) korva::StationViewLeft();
}

bool CDatenView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // The focus going to another window (a message box) or a menu does not
    // leave the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == call_sign_) OnKillFocusCallSign();
      if (watched == pictures_[0]) OnKillFocusPicture(0);
      if (watched == pictures_[1]) OnKillFocusPicture(1);
    }
  }
  return View::eventFilter(watched, event);
}

void CDatenView::UpdateData(bool saveAndValidate) {
  korva::StationFields& f = form_.fields;
  if (saveAndValidate) {
    f.callSign = call_sign_->text().toStdString();
    f.name = name_->text().toStdString();
    f.remark = remark_->toPlainText().toStdString();
    f.date = date_->text().toStdString();
    f.dok = dok_->text().toStdString();
    f.qth = qth_->text().toStdString();
    f.picture1 = pictures_[0]->text().toStdString();
    f.picture2 = pictures_[1]->text().toStdString();
    return;
  }
  SetField(call_sign_, f.callSign, kCallSignLimit);
  SetField(name_, f.name, kNameLimit);
  const QString remark = QString::fromStdString(f.remark);
  remark_limit_ = std::max(kRemarkLimit, static_cast<int>(remark.size()));
  if (remark_->toPlainText() != remark) remark_->setPlainText(remark);
  SetField(date_, f.date, kDateLimit);
  SetField(dok_, f.dok, kDokLimit);
  SetField(qth_, f.qth, kQthLimit);
  SetField(pictures_[0], f.picture1, kPictureLimit);
  SetField(pictures_[1], f.picture2, kPictureLimit);
}

void CDatenView::OnKillFocusCallSign() {
  UpdateData(true);
  form_.Lookup();
  ShowPreview(0);
  ShowPreview(1);
  UpdateData(false);
}

void CDatenView::OnKillFocusPicture(int index) {
  UpdateData(true);
  form_.Preview(index);
  ShowPreview(index);
}

void CDatenView::OnSave() {
  UpdateData(true);
  form_.Save();
  UpdateData(false);
}

void CDatenView::OnOpenPicture(int index) {
  UpdateData(true);
  const std::string path = form_.ReadablePicture(index);
  if (!path.empty() && korva::ui::TheDocManager() != nullptr) korva::ui::TheDocManager()->OpenDocumentFile(path);
}

void CDatenView::ShowPreview(int index) {
  previews_[index] = ImageOf(form_.PreviewPicture(index));
  page_->update(kPreviewLeft, index == 0 ? kPreview1Top : kPreview2Top, kPreviewWidth, kPreviewHeight);
}

// Each preview stretched into its 200 x 150 box, pixel for pixel without
// smoothing; an empty box in the buttons' shadow colour.
void CDatenView::PaintPreviews(QPainter& painter) const {
  for (int index = 0; index < 2; ++index) {
    const QRect box(kPreviewLeft, index == 0 ? kPreview1Top : kPreview2Top, kPreviewWidth, kPreviewHeight);
    if (previews_[index].isNull()) {
      painter.fillRect(box, palette().color(QPalette::Dark));
    } else {
      painter.drawImage(box, previews_[index]);
    }
  }
}
