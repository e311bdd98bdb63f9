#include "app/views/korva32_doc.h"

#include <fstream>

#include "converter/process_values.h"
#include "picture/import.h"
#include "picture/program_message.h"
#include "picture/save.h"
#include "platform/translation.h"

bool CKORVA32Doc::OnOpenDocument(const std::string& path) {
  if (!std::ifstream(path, std::ios::binary)) {
    korva::ShowProgramMessage(KORVA_TR_NOOP("Message", "Das Dokument konnte nicht geöffnet werden."));
    return false;
  }
  korva::ImportPictureFile(picture_, path);
  return true;
}

bool CKORVA32Doc::OnSaveDocument(const std::string& path) { return korva::SavePicture(picture_, path) == TRUE; }

bool CKORVA32Doc::CanCloseFrame(CChildFrame*) {
  return picture_.CanClose(korva::SendRunning == 1, korva::ReceiveRunning == 1) == TRUE;
}
