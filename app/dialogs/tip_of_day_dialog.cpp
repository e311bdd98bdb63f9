#include "app/dialogs/tip_of_day_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "app/core/data_files.h"
#include "app/framework/modal.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kHeading = QT_TRANSLATE_NOOP("CTipOfDayDlg", "Wußten Sie schon ...");

QString Heading() { return QCoreApplication::translate("CTipOfDayDlg", kHeading); }

// Control 1000: the bulb with the heading beside it, on white.
class TipHeading : public QWidget {
 public:
  explicit TipHeading(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("1000"));
    const std::string path = korva::FindDataFile("bulb.png");
    if (!path.empty()) bulb_.load(QString::fromStdString(path));
    font_ = font();
    font_.setBold(true);
    font_.setPointSizeF(font_.pointSizeF() * 1.5);
    setMinimumHeight(bulb_.isNull() ? QFontMetrics(font_).height() : bulb_.height());
  }
  QSize sizeHint() const override {
    return {bulb_.width() + QFontMetrics(font_).horizontalAdvance(Heading()) + 16, minimumHeight()};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawPixmap(0, 0, bulb_);
    const int height = bulb_.isNull() ? this->height() : bulb_.height();
    painter.setFont(font_);
    painter.setPen(Qt::black);
    painter.drawText(QRect(bulb_.width() + 8, 0, width() - bulb_.width() - 8, height),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Heading());
  }

 private:
  QPixmap bulb_;
  QFont font_;
};

// Tips files are UTF-8; one written in Latin-1 is read as such.
QString DecodeTip(const std::string& tip) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(QByteArrayView(tip.data(), static_cast<qsizetype>(tip.size())));
  if (utf8.hasError()) text = QString::fromLatin1(tip.data(), static_cast<qsizetype>(tip.size()));
  while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

}  // namespace

CTipOfDayDlg::CTipOfDayDlg(QWidget* parent, const std::vector<std::string>& candidates)
    : QDialog(parent), reader_(candidates) {
  setObjectName(QStringLiteral("104"));
  setWindowTitle(QStringLiteral("Tip of the Day"));
  auto* area = new QFrame(this);
  area->setFrameStyle(QFrame::Box | QFrame::Plain);
  area->setAutoFillBackground(true);
  QPalette white = area->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  area->setPalette(white);
  tip_ = new QLabel(area);
  tip_->setObjectName(QStringLiteral("1004"));
  tip_->setWordWrap(true);
  tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  tip_->setTextFormat(Qt::PlainText);
  tip_->setMinimumSize(300, 120);
  auto* inside = new QVBoxLayout(area);
  inside->addWidget(new TipHeading(area));
  inside->addWidget(tip_, 1);

  show_at_startup_ = new QCheckBox(QStringLiteral("&Show Tips on StartUp"), this);
  show_at_startup_->setObjectName(QStringLiteral("1001"));
  show_at_startup_->setChecked(reader_.ShowAtStartUp());
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::AcceptRole);
  close->setObjectName(QStringLiteral("1"));
  close->setDefault(true);
  next_ = buttons->addButton(QStringLiteral("&Next Tip"), QDialogButtonBox::ActionRole);
  next_->setObjectName(QStringLiteral("1002"));
  next_->setAutoDefault(false);
  next_->setEnabled(reader_.IsOpen());
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(next_, &QPushButton::clicked, this, &CTipOfDayDlg::OnNextTip);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(show_at_startup_);
  bottom->addStretch(1);
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(area, 1);
  layout->addLayout(bottom);
  ShowTip();
}

int CTipOfDayDlg::DoModal() { return korva::ui::RunModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL; }

void CTipOfDayDlg::accept() {
  reader_.StoreShowAtStartUp(show_at_startup_->isChecked());
  QDialog::accept();
}

void CTipOfDayDlg::OnNextTip() {
  reader_.NextTip();
  ShowTip();
}

void CTipOfDayDlg::ShowTip() {
  // The reader's own words when there is no tip to show.
  const std::string& tip = reader_.Tip();
  if (tip == korva::kTipsFileMissing || tip == korva::kTipsFileError) {
    tip_->setText(QCoreApplication::translate("Message", tip.c_str()));
  } else {
    tip_->setText(DecodeTip(tip));
  }
}

namespace korva::ui {

void ShowTipAtStartUp(QWidget* parent) {
  CTipOfDayDlg dialog(parent);
  if (dialog.ShowAtStartUp()) dialog.DoModal();
}

void RunTipOfTheDay(QWidget* parent) {
  CTipOfDayDlg dialog(parent);
  dialog.DoModal();
}

}  // namespace korva::ui
