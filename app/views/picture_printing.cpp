#include "app/views/picture_printing.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/framework/modal.h"
#include "app/framework/view.h"

namespace korva::ui {

namespace {

void PrintOn(QPrinter& printer, View& view) {
  QPainter painter(&printer);
  if (painter.isActive()) view.OnPrint(painter, painter.viewport());
}

}  // namespace

QPrinter& ProgramPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

void PrinterSetup() {
  QPageSetupDialog dialog(&ProgramPrinter());
  RunModal(dialog);
}

void PrintView(View& view) {
  QPrintDialog dialog(&ProgramPrinter(), view.window());
  if (RunModal(dialog) == QDialog::Accepted) PrintOn(ProgramPrinter(), view);
}

void PreviewView(View& view) {
  QPrintPreviewDialog preview(&ProgramPrinter(), view.window());
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&view](QPrinter* printer) { PrintOn(*printer, view); });
  RunModal(preview);
}

}  // namespace korva::ui
