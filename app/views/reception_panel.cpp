#include "app/views/reception_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/views/level_bar.h"
#include "app/views/frequency_view.h"

namespace korva::ui {

namespace {

QString Whole(double value) { return QString::number(static_cast<long long>(std::lround(value))); }

QString Signed(double value) {
  const long long n = std::lround(value);
  return n > 0 ? QStringLiteral("+%1").arg(n) : QString::number(n);
}

}  // namespace

ReceptionPanel::ReceptionPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("reception"));
  content_ = new QWidget(this);
  spectrum_ = new FrequencyView(content_);
  level_ = new LevelBar(content_);
  level_figure_ = new QLabel(content_);
  level_figure_->setMinimumWidth(level_figure_->fontMetrics().horizontalAdvance(QStringLiteral("-100 dB")));
  figures_ = new QLabel(content_);
  figures_->setObjectName(QStringLiteral("figures"));
  picture_ = new QLabel(content_);
  picture_->setObjectName(QStringLiteral("picture"));
  start_ = new QPushButton(tr("Jetzt starten"), content_);
  start_->setToolTip(tr("Empfängt ein Bild in der eingestellten Betriebsart sofort, ohne auf seinen VIS-Code zu "
                        "warten; die nächsten Synchronimpulse legen seine Zeilen fest."));
  reason_ = new QLabel(this);
  reason_->setObjectName(QStringLiteral("reason"));
  reason_->setWordWrap(true);
  reason_->hide();

  auto* level_row = new QHBoxLayout;
  level_row->addWidget(new QLabel(tr("Pegel"), content_));
  level_row->addWidget(level_, 1);
  level_row->addWidget(level_figure_);
  auto* picture_row = new QHBoxLayout;
  picture_row->addWidget(picture_, 1);
  picture_row->addWidget(start_);
  auto* inner = new QVBoxLayout(content_);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->addWidget(spectrum_, 1);
  inner->addLayout(level_row);
  inner->addWidget(figures_);
  inner->addLayout(picture_row);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(reason_);
  outer->addWidget(content_, 1);

  connect(start_, &QPushButton::clicked, this, &ReceptionPanel::StartRequested);
  ClearFigures();
}

void ReceptionPanel::ShowTuning(const status::Tuning& t) {
  spectrum_->AddSpectrum(t.spectrum_db, t.bin_hz);
  level_->SetLevel(t.level_db, t.peak_db, t.clipped);
  level_figure_->setText(tr("%1 dB").arg(Whole(t.level_db)));
  const QString snr = t.snr_db ? tr("%1 dB").arg(Whole(*t.snr_db)) : tr("kein Signal");
  figures_->setText(tr("Rauschabstand: %1    Ablage: %2 Hz    Sync: %3 %")
                        .arg(snr, Signed(t.offset_hz), Whole(100 * t.sync)));
  picture_->setText(t.mode.empty() ? tr("Kein Bild")
                                   : tr("Bild in %1, Zeile %2 von %3")
                                         .arg(QString::fromStdString(t.mode))
                                         .arg(t.line)
                                         .arg(t.lines));
}

void ReceptionPanel::ShowReceiving(bool receiving) {
  if (receiving == receiving_) return;
  receiving_ = receiving;
  if (!receiving) ClearFigures();
  UpdateStartButton();
}

void ReceptionPanel::SetUnavailable(const QString& why) {
  reason_->setText(why);
  reason_->setVisible(!why.isEmpty());
  content_->setEnabled(why.isEmpty());
  if (!why.isEmpty()) ClearFigures();
  UpdateStartButton();
}

void ReceptionPanel::ClearFigures() {
  spectrum_->Clear();
  level_->Clear();
  level_figure_->clear();
  figures_->setText(tr("Rauschabstand: –    Ablage: –    Sync: –"));
  picture_->setText(receiving_ ? tr("Kein Bild") : tr("Kein Empfang"));
}

void ReceptionPanel::UpdateStartButton() { start_->setEnabled(receiving_ && reason_->text().isEmpty()); }

}  // namespace korva::ui
