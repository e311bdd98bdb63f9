// Views: the widget that shows a document inside a child frame. A view takes
// part in command routing first, before its document and its frame.
#pragma once

#include <QWidget>

#include "app/framework/command_target.h"

class CChildFrame;
class QPainter;

namespace korva::ui {

class Document;

class View : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  View();
  ~View() override;

  Document* GetDocument() const { return document_; }
  // The frame the view lives in; null until a frame takes it.
  CChildFrame* GetParentFrame() const { return frame_; }

  // Once, after the view has its document and frame and before it shows.
  virtual void OnInitialUpdate() {}
  // The document changed (UpdateAllViews).
  virtual void OnUpdate(View* sender);
  // The view's frame became active or stopped being active; both count.
  virtual void OnActivateView(bool activate, View* activated, View* deactivated);
  // The frame is going: the last moment at which it is still whole.
  virtual void OnDestroyFrame() {}
  // Printing: draws the document into `page` (device pixels of the printer).
  virtual void OnPrint(QPainter& painter, const QRect& page);

 private:
  friend class Document;
  friend class ::CChildFrame;
  Document* document_ = nullptr;
  CChildFrame* frame_ = nullptr;
};

}  // namespace korva::ui
