#include "app/framework/doc_manager.h"

#include <QCoreApplication>
#include <QFileDialog>

#include <filesystem>

#include "app/framework/document.h"
#include "app/framework/modal.h"
#include "app/framework/view.h"
#include "app/shell/child_frame.h"
#include "picture/document_templates.h"
#include "picture/import.h"

namespace korva::ui {

namespace {

DocManager* g_manager = nullptr;

using korva::DocumentStringField;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The name as the operator sees it, then the patterns in both cases, since
// names on Linux are case-sensitive and pictures come as .bmp and .BMP.
std::string Filter(const std::string& name, const std::string& extension) {
  return name + " (*" + Lower(extension) + " *" + Upper(extension) + ")";
}

const char* const kAllFiles = QT_TRANSLATE_NOOP("DocManager", "Alle Dateien (*.*) (*)");
// The open dialog's choice of every picture the program reads, before the
// document types' own.
const char* const kAllPictures = QT_TRANSLATE_NOOP("DocManager", "Alle Bilder");

// The document types' filter names (picture/document_templates.h), for the
// program's translation; the file dialog shows them in its language.
[[maybe_unused]] constexpr const char* kFilterNames[] = {
    QT_TRANSLATE_NOOP("DocManager", "Dateityp Bitmap(*.bmp)"), QT_TRANSLATE_NOOP("DocManager", "Dateityp TIF(*.tif)"),
    QT_TRANSLATE_NOOP("DocManager", "Dateityp JPG(*.jpg)"),    QT_TRANSLATE_NOOP("DocManager", "Dateityp PCD(*.pcd)"),
    QT_TRANSLATE_NOOP("DocManager", "Dateityp PCX(*.pcx)"),
};

std::string Translated(const std::string& text) {
  return QCoreApplication::translate("DocManager", text.c_str()).toStdString();
}

}  // namespace

DocManager* TheDocManager() { return g_manager; }

DocManager::DocManager() { g_manager = this; }

DocManager::~DocManager() {
  if (g_manager == this) g_manager = nullptr;
}

DocTemplate* DocManager::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate) {
  templates_.push_back(std::move(docTemplate));
  return templates_.back().get();
}

DocTemplate* DocManager::TemplateById(int resourceId) const {
  for (const auto& t : templates_) {
    if (t->ResourceId() == resourceId) return t.get();
  }
  return nullptr;
}

Document* DocManager::OnFileNew() {
  for (const auto& t : templates_) {
    if (!t->DocString(DocumentStringField::FileNewName).empty()) return t->OpenDocumentFile(std::string());
  }
  return nullptr;
}

void DocManager::OnFileOpen(QWidget* parent) {
  const std::string path = AskFileName(parent, true, std::string());
  if (!path.empty()) OpenDocumentFile(path);
}

Document* DocManager::OpenDocumentFile(const std::string& path) {
  std::error_code ec;
  const std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
  for (Document* document : AllDocuments()) {
    if (!document->GetPathName().empty() && document->GetPathName() == full && !document->Views().empty()) {
      if (CChildFrame* frame = document->Views().front()->GetParentFrame()) frame->ActivateFrame();
      return document;
    }
  }
  // The first template that takes the extension; a file that none takes is
  // tried as a picture of the first.
  DocTemplate* chosen = nullptr;
  for (const auto& t : templates_) {
    if (t->MatchesFile(full)) {
      chosen = t.get();
      break;
    }
  }
  if (chosen == nullptr && !templates_.empty()) chosen = templates_.front().get();
  return chosen ? chosen->OpenDocumentFile(full) : nullptr;
}

std::vector<std::string> DocManager::FileDialogFilters(bool open) const {
  std::vector<std::string> filters;
  if (open) {
    std::string patterns;
    for (const std::string& extension : korva::ReadableExtensions()) {
      patterns += (patterns.empty() ? "*." : " *.") + extension + " *." + Upper(extension);
    }
    filters.push_back(Translated(kAllPictures) + " (" + patterns + ")");
  }
  for (const auto& t : templates_) {
    const std::string name = t->DocString(DocumentStringField::FilterName);
    const std::string extension = t->DocString(DocumentStringField::FilterExtension);
    if (!name.empty() && extension.size() > 1) filters.push_back(Filter(Translated(name), extension));
  }
  filters.push_back(Translated(kAllFiles));
  return filters;
}

std::string DocManager::AskFileName(QWidget* parent, bool open, const std::string& initial) const {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList filters;
  for (const std::string& f : FileDialogFilters(open)) filters << QString::fromStdString(f);
  dialog.setNameFilters(filters);
  dialog.setWindowTitle(open ? QCoreApplication::translate("DocManager", "Öffnen")
                             : QCoreApplication::translate("DocManager", "Speichern unter"));
  if (open) {
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
  } else {
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.selectFile(QString::fromStdString(initial));
  }
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  return dialog.selectedFiles().front().toStdString();
}

std::vector<Document*> DocManager::AllDocuments() const {
  std::vector<Document*> all;
  for (const auto& t : templates_) all.insert(all.end(), t->Documents().begin(), t->Documents().end());
  return all;
}

void DocManager::CloseAllDocuments() {
  for (Document* document : AllDocuments()) {
    std::vector<CChildFrame*> frames;
    for (View* view : document->Views()) {
      if (CChildFrame* frame = view->GetParentFrame()) frames.push_back(frame);
    }
    for (CChildFrame* frame : frames) delete frame;
  }
}

}  // namespace korva::ui
