#include "platform/glyph_outline.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace korva {

namespace {

constexpr double kSyntheticBoldPerEm = 1.0 / 24.0;  // as fontconfig's emboldening does it
constexpr LONG kDefaultEmPixels = 16;
// Four times the frame's height, beyond any text it can show. A height from
// a damaged profile would otherwise make a glyph of hundreds of megabytes.
constexpr FT_UInt kMaxEmPixels = 1024;

// A face as fontconfig resolved a font description.
struct ResolvedFace {
  std::string file;
  FT_Face face = nullptr;
  bool embolden = false;  // bold asked for, the face has none
  bool slant = false;     // italic asked for, the face has none: fontconfig's shear
  FT_Matrix shear{0x10000, 0, 0, 0x10000};
};

// One glyph as drawn last, so that the second query of a pair (size, then
// bits) costs a copy.
struct DrawnGlyph {
  std::tuple<LONG, LONG, bool, bool, bool, std::string, BYTE, LONG, LONG, LONG, LONG> key;
  GLYPHMETRICS metrics{};
  std::vector<BYTE> bits;
};

class GlyphSource {
 public:
  ~GlyphSource() {
    for (auto& [file, face] : faces_) FT_Done_Face(face);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  std::mutex mutex;

  const ResolvedFace* Resolve(const GlyphFont& font) {
    const auto key = std::make_tuple(font.face_name, font.weight, font.italic);
    auto found = resolved_.find(key);
    if (found == resolved_.end()) found = resolved_.emplace(key, Match(font)).first;
    return found->second.face != nullptr ? &found->second : nullptr;
  }

  FT_Library Library() const { return library_; }

  std::optional<DrawnGlyph> last;

 private:
  ResolvedFace Match(const GlyphFont& font) {
    ResolvedFace result;
    if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) return result;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return result;
    if (!font.face_name.empty()) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.face_name.c_str()));
    }
    const int weight = font.weight > 0 ? static_cast<int>(font.weight) : 400;
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(std::clamp(weight, 1, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult outcome = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &outcome);
    FcPatternDestroy(pattern);
    if (match == nullptr) return result;
    FcChar8* file = nullptr;
    int index = 0;
    FcBool embolden = FcFalse;
    FcMatrix* shear = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
      result.file = reinterpret_cast<const char*>(file);
      result.embolden = embolden == FcTrue;
      if (FcPatternGetMatrix(match, FC_MATRIX, 0, &shear) == FcResultMatch && shear != nullptr) {
        result.shear = {static_cast<FT_Fixed>(shear->xx * 65536.0), static_cast<FT_Fixed>(shear->xy * 65536.0),
                        static_cast<FT_Fixed>(shear->yx * 65536.0), static_cast<FT_Fixed>(shear->yy * 65536.0)};
        result.slant = true;
      }
      result.face = OpenFace(result.file, index);
    }
    FcPatternDestroy(match);
    return result;
  }

  FT_Face OpenFace(const std::string& file, int index) {
    const std::string key = file + "#" + std::to_string(index);
    if (auto found = faces_.find(key); found != faces_.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      return nullptr;
    }
    faces_.emplace(key, face);
    return face;
  }

  FT_Library library_ = nullptr;
  std::map<std::tuple<std::string, LONG, bool>, ResolvedFace> resolved_;
  std::map<std::string, FT_Face> faces_;
};

GlyphSource& Source() {
  static GlyphSource source;
  return source;
}

// A positive height is the cell height (ascent plus descent as the font's
// Windows metrics give them); the em is that much smaller.
FT_UInt EmPixels(FT_Face face, LONG height) {
  if (height < 0) return static_cast<FT_UInt>(-static_cast<long long>(height));
  if (height == 0) return kDefaultEmPixels;
  long cell_units = face->ascender - face->descender;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 != nullptr) {
    if (os2->usWinAscent + os2->usWinDescent > 0) cell_units = os2->usWinAscent + os2->usWinDescent;
  }
  if (cell_units <= 0) return static_cast<FT_UInt>(height);
  const double em = static_cast<double>(height) * face->units_per_EM / static_cast<double>(cell_units);
  return static_cast<FT_UInt>(std::max(1.0, std::round(em)));
}

// The outline's points, tags and contour ends, with room for added lines.
struct OutlineCopy {
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> contours;
  int flags = 0;

  explicit OutlineCopy(const FT_Outline& source) : flags(source.flags) {
    points.assign(source.points, source.points + source.n_points);
    tags.assign(source.tags, source.tags + source.n_points);
    contours.assign(source.contours, source.contours + source.n_contours);
  }

  // A filled rectangle from x0 to x1, y0 to y1 (26.6), wound like the glyph's
  // own contours so that the two fill as one.
  void AddBar(FT_Pos x0, FT_Pos x1, FT_Pos y0, FT_Pos y1, bool clockwise) {
    FT_Vector corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    if (!clockwise) std::swap(corners[1], corners[3]);
    for (const FT_Vector& corner : corners) {
      points.push_back(corner);
      tags.push_back(FT_CURVE_TAG_ON);
    }
    contours.push_back(static_cast<short>(points.size() - 1));
  }

  FT_Outline View() {
    FT_Outline outline{};
    outline.n_contours = static_cast<short>(contours.size());
    outline.n_points = static_cast<short>(points.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = contours.data();
    outline.flags = flags;
    return outline;
  }
};

FT_Pos Scaled(FT_Face face, long units) { return FT_MulFix(units, face->size->metrics.y_scale); }

bool Draw(GlyphSource& source, const GlyphFont& font, BYTE character, const GlyphMatrix& matrix, DrawnGlyph& out) {
  const ResolvedFace* resolved = source.Resolve(font);
  if (resolved == nullptr) return false;
  FT_Face face = resolved->face;
  const FT_UInt em = EmPixels(face, font.height);
  if (em > kMaxEmPixels || FT_Set_Pixel_Sizes(face, 0, em) != 0) return false;
  FT_UInt index = FT_Get_Char_Index(face, character);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;

  OutlineCopy copy(slot->outline);
  FT_Pos advance = slot->advance.x;
  if (resolved->embolden) {
    const FT_Pos strength = static_cast<FT_Pos>(std::lround(face->size->metrics.y_ppem * 64 * kSyntheticBoldPerEm));
    FT_Outline outline = copy.View();
    FT_Outline_EmboldenXY(&outline, strength, strength);
    advance += strength;
  }
  advance = (advance + 32) & ~63;  // whole pixels, as the pen moves
  const bool clockwise = FT_Outline_Get_Orientation(&slot->outline) != FT_ORIENTATION_POSTSCRIPT;
  if (font.underline) {
    const FT_Pos thickness = std::max<FT_Pos>(64, Scaled(face, face->underline_thickness));
    const FT_Pos centre = Scaled(face, face->underline_position);
    copy.AddBar(0, advance, centre - thickness / 2, centre - thickness / 2 + thickness, clockwise);
  }
  if (font.strike_out) {
    FT_Pos top = Scaled(face, face->ascender) / 3 + 64;
    FT_Pos thickness = std::max<FT_Pos>(64, Scaled(face, face->underline_thickness));
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 != nullptr && os2->yStrikeoutSize > 0) {
      top = Scaled(face, os2->yStrikeoutPosition);
      thickness = std::max<FT_Pos>(64, Scaled(face, os2->yStrikeoutSize));
    }
    copy.AddBar(0, advance, top - thickness, top, clockwise);
  }

  FT_Outline outline = copy.View();
  if (resolved->slant) FT_Outline_Transform(&outline, &resolved->shear);
  FT_Matrix turn{matrix.eM11, matrix.eM21, matrix.eM12, matrix.eM22};
  FT_Outline_Transform(&outline, &turn);

  GLYPHMETRICS& m = out.metrics;
  m.gmCellIncX = static_cast<short>(std::lround(static_cast<double>(FT_MulFix(advance, turn.xx)) / 64.0));
  m.gmCellIncY = static_cast<short>(std::lround(static_cast<double>(FT_MulFix(advance, turn.yx)) / 64.0));
  out.bits.clear();
  if (outline.n_points == 0) {
    m.gmBlackBoxX = m.gmBlackBoxY = 1;
    m.gmptGlyphOrigin = {0, 0};
    out.bits.assign(4, 0);
    return true;
  }
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  const LONG left = static_cast<LONG>(box.xMin >> 6);
  const LONG bottom = static_cast<LONG>(box.yMin >> 6);
  const LONG right = std::max<LONG>(left + 1, static_cast<LONG>((box.xMax + 63) >> 6));
  const LONG top = std::max<LONG>(bottom + 1, static_cast<LONG>((box.yMax + 63) >> 6));
  m.gmBlackBoxX = static_cast<UINT>(right - left);
  m.gmBlackBoxY = static_cast<UINT>(top - bottom);
  m.gmptGlyphOrigin = {left, top};

  const unsigned pitch = (m.gmBlackBoxX + 31) / 32 * 4;
  out.bits.assign(static_cast<std::size_t>(pitch) * m.gmBlackBoxY, 0);
  FT_Outline_Translate(&outline, -static_cast<FT_Pos>(left) * 64, -static_cast<FT_Pos>(bottom) * 64);
  FT_Bitmap target{};
  target.width = m.gmBlackBoxX;
  target.rows = m.gmBlackBoxY;
  target.pitch = static_cast<int>(pitch);
  target.pixel_mode = FT_PIXEL_MODE_MONO;
  target.num_grays = 2;
  target.buffer = out.bits.data();
  return FT_Outline_Get_Bitmap(source.Library(), &outline, &target) == 0;
}

}  // namespace

DWORD GetGlyphOutline(const GlyphFont& font, BYTE character, const GlyphMatrix& matrix, GLYPHMETRICS* metrics,
                      DWORD buffer_size, void* buffer) {
  GlyphSource& source = Source();
  std::lock_guard lock(source.mutex);
  const auto key = std::make_tuple(font.height, font.weight, font.italic, font.underline, font.strike_out,
                                   font.face_name, character, matrix.eM11, matrix.eM12, matrix.eM21, matrix.eM22);
  if (!source.last || source.last->key != key) {
    DrawnGlyph drawn;
    drawn.key = key;
    if (!Draw(source, font, character, matrix, drawn)) {
      source.last.reset();
      return GDI_ERROR;
    }
    source.last = std::move(drawn);
  }
  const DrawnGlyph& glyph = *source.last;
  if (metrics != nullptr) *metrics = glyph.metrics;
  const auto size = static_cast<DWORD>(glyph.bits.size());
  if (buffer == nullptr) return size;
  if (buffer_size < size) return GDI_ERROR;
  std::memcpy(buffer, glyph.bits.data(), size);
  return size;
}

std::string ResolvedFontFile(const GlyphFont& font) {
  GlyphSource& source = Source();
  std::lock_guard lock(source.mutex);
  const ResolvedFace* resolved = source.Resolve(font);
  return resolved != nullptr ? resolved->file : std::string();
}

}  // namespace korva
