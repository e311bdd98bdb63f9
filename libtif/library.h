// What the library keeps for the length of the process.
#pragma once

#include "korva/tif.h"

namespace korva::tif {

inline constexpr WORD kVersion = 0x0200;

// The module handle, stored when the library is loaded.
HINSTANCE Instance();

// The options record that the options dialog edits.
TIFStruct& LibraryRecord();

// The record as ConvertDIBtoTIF and ConvertTIFShowDialog start it.
void ResetLibraryRecord(DWORD bit_count);

}  // namespace korva::tif
