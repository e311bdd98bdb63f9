// Printing a view through Qt Print Support: the printer set-up, printing and
// the print preview of the framework's File menu.
#pragma once

class QPrinter;

namespace korva::ui {

class View;

// The printer the program prints on, as the printer set-up left it.
QPrinter& ProgramPrinter();
void PrinterSetup();
void PrintView(View& view);
void PreviewView(View& view);

}  // namespace korva::ui
