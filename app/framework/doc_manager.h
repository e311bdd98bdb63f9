// The templates of the application in their order of registration, File New
// and File Open, and the recent-file list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/framework/doc_template.h"
#include "app/framework/recent_files.h"

class QWidget;

namespace korva::ui {

class DocManager {
 public:
  DocManager();
  ~DocManager();

  DocTemplate* AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
  const std::vector<std::unique_ptr<DocTemplate>>& Templates() const { return templates_; }
  DocTemplate* TemplateById(int resourceId) const;

  // File New: a new document of the template that has a File New name.
  Document* OnFileNew();
  // File Open: asks for a file, then opens it.
  void OnFileOpen(QWidget* parent);
  // Opens a file in the first template whose extension matches; a document
  // already open on the file is brought to the front instead. Null when no
  // template takes the file or loading failed.
  Document* OpenDocumentFile(const std::string& path);
  // The filters of the open and save dialogs, one per template with a
  // filter name, in template order, then all files, in the program's
  // language. The open dialog offers every picture the program reads first.
  std::vector<std::string> FileDialogFilters(bool open) const;
  // Asks for a file name; empty when cancelled.
  std::string AskFileName(QWidget* parent, bool open, const std::string& initial) const;

  std::vector<Document*> AllDocuments() const;
  void CloseAllDocuments();

  RecentFiles& Recent() { return recent_; }

 private:
  std::vector<std::unique_ptr<DocTemplate>> templates_;
  RecentFiles recent_;
};

// The application's manager, while one exists.
DocManager* TheDocManager();

}  // namespace korva::ui
