#include "app/framework/doc_template.h"

#include <QCoreApplication>
#include <algorithm>

#include "app/framework/document.h"
#include "app/framework/view.h"
#include "app/shell/child_frame.h"
#include "picture/file_names.h"

namespace korva::ui {

DocTemplate::DocTemplate(const korva::DocumentTemplate& definition, DocumentFactory newDocument,
                         ViewFactory newView, FrameHost& host)
    : definition_(definition), newDocument_(std::move(newDocument)), newView_(std::move(newView)), host_(host) {}

DocTemplate::~DocTemplate() {
  for (Document* document : documents_) document->template_ = nullptr;
}

std::string DocTemplate::DocString(korva::DocumentStringField field) const {
  return std::string(korva::DocumentString(definition_, field));
}

bool DocTemplate::MatchesFile(const std::string& path) const {
  const std::string extension = korva::UpperCased(DocString(korva::DocumentStringField::FilterExtension));
  const std::string upper = korva::UpperCased(path);
  return extension.size() > 1 && upper.size() > extension.size() &&
         upper.compare(upper.size() - extension.size(), extension.size(), extension) == 0;
}

Document* DocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
  Document* document = newDocument_();
  document->template_ = this;
  documents_.push_back(document);
  View* view = newView_();
  document->AddView(view);
  CChildFrame* frame = host_.CreateChildFrame(view);
  if (path.empty()) {
    SetDefaultTitle(document);
    if (!document->OnNewDocument()) {
      delete frame;  // takes the view, and the view the document
      return nullptr;
    }
    ++untitledCount_;
  } else {
    if (!document->OnOpenDocument(path)) {
      delete frame;
      return nullptr;
    }
    document->SetPathName(path);
  }
  if (makeVisible) host_.ShowChildFrame(frame);
  view->OnInitialUpdate();
  return document;
}

CChildFrame* DocTemplate::CreateNewFrame(Document* document) {
  View* view = newView_();
  document->AddView(view);
  CChildFrame* frame = host_.CreateChildFrame(view);
  document->UpdateFrameTitles();
  host_.ShowChildFrame(frame);
  view->OnInitialUpdate();
  return frame;
}

void DocTemplate::RemoveDocument(Document* document) { std::erase(documents_, document); }

void DocTemplate::SetDefaultTitle(Document* document) {
  const std::string name = DocString(korva::DocumentStringField::DocumentName);
  document->SetTitle(name.empty() ? QCoreApplication::translate("DocTemplate", "Unbenannt").toStdString()
                                  : name + std::to_string(untitledCount_ + 1));
}

}  // namespace korva::ui
