// The program's translation of the texts its plain C++ parts make (status
// texts, messages of the core): korva32 installs a translator that answers
// in the language the operator chose; with none installed (the tools, the
// tests) every text stays as it is written, in German.
//
// The program's lupdate run collects the texts from the calls below, so a
// text is written once, where it is used:
//   korva::Translated("Context", "Text")  translates at once;
//   KORVA_TR_NOOP("Context", "Text")       only marks a constant, which is
//                                          translated where it is shown.
#pragma once

#include <functional>
#include <string>

#define KORVA_TR_NOOP(context, text) text

namespace korva {

using Translator = std::function<std::string(const char* context, const char* text)>;

// Installs a translator (an empty one: none); returns the previous.
Translator SetTranslator(Translator translator);

// `text` in the program's language; safe from any thread.
std::string Translated(const char* context, const char* text);
// `text` with its "%1" replaced by `part` (a name, a number), as
// QString::arg does: Arg(Translated("Context", "... %1 ..."), name).
std::string Arg(std::string text, const std::string& part);

}  // namespace korva
