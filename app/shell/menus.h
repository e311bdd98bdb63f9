// The menus, accelerators and toolbars of the main frame, as tables.
#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

namespace korva::ui {

// The texts are German, the program's own; the menus show them in the
// program's language (context "Menu").
struct Popup;

struct MenuEntry {
  const char* text;  // null for a separator
  int id;
  const Popup* submenu = nullptr;  // an entry that opens a menu of its own (id 0)
};

struct Popup {
  const char* title;
  std::vector<MenuEntry> entries;
};

// While a document window is open (every document type has this menu).
const std::vector<Popup>& DocumentMenu();
// While no document window is open.
const std::vector<Popup>& NoDocumentMenu();

struct Accelerator {
  const char* key;  // a QKeySequence in portable text
  int id;
};
const std::vector<Accelerator>& Accelerators();

// Toolbar buttons in order; 0 is a separator.
const std::vector<int>& MainToolbar();
const std::vector<int>& TransferToolbar();
const std::vector<int>& TextToolbar();

// The help popup's title and the tip entry put into it at run time.
inline constexpr const char* kHelpTitle = QT_TRANSLATE_NOOP("Menu", "&Hilfe");
inline constexpr const char* kTipEntry = "Ti&p of the Day...";
inline constexpr const char* kRecentFilePlaceholder = QT_TRANSLATE_NOOP("Menu", "Letzte Datei");

}  // namespace korva::ui
