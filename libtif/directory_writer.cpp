/*
 * Writes one TIFF image directory, little-endian, at the file's current position, followed by the
 * values too large for an entry. WriteDirectory first assigns each such value its offset in a
 * fixed order, then writes the entries pointing forward to them, then the values in that same
 * order; the two orders must stay matched. The caller supplies the strip offsets and byte counts
 * as 32-bit little-endian arrays. FormatDateTime produces the text for the DateTime entry.
 */
#include "libtif/directory_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "libtif/little_endian.h"

namespace korva::tif {

namespace {

// TIFF field type codes.
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kAscii = 2;
constexpr std::uint16_t kRational = 5;

constexpr int kEntries = 20;
// Two bytes of entry count, twenty entries of twelve bytes and four bytes of next-directory
// offset: 246 bytes.
constexpr std::uint32_t kDirectorySize = 2 + kEntries * 12 + 4;
// Its count in the Software entry includes the terminating zero.
constexpr char kSoftware[] = "KORVA_TIF.DLL V2.0";

class EntryList {
 public:
  explicit EntryList(std::uint8_t* first) : p_(first) {}
  // A SHORT value stands in the first two bytes of the value field.
  void add(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    PutU16(p_, tag);
    PutU16(p_ + 2, type);
    PutU32(p_ + 4, count);
    if (type == kShort && count == 1) {
      PutU16(p_ + 8, value);
    } else {
      PutU32(p_ + 8, value);
    }
    p_ += 12;
  }

 private:
  std::uint8_t* p_;
};

}  // namespace

bool WriteDirectory(OutputFile& file, const DirectoryValues& v) {
  const bool rgb = v.bit_count == 24;
  const bool single_strip = v.strips == 1;
  // 16 or 256 colours for 4- and 8-bit palette pictures; bilevel and RGB pictures have no
  // ColorMap.
  const unsigned map_colors = v.bit_count == 4 || v.bit_count == 8 ? 1u << v.bit_count : 0;

  // Where the values that do not fit into an entry go, in this order.
  const std::uint64_t directory = file.position();
  std::uint64_t next = directory + kDirectorySize;
  auto place = [&next](std::uint64_t size) {
    const std::uint64_t at = next;
    next += size;
    return at;
  };
  // Example: 24 bits, three strips, directory at 8: the values start at 254, BitsPerSample at 254,
  // StripOffsets at 260, StripByteCounts at 272, the resolutions at 284 and 292, the software name
  // at 300.
  const std::uint64_t bits_per_sample_at = rgb ? place(6) : 0;
  const std::uint64_t offsets_at = single_strip ? 0 : place(4ull * v.strips);
  const std::uint64_t byte_counts_at = single_strip ? 0 : place(4ull * v.strips);
  const std::uint64_t x_resolution_at = place(8);
  const std::uint64_t y_resolution_at = place(8);
  const std::uint64_t software_at = place(sizeof kSoftware);
  const std::uint64_t date_time_at = place(sizeof v.date_time);
  const std::uint64_t color_map_at = place(6ull * map_colors);
  // Every offset must fit a 32-bit field; otherwise nothing is written.
  if (next > UINT32_MAX) return false;
  auto offset = [](std::uint64_t at) { return static_cast<std::uint32_t>(at); };

  std::uint8_t entries[kDirectorySize] = {};
  // Without a ColorMap the twentieth entry stays zero and is left out of the
  // count, so that its bytes read as the end of the directory chain.
  PutU16(entries, map_colors != 0 ? kEntries : kEntries - 1);
  EntryList list(entries + 2);
  // Tags are added in ascending order, as TIFF requires.
  list.add(254, kLong, 1, 0);  // NewSubfileType
  list.add(255, kShort, 1, 1);  // SubfileType
  list.add(256, kLong, 1, v.width);
  list.add(257, kLong, 1, v.height);
  // Three SHORTs need six bytes, more than the value field holds, so RGB points to the 8, 8, 8
  // written after the entries.
  list.add(258, kShort, rgb ? 3 : 1, rgb ? offset(bits_per_sample_at) : v.bit_count);
  list.add(259, kShort, 1, v.compression);
  list.add(262, kShort, 1, v.photometric);
  list.add(266, kShort, 1, 1);  // FillOrder
  // With one strip its offset fits the entry itself and is copied from the caller's array.
  list.add(273, kLong, v.strips, single_strip ? GetU32(v.strip_offsets) : offset(offsets_at));
  list.add(274, kShort, 1, 1);  // Orientation
  list.add(277, kShort, 1, rgb ? 3 : 1);
  // Rows per strip above 65535 do not fit a SHORT.
  list.add(278, v.rows_per_strip > 0xFFFF ? kLong : kShort, 1, v.rows_per_strip);
  list.add(279, kLong, v.strips, single_strip ? GetU32(v.strip_byte_counts) : offset(byte_counts_at));
  list.add(282, kRational, 1, offset(x_resolution_at));
  list.add(283, kRational, 1, offset(y_resolution_at));
  list.add(284, kShort, 1, 1);  // PlanarConfiguration
  // The rationals below are pels per metre over 100, that is pixels per centimetre: 2835 / 100
  // gives 28.35.
  list.add(296, kShort, 1, 3);  // ResolutionUnit: centimetre
  list.add(305, kAscii, sizeof kSoftware, offset(software_at));
  list.add(306, kAscii, sizeof v.date_time, offset(date_time_at));
  if (map_colors != 0) list.add(320, kShort, 3 * map_colors, offset(color_map_at));
  file.write(entries, sizeof entries);

  // Written in the order in which place assigned the offsets.
  if (rgb) {
    std::uint8_t eights[6];
    for (int i = 0; i < 3; ++i) PutU16(eights + 2 * i, 8);
    file.write(eights, sizeof eights);
  }
  if (!single_strip) {
    file.write(v.strip_offsets, 4ull * v.strips);
    file.write(v.strip_byte_counts, 4ull * v.strips);
  }
  std::uint8_t resolutions[16];
  // A negative DIB resolution becomes 0.
  PutU32(resolutions, static_cast<std::uint32_t>(std::max<LONG>(v.x_pels_per_meter, 0)));
  PutU32(resolutions + 4, 100);
  PutU32(resolutions + 8, static_cast<std::uint32_t>(std::max<LONG>(v.y_pels_per_meter, 0)));
  PutU32(resolutions + 12, 100);
  file.write(resolutions, sizeof resolutions);
  file.write(kSoftware, sizeof kSoftware);
  file.write(v.date_time, sizeof v.date_time);
  if (map_colors != 0) {
    // All reds, then all greens, then all blues; entries the DIB does not
    // have stay 0.
    std::uint8_t map[6 * 256] = {};
    const unsigned from_dib = std::min(v.color_count, map_colors);
    for (unsigned i = 0; i < from_dib; ++i) {
      // TIFF colours are 16 bits: an 8-bit value goes to the high byte, so 255 becomes 65280.
      PutU16(map + 2 * i, v.colors[i].rgbRed << 8);
      PutU16(map + 2 * (map_colors + i), v.colors[i].rgbGreen << 8);
      PutU16(map + 2 * (2 * map_colors + i), v.colors[i].rgbBlue << 8);
    }
    file.write(map, 6ull * map_colors);
  }
  // Write results are checked only here, through the file's final state.
  return !file.failed();
}

// Fills out with the local time in the TIFF form "YYYY:MM:DD HH:MM:SS", 19 characters and a
// terminating zero. The larger buffer lets snprintf finish even for an unusual year; only the
// first 19 characters are copied.
void FormatDateTime(char (&out)[20]) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::memcpy(out, text, sizeof out - 1);
  out[sizeof out - 1] = '\0';
}

}  // namespace korva::tif
