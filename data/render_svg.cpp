// Renders an SVG drawing into PNG files of given sizes: the program's
// artwork is drawn as SVG and made into pictures at build time.
//   korva_render_svg DRAWING.svg OUT.png WIDTHxHEIGHT [OUT.png WIDTHxHEIGHT]...
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: %s DRAWING.svg OUT.png WIDTHxHEIGHT [OUT.png WIDTHxHEIGHT]...\n", argv[0]);
    return 2;
  }
  // Text in the drawings needs the font database, but no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
  if (!drawing.isValid()) {
    std::fprintf(stderr, "%s: not a drawing\n", argv[1]);
    return 1;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    const QStringList size = QString::fromLatin1(argv[i + 1]).split(QLatin1Char('x'));
    const int width = size.value(0).toInt(), height = size.value(1).toInt();
    if (size.size() != 2 || width <= 0 || height <= 0) {
      std::fprintf(stderr, "%s: not a size\n", argv[i + 1]);
      return 2;
    }
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter);
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(argv[i]), "PNG")) {
      std::fprintf(stderr, "%s: cannot write\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
