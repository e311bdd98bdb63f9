// What the library shows to the outside: its exports, soname and version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "korva/tif.h"

namespace {

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

const std::string kLibrary = std::string(KORVA_BINARY_DIR) + "/lib/libkorva_tif.so.2";

TEST(Library, ExportsExactlyItsNamedEntries) {
  std::istringstream lines(Output("nm -D --defined-only " + kLibrary));
  std::vector<std::string> functions;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, type, name;
    fields >> address >> type >> name;
    if (type == "T") functions.push_back(name);
  }
  EXPECT_THAT(functions, testing::UnorderedElementsAre("WEP", "ConvertTIFtoDIB", "ConvertDIBtoTIF", "ConvertDIBtoTIFEx",
                                                       "ConvertIsTIFFile", "ConvertTIFGetVersion",
                                                       "ConvertTIFShowDialog", "DlgTIF", "DlgConversion"));
  EXPECT_THAT(Output("readelf -d " + kLibrary), testing::HasSubstr("Library soname: [libkorva_tif.so.2]"));
}

TEST(Library, VersionIsTwoPointZero) {
  EXPECT_EQ(ConvertTIFGetVersion(), 0x0200);
  EXPECT_EQ(WEP(0), 1);
}

}  // namespace
