#include "app/framework/view.h"

#include "app/framework/document.h"

namespace korva::ui {

View::View() { setAttribute(Qt::WA_OpaquePaintEvent); }

View::~View() {
  if (document_ != nullptr) document_->RemoveView(this);
}

void View::OnUpdate(View*) { update(); }
void View::OnActivateView(bool, View*, View*) {}
void View::OnPrint(QPainter&, const QRect&) {}

}  // namespace korva::ui
