// Document templates: each binds a seven-field document string to a
// document class and a view class, keeps its open documents and numbers its
// untitled ones.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "picture/document_templates.h"

class CChildFrame;

namespace korva::ui {

class Document;
class View;

// Where the windows of new documents go: the main frame.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  // Puts `view` into a new child frame of its own; the frame is not shown yet.
  virtual CChildFrame* CreateChildFrame(View* view) = 0;
  // Shows a frame made by CreateChildFrame and makes it the active window.
  virtual void ShowChildFrame(CChildFrame* frame) = 0;
};

class DocTemplate {
 public:
  using DocumentFactory = std::function<Document*()>;
  using ViewFactory = std::function<View*()>;

  DocTemplate(const korva::DocumentTemplate& definition, DocumentFactory newDocument, ViewFactory newView,
              FrameHost& host);
  ~DocTemplate();
  DocTemplate(const DocTemplate&) = delete;
  DocTemplate& operator=(const DocTemplate&) = delete;

  int ResourceId() const { return definition_.resourceId; }
  std::string DocString(korva::DocumentStringField field) const;
  // The file name's extension is this template's filter extension (any case).
  bool MatchesFile(const std::string& path) const;

  // Opens `path` in a new document, or makes a new untitled one when the
  // path is empty. Null when the document could not be made or loaded.
  Document* OpenDocumentFile(const std::string& path, bool makeVisible = true);
  // A further window on `document` ("Neues Fenster").
  CChildFrame* CreateNewFrame(Document* document);

  const std::vector<Document*>& Documents() const { return documents_; }
  void RemoveDocument(Document* document);

 private:
  void SetDefaultTitle(Document* document);

  korva::DocumentTemplate definition_;
  DocumentFactory newDocument_;
  ViewFactory newView_;
  FrameHost& host_;
  std::vector<Document*> documents_;
  int untitledCount_ = 0;
};

}  // namespace korva::ui
