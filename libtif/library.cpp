#include "libtif/library.h"

#include <dlfcn.h>

namespace korva::tif {

namespace {

HINSTANCE g_instance = nullptr;
TIFStruct g_record{};

__attribute__((constructor)) void StoreInstance() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&StoreInstance), &info) != 0) g_instance = info.dli_fbase;
}

}  // namespace

HINSTANCE Instance() { return g_instance; }

TIFStruct& LibraryRecord() { return g_record; }

void ResetLibraryRecord(DWORD bit_count) {
  g_record = TIFStruct{};
  g_record.wVersion = kVersion;
  g_record.dwBitCount = bit_count;
  g_record.dwCompression = TIF_COMPRESSION_PACKBITS;
  g_record.dwStripSize = 10;
}

}  // namespace korva::tif

extern "C" int WEP(int) { return 1; }

extern "C" WORD ConvertTIFGetVersion(void) { return korva::tif::kVersion; }
