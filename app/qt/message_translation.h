// Message-box texts in the program's language. Every box of the libraries
// and of the program's core passes the handler korva32 installs, with its
// text as it was written, in German; the handler shows it translated
// (context "Message"): as a whole when the translation knows it, else line
// by line (a text put together from several, such as a message with a
// folder and the system's reason below it), and a line that carries a file
// name or a number (written with %1 in library_texts.cpp) by its pattern.
// What is not known is shown as it came.
#pragma once

#include <QString>
#include <string>

namespace korva::ui {

QString TranslatedMessage(const std::string& text);

}  // namespace korva::ui
