// Documents of the small document/view layer: a document holds the data of
// one or more views, knows its template, title and file, and takes part in
// command routing after its active view.
#pragma once

#include <string>
#include <vector>

#include "app/framework/command_target.h"

class CChildFrame;

namespace korva::ui {

class DocTemplate;
class View;

class Document : public CommandTarget {
 public:
  Document();
  ~Document() override;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  DocTemplate* GetDocTemplate() const { return template_; }
  const std::string& GetTitle() const { return title_; }
  // Sets the title and shows it in every frame of the document.
  virtual void SetTitle(const std::string& title);
  const std::string& GetPathName() const { return path_; }
  // The file the document now stands for; the title becomes its name and it
  // goes to the top of the recent-file list.
  void SetPathName(const std::string& path, bool addToRecent = true);

  const std::vector<View*>& Views() const { return views_; }
  // Every view but `sender` shows the document anew.
  void UpdateAllViews(View* sender);

  // Framework entries; a failed open or save has told the operator why.
  virtual bool OnNewDocument() { return true; }
  virtual bool OnOpenDocument(const std::string& path);
  virtual bool OnSaveDocument(const std::string& path);
  // Whether `frame`, a window of this document, may close now.
  virtual bool CanCloseFrame(CChildFrame* frame);

  // File Close: closes every window of the document if the first may close.
  void OnFileClose();
  // File Save (an untitled document asks for a name) and Save As.
  bool DoFileSave();
  bool DoSave(std::string path, bool replace);

 private:
  friend class DocTemplate;
  friend class View;
  void AddView(View* view);
  void RemoveView(View* view);  // the last view going deletes the document
  void UpdateFrameTitles();

  DocTemplate* template_ = nullptr;
  std::string title_;
  std::string path_;
  std::vector<View*> views_;
};

}  // namespace korva::ui
