// CDatenDoc: the document of the station database window. The stations
// live in the database, so the document holds nothing and offers nothing
// to save.
#pragma once

#include "app/framework/document.h"
#include "app/shell/command_ids.h"

class CDatenDoc : public korva::ui::Document {
 public:
  CDatenDoc() {
    for (int id : {korva::cmd::kFileSave, korva::cmd::kFileSaveAs}) {
      OnUpdateUI(id, [](korva::ui::CmdUI& cmd) { cmd.Enable(false); });
    }
  }
};
