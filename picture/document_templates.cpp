#include "picture/document_templates.h"

#include "picture/file_names.h"

namespace korva {

std::string_view DocumentString(const DocumentTemplate& t, DocumentStringField field) {
  std::string_view rest = t.documentString;
  for (int i = 0; i < static_cast<int>(field); ++i) {
    const auto end = rest.find('\n');
    if (end == std::string_view::npos) return {};
    rest.remove_prefix(end + 1);
  }
  return rest.substr(0, rest.find('\n'));
}

const DocumentTemplate* TemplateForFile(std::string_view path) {
  const auto slash = path.find_last_of('/');
  const auto name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return nullptr;
  const std::string extension = UpperCased(name.substr(dot));
  if (extension.size() < 2) return nullptr;
  for (const auto& t : kDocumentTemplates) {
    if (extension == UpperCased(DocumentString(t, DocumentStringField::FilterExtension))) return &t;
  }
  return nullptr;
}

}  // namespace korva
