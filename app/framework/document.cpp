#include "app/framework/document.h"

#include <filesystem>

#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/framework/doc_manager.h"
#include "app/framework/doc_template.h"
#include "app/framework/view.h"

namespace korva::ui {

Document::Document() {
  On(cmd::kFileClose, [this] { OnFileClose(); });
  On(cmd::kFileSave, [this] { DoFileSave(); });
  On(cmd::kFileSaveAs, [this] { DoSave(std::string(), true); });
}

Document::~Document() {
  if (template_ != nullptr) template_->RemoveDocument(this);
}

void Document::SetTitle(const std::string& title) {
  title_ = title;
  UpdateFrameTitles();
}

void Document::SetPathName(const std::string& path, bool addToRecent) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  path_ = ec ? path : absolute.lexically_normal().string();
  SetTitle(std::filesystem::path(path_).filename().string());
  if (addToRecent && TheDocManager() != nullptr) TheDocManager()->Recent().Add(path_);
}

void Document::UpdateAllViews(View* sender) {
  for (View* view : views_) {
    if (view != sender) view->OnUpdate(sender);
  }
}

bool Document::OnOpenDocument(const std::string&) { return false; }
bool Document::OnSaveDocument(const std::string&) { return false; }
bool Document::CanCloseFrame(CChildFrame*) { return true; }

void Document::OnFileClose() {
  if (views_.empty() || !CanCloseFrame(views_.front()->GetParentFrame())) return;
  std::vector<CChildFrame*> frames;
  for (View* view : views_) {
    if (CChildFrame* frame = view->GetParentFrame()) frames.push_back(frame);
  }
  // The last frame going takes the document with it.
  for (CChildFrame* frame : frames) delete frame;
}

bool Document::DoFileSave() { return DoSave(path_, true); }

bool Document::DoSave(std::string path, bool replace) {
  if (path.empty()) {
    if (TheDocManager() == nullptr) return false;
    QWidget* parent = views_.empty() ? nullptr : views_.front()->window();
    path = TheDocManager()->AskFileName(parent, false, title_);
    if (path.empty()) return false;
  }
  if (!OnSaveDocument(path)) return false;
  if (replace) SetPathName(path);
  return true;
}

void Document::AddView(View* view) {
  views_.push_back(view);
  view->document_ = this;
  UpdateFrameTitles();
}

void Document::RemoveView(View* view) {
  std::erase(views_, view);
  view->document_ = nullptr;
  if (views_.empty()) {
    delete this;
    return;
  }
  UpdateFrameTitles();
}

void Document::UpdateFrameTitles() {
  const bool numbered = views_.size() > 1;
  for (std::size_t i = 0; i < views_.size(); ++i) {
    if (CChildFrame* frame = views_[i]->GetParentFrame()) {
      frame->ShowTitle(numbered ? title_ + ":" + std::to_string(i + 1) : title_);
    }
  }
}

}  // namespace korva::ui
