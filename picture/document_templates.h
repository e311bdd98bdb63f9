// The document types the program registers at start-up, in this order.
// Each binds a seven-field document string (fields separated by "\n") to a
// document and a view; the file-open dialog, File New and the choice of
// view for a file all follow from these strings.
#pragma once

#include <array>
#include <string_view>

namespace korva {

enum class TemplateDocument { Picture, StationDatabase };  // CKORVA32Doc, CDatenDoc
enum class TemplateView { Picture, Receive, StationDatabase };  // CKORVA32View, CReceiveView, CDatenView

// The fields of a document string, in order.
enum class DocumentStringField {
  WindowTitle,
  DocumentName,
  FileNewName,
  FilterName,
  FilterExtension,
  RegistryFileTypeId,
  RegistryFileTypeName,
};

struct DocumentTemplate {
  int resourceId;
  std::string_view documentString;
  TemplateDocument document;
  TemplateView view;
};

inline constexpr int kPictureTemplateId = 131;
inline constexpr int kReceiveTemplateId = 129;
inline constexpr int kStationDatabaseTemplateId = 136;

inline constexpr std::array<DocumentTemplate, 7> kDocumentTemplates{{
    {131, "\nKORVA_\nKORVA\n\n.BMP\nKORVA32.Document\nKORVA3 Document", TemplateDocument::Picture,
     TemplateView::Picture},
    {129, "\nReceive_\n\nDateityp Bitmap(*.bmp)\n.BMP\nReceive.Document\nReceive Document",
     TemplateDocument::Picture, TemplateView::Receive},
    {136, "\nDaten\n\n\n.\nReceive.Document\nReceive Document", TemplateDocument::StationDatabase,
     TemplateView::StationDatabase},
    {132, "\nTIF_\n\nDateityp TIF(*.tif)\n.TIF\nKORVA32.Document\nKORVA3 Document", TemplateDocument::Picture,
     TemplateView::Picture},
    {133, "\nJPG_\n\nDateityp JPG(*.jpg)\n.JPG\nKORVA32.Document\nKORVA3 Document", TemplateDocument::Picture,
     TemplateView::Picture},
    {134, "\nPCD_\n\nDateityp PCD(*.pcd)\n.PCD\nKORVA32.Document\nKORVA3 Document", TemplateDocument::Picture,
     TemplateView::Picture},
    {135, "\nPCX_\n\nDateityp PCX(*.pcx)\n.PCX\nKORVA32.Document\nKORVA3 Document", TemplateDocument::Picture,
     TemplateView::Picture},
}};

// One field of a template's document string; empty when the string has
// fewer fields.
std::string_view DocumentString(const DocumentTemplate& t, DocumentStringField field);

// The first template whose filter extension matches the file name's
// extension, ignoring case, as the framework picks a template for a file;
// null when none does.
const DocumentTemplate* TemplateForFile(std::string_view path);

}  // namespace korva
