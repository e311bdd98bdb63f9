// What the library shows to the outside: its exports, soname and version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "korva/tif.h"
#include "tif_test_support.h"

namespace {

// Points at the versioned file name inside the build tree, so both checks below read the library
// this build produced.
const std::string kLibrary = std::string(KORVA_BINARY_DIR) + "/lib/libkorva_tif.so.2";

TEST(Library, ExportsExactlyItsNamedEntries) {
  // nm -D --defined-only lists only the symbols the library defines in its dynamic table; each
  // line splits into address, type letter and name, and keeping type T keeps the exported
  // functions while data symbols drop out.
  std::istringstream lines(tif_test::CommandOutput("nm -D --defined-only " + kLibrary));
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
  // The soname must carry the same major number as the file name.
  EXPECT_THAT(tif_test::CommandOutput("readelf -d " + kLibrary), testing::HasSubstr("Library soname: [libkorva_tif.so.2]"));
}

TEST(Library, VersionIsTwoPointZero) {
  EXPECT_EQ(ConvertTIFGetVersion(), 0x0200);
  EXPECT_EQ(WEP(0), 1);
}

}  // namespace
