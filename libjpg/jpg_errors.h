// libjpeg reports fatal errors through an error manager that must not
// return; ours jumps back to the caller's setjmp, which then frees what it
// holds, so a damaged file never ends the process. Warnings (corrupt data
// that libjpeg decodes around) are counted and the first one kept.
#pragma once

#include <csetjmp>
#include <cstdio>

// After our headers: libjpeg defines TRUE and FALSE as macros.
#include "platform/types.h"
#include <jpeglib.h>

namespace korva_jpg {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  char firstWarning[JMSG_LENGTH_MAX];
  int warnings;
};

// Makes `errors` the error manager of `cinfo`.
void UseErrorManager(j_common_ptr cinfo, ErrorManager& errors);

ErrorManager* ErrorsOf(j_common_ptr cinfo);

}  // namespace korva_jpg
