// What the program's windows rely on from the document types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/document_templates.h"

namespace korva::test {
namespace {

TEST(DocumentTemplates, FileNewFiltersAndFileTypesFollowFromTheStrings) {
  std::vector<int> order, fileNew;
  std::vector<std::string> filters;
  for (const auto& t : kDocumentTemplates) {
    order.push_back(t.resourceId);
    if (!DocumentString(t, DocumentStringField::FileNewName).empty()) fileNew.push_back(t.resourceId);
    const auto filter = DocumentString(t, DocumentStringField::FilterName);
    if (!filter.empty()) filters.emplace_back(filter);
    EXPECT_EQ(DocumentString(t, DocumentStringField::WindowTitle), "");
  }
  EXPECT_EQ(order, (std::vector<int>{131, 129, 136, 132, 133, 134, 135}));
  EXPECT_EQ(fileNew, std::vector<int>{kPictureTemplateId});
  EXPECT_EQ(filters, (std::vector<std::string>{"Dateityp Bitmap(*.bmp)", "Dateityp TIF(*.tif)", "Dateityp JPG(*.jpg)",
                                                "Dateityp PCD(*.pcd)", "Dateityp PCX(*.pcx)"}));
  EXPECT_EQ(DocumentString(kDocumentTemplates[6], DocumentStringField::RegistryFileTypeName), "KORVA3 Document");

  // A BMP matches the picture and the receive type; the first, a picture view, wins.
  struct Open { const char* path; int id; };
  for (const auto& [path, id] : {Open{"/bilder/a.bmp", 131}, Open{"/bilder/A.TIF", 132}, Open{"/b/x.jpg", 133},
                                 Open{"/b/x.Pcd", 134}, Open{"/b/x.pcx", 135}}) {
    const DocumentTemplate* t = TemplateForFile(path);
    ASSERT_NE(t, nullptr) << path;
    EXPECT_EQ(t->resourceId, id) << path;
    EXPECT_EQ(t->view, TemplateView::Picture);
  }
  EXPECT_EQ(TemplateForFile("/b/x.png"), nullptr);
  EXPECT_EQ(TemplateForFile("/b/x."), nullptr);
  EXPECT_EQ(kDocumentTemplates[1].view, TemplateView::Receive);
  EXPECT_EQ(kDocumentTemplates[2].document, TemplateDocument::StationDatabase);
}

}  // namespace
}  // namespace korva::test
