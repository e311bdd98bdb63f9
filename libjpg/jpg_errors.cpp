#include "libjpg/jpg_errors.h"

namespace korva_jpg {

namespace {

[[noreturn]] void Abandon(j_common_ptr cinfo) {
  ErrorManager* errors = ErrorsOf(cinfo);
  cinfo->err->format_message(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void Note(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  ErrorManager* errors = ErrorsOf(cinfo);
  if (errors->warnings++ == 0) cinfo->err->format_message(cinfo, errors->firstWarning);
}

}  // namespace

ErrorManager* ErrorsOf(j_common_ptr cinfo) { return reinterpret_cast<ErrorManager*>(cinfo->err); }

void UseErrorManager(j_common_ptr cinfo, ErrorManager& errors) {
  cinfo->err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = Abandon;
  errors.pub.emit_message = Note;
}

}  // namespace korva_jpg
