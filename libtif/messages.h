// What the library tells the operator, and how.
#pragma once

namespace korva::tif {

// A task-modal box with no owner, the exclamation icon and an OK button,
// captioned with the library's file name.
void ShowMessage(const char* text);

namespace text {
// Reading
inline constexpr char kNotReadable[] = "TIFF-Datei nicht lesbar!";
inline constexpr char kReadError[] = "Fehler beim Lesen der TIFF-Datei!";
inline constexpr char kNoMemoryForFile[] = "Zu wenig Speicher für TIFF-Datei vorhanden!";
inline constexpr char kWrongByteOrder[] = "Falsche Byte-Reihenfolge!\nKeine TIFF-Datei!";
inline constexpr char kWrongIdentifier[] = "Falsche TIFF-Kennung!";
inline constexpr char kNoIfd[] = "Kein IFD-Eintrag!";
inline constexpr char kIfdOutsideFile[] = "IFD liegt außerhalb der TIFF-Datei!";
inline constexpr char kNoDataArea[] = "TIFF-Datenbereich ist nicht vorhanden!";
inline constexpr char kGroup3[] = "Gruppe 3 Fax-Format wird nicht unterstützt!";
inline constexpr char kGroup4[] = "Gruppe 4 Fax-Format wird nicht unterstützt!";
inline constexpr char kJpeg[] = "JPEG-Format wird nicht unterstützt!";
inline constexpr char kFillOrder[] = "Dieser Datenaufbau (Fillorder != 1) wird nicht unterstützt!";
inline constexpr char kPlanar[] = "Die Aufteilung in Farbebenen wird nicht unterstützt!";
inline constexpr char kExtraSamples[] = "ExtraSamples werden nicht unterstützt!";
inline constexpr char kPredictor[] = "Predictor wird für dieses Farbformat nicht unterstützt!";
inline constexpr char kTiled[] = "Dieser Bildaufbau (Tiled Image) wird nicht unterstützt!";
inline constexpr char kMask[] = "Transparenzmasken-Farbformat wird nicht unterstützt!";
inline constexpr char kCmyk[] = "CMYK-Farbformat wird nicht unterstützt!";
inline constexpr char kYCbCr[] = "YCbCr-Farbformat wird nicht unterstützt!";
inline constexpr char kLab[] = "CIE L*a*b*-Farbformat wird nicht unterstützt!";
inline constexpr char kWrongColorFormat[] = "Falsches Farbformat in der TIFF-Datei!";
inline constexpr char kNoColorMap[] = "Farbpalette (ColorMap) fehlt in der TIFF-Datei!";
inline constexpr char kWrongPictureSize[] = "Falsche Bildgröße in der TIFF-Datei!";
inline constexpr char kBadStripTable[] = "Streifentabelle der TIFF-Datei ist fehlerhaft!";
inline constexpr char kNoMemoryForDib[] = "Zu wenig Speicher für DIB vorhanden!";
inline constexpr char kNoMemoryForDecompression[] = "Zu wenig Speicher für die Dekomprimierung vorhanden!";
inline constexpr char kCcitt[] = "CCITT-Komprimierung wird nicht unterstützt!";
inline constexpr char kUnknownCompression[] = "Unbekanntes Komprimierungsformat!";
inline constexpr char kStripOutsideFile[] = "TIFF-Streifen liegt außerhalb der Datei!";
inline constexpr char kInvalidLzwCode[] = "Ungültiger LZW-Code %d!";
inline constexpr char kDecodeError[] = "Fehler beim Dekodieren der TIFF-Datei!";

// Writing
inline constexpr char kNoRecord[] = "Kein Zeiger auf lpTIFStruct vorhanden!";
inline constexpr char kNoDib[] = "Keine DIB vorhanden!";
inline constexpr char kOs2Bitmap[] = "Keine Unterstützung für OS/2-Bitmap!";
inline constexpr char kRleError[] = "Fehler in RLE-Bitmap!";
inline constexpr char k16BitError[] = "Fehler in 16-Bit-DIB!";
inline constexpr char k32BitError[] = "Fehler in 32-Bit-DIB!";
inline constexpr char kColoredBilevel[] = "1-Bit-DIB enthält Farben!\nEs wird eine 4-Bit-TIFF-Grafik erzeugt!";
inline constexpr char kBitmapError[] = "Fehler in Bitmap!";
inline constexpr char kCannotCreate[] = "TIFF-Datei konnte nicht erzeugt werden!";
inline constexpr char kHeaderWriteError[] = "Fehler beim Schreiben der TIFF-Datei!";
inline constexpr char kNoMemoryForConversion[] = "Zu wenig Speicher für TIFF-Konvertierung vorhanden!";
inline constexpr char kNoMemoryForLzwTable[] = "Zu wenig Speicher für LZW-Präfixtabelle vorhanden!";
inline constexpr char kWriteError[] = "Fehler beim Schreiben der TIFF-Datei";
}  // namespace text

}  // namespace korva::tif
