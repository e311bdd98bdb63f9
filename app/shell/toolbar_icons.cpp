#include "app/shell/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <map>

#include "app/shell/command_ids.h"

namespace korva::ui {

namespace {

using namespace korva::cmd;

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kRed(192, 0, 0);
const QColor kGreen(0, 128, 0);

void Label(QPainter& p, const QString& text, const QColor& colour, int pixelSize = 10) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRect(0, 0, kButtonWidth, kButtonHeight), Qt::AlignCenter, text);
}

void Page(QPainter& p, int x, int y) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  QPolygon page;
  page << QPoint(x, y) << QPoint(x + 7, y) << QPoint(x + 10, y + 3) << QPoint(x + 10, y + 13) << QPoint(x, y + 13);
  p.drawPolygon(page);
  p.drawLine(x + 7, y, x + 7, y + 3);
  p.drawLine(x + 7, y + 3, x + 10, y + 3);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
  p.setPen(QPen(colour, 2));
  p.drawLine(from, to);
  const QLineF line(to, from);
  QLineF a = line, b = line;
  a.setLength(5);
  b.setLength(5);
  a.setAngle(line.angle() + 35);
  b.setAngle(line.angle() - 35);
  p.drawLine(a);
  p.drawLine(b);
}

void Window(QPainter& p, QRect r, const QColor& caption) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawRect(r);
  p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 1, 3), caption);
}

void Swatch(QPainter& p, QRgb colour) {
  p.setPen(kInk);
  p.setBrush(QColor(colour));
  p.drawRect(5, 2, 13, 11);
}

void Draw(QPainter& p, int id) {
  static const std::map<int, std::pair<const char*, QColor>> labels = {
      {kModeM1, {"M1", kNavy}},      {kModeM2, {"M2", kNavy}},         {kModeS1, {"S1", kGreen}},
      {kModeS2, {"S2", kGreen}},     {kModeDX, {"DX", kGreen}},        {kModeWraase120, {"120", kRed}},
      {kModeWraase180, {"180", kRed}}, {kMode8s, {"8s", kInk}},          {kMode16s, {"16s", kInk}},
      {kMode32s, {"32s", kInk}},     {kMode64s, {"64s", kInk}},        {kSend, {"TX", kRed}},
      {kReceive, {"RX", kGreen}},    {kText, {"T", kNavy}},            {kFont, {"F", kInk}},
      {kTextColour, {"C", kRed}},    {kTextAngle, {"W", kInk}},        {kAngleStep0, {"0", kInk}},
      {kAngleStepPlus5, {"+5", kInk}}, {kAngleStepMinus5, {"-5", kInk}}, {kAppAbout, {"?", kNavy}},
      {kLoadStretch, {"340", kInk}},
  };
  if (const auto it = labels.find(id); it != labels.end()) {
    Label(p, QString::fromLatin1(it->second.first), it->second.second, id == kLoadStretch ? 9 : 11);
    return;
  }
  static const std::map<int, QRgb> swatches = {
      {32819, qRgb(255, 0, 0)},   {32820, qRgb(0, 128, 0)},   {32821, qRgb(0, 0, 128)},
      {32822, qRgb(255, 255, 0)}, {32823, qRgb(255, 0, 255)}, {32824, qRgb(0, 255, 255)},
      {32825, qRgb(128, 128, 0)}, {32826, qRgb(0, 0, 0)},     {32827, qRgb(255, 255, 255)},
  };
  if (const auto it = swatches.find(id); it != swatches.end()) {
    Swatch(p, it->second);
    return;
  }
  switch (id) {
    case kFileNew:
      Page(p, 7, 1);
      return;
    case kFileOpen:
      p.setPen(kInk);
      p.setBrush(QColor(230, 200, 80));
      p.drawRect(4, 5, 15, 9);
      p.drawRect(4, 3, 6, 2);
      return;
    case kFileSave:
      p.setPen(kInk);
      p.setBrush(kNavy);
      p.drawRect(5, 1, 13, 13);
      p.fillRect(8, 2, 8, 5, kPaper);
      p.fillRect(9, 10, 6, 4, QColor(160, 160, 160));
      return;
    case kEditPaste:
      p.setPen(kInk);
      p.setBrush(QColor(170, 120, 60));
      p.drawRect(4, 2, 11, 12);
      p.fillRect(7, 1, 5, 3, QColor(120, 120, 120));
      Page(p, 11, 2);
      return;
    case kPictureInPicture:
      Window(p, QRect(3, 1, 18, 13), kNavy);
      p.fillRect(11, 8, 8, 5, QColor(0, 160, 0));
      return;
    case kEditCut: {
      p.setPen(QPen(kInk, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(4, 2, 15, 11);
      return;
    }
    case kEditCopy:
      Page(p, 4, 0);
      Page(p, 10, 2);
      return;
    case kLoadWhole:
      p.fillRect(3, 2, 18, 12, QColor(48, 48, 48));
      p.fillRect(6, 2, 12, 12, QColor(90, 160, 220));
      return;
    case kLoadCrop:
      p.fillRect(3, 2, 18, 12, QColor(90, 160, 220));
      p.setPen(QPen(kRed, 1, Qt::DashLine));
      p.drawLine(3, 4, 20, 4);
      p.drawLine(3, 11, 20, 11);
      return;
    case kStationDatabase:
      p.setPen(kInk);
      p.setBrush(QColor(200, 200, 120));
      p.drawRect(7, 3, 10, 10);
      p.drawEllipse(7, 1, 10, 4);
      p.drawEllipse(7, 11, 10, 4);
      return;
    case kContextHelp:
      Arrow(p, QPointF(10, 13), QPointF(4, 3), kInk);
      Label(p, QStringLiteral("   ?"), kNavy, 11);
      return;
    case kNewReceiveWindow:
      Window(p, QRect(2, 1, 17, 13), kGreen);
      Label(p, QStringLiteral("+"), kGreen, 12);
      return;
    case kStampCallSign:
      Label(p, QStringLiteral("CQ"), QColor(255, 255, 0), 11);
      p.translate(-1, -1);
      Label(p, QStringLiteral("CQ"), kRed, 11);
      return;
    case kQrm: {
      p.setPen(QPen(kRed, 2));
      QPainterPath zigzag(QPointF(2, 8));
      for (int x = 4; x <= 22; x += 3) zigzag.lineTo(x, (x / 3) % 2 ? 3 : 13);
      p.drawPath(zigzag);
      return;
    }
    case kShowReceiveWindow:
      Window(p, QRect(2, 3, 13, 11), QColor(128, 128, 128));
      Window(p, QRect(8, 1, 13, 11), kGreen);
      return;
    case kNextWindow:
      Window(p, QRect(2, 1, 11, 9), kNavy);
      Arrow(p, QPointF(9, 12), QPointF(21, 12), kNavy);
      return;
    case kViewToolbar:
      p.setPen(QPen(kInk, 2));
      p.drawLine(7, 3, 16, 12);
      p.drawLine(16, 3, 7, 12);
      return;
    case kShadow:
      Label(p, QStringLiteral("S"), QColor(150, 150, 150), 13);
      p.translate(-2, -1);
      Label(p, QStringLiteral("S"), kInk, 13);
      return;
    case kAngle0:
      Arrow(p, QPointF(3, 8), QPointF(21, 8), kInk);
      return;
    case kAnglePlus90:
      Arrow(p, QPointF(12, 15), QPointF(12, 1), kInk);
      return;
    case kAngleMinus90:
      Arrow(p, QPointF(12, 1), QPointF(12, 15), kInk);
      return;
    case kAngleMinus30:
      Arrow(p, QPointF(3, 3), QPointF(21, 13), kInk);
      return;
    case kAnglePlus30:
      Arrow(p, QPointF(3, 13), QPointF(21, 3), kInk);
      return;
    default:
      p.setPen(kInk);
      p.drawRect(4, 2, 15, 11);
  }
}

}  // namespace

QPixmap ToolbarImage(int id) {
  QPixmap pixmap(kButtonWidth, kButtonHeight);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  Draw(p, id);
  return pixmap;
}

QIcon ToolbarIcon(int id) { return QIcon(ToolbarImage(id)); }

}  // namespace korva::ui
