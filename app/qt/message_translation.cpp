#include "app/qt/message_translation.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <vector>

#include "app/qt/library_texts.h"

namespace korva::ui {

namespace {

constexpr const char* kContext = "Message";

struct Pattern {
  const char* source;
  QRegularExpression expression;
};

// The catalogue's texts with %1 ... %9, as expressions that capture the parts.
const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = [] {
    std::vector<Pattern> list;
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    for (const char* source : LibraryMessages()) {
      const QString text = QString::fromUtf8(source);
      if (!text.contains(marker)) continue;
      QString expression = QStringLiteral("^");
      qsizetype at = 0;
      for (auto match = marker.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        expression += QRegularExpression::escape(text.mid(at, found.capturedStart() - at)) + QStringLiteral("(.*)");
        at = found.capturedEnd();
      }
      expression += QRegularExpression::escape(text.mid(at)) + QStringLiteral("$");
      list.push_back({source, QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption)});
    }
    return list;
  }();
  return patterns;
}

// A translation of the whole of `text`, or a null string.
QString Known(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const QString whole = QCoreApplication::translate(kContext, utf8.constData());
  if (whole != text) return whole;
  for (const Pattern& pattern : Patterns()) {
    const auto match = pattern.expression.match(text);
    if (!match.hasMatch()) continue;
    QString translated = QCoreApplication::translate(kContext, pattern.source);
    if (translated == QString::fromUtf8(pattern.source)) return {};
    for (int part = 1; part <= match.lastCapturedIndex(); ++part) translated = translated.arg(match.captured(part));
    return translated;
  }
  return {};
}

}  // namespace

QString TranslatedMessage(const std::string& text) {
  const QString original = QString::fromStdString(text);
  if (const QString whole = Known(original); !whole.isNull()) return whole;
  QStringList lines = original.split(QLatin1Char('\n'));
  if (lines.size() < 2) return original;
  for (QString& line : lines) {
    if (const QString known = Known(line); !known.isNull()) line = known;
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace korva::ui
