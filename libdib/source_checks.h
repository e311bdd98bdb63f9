// The checks every transform makes on the DIB it is handed, in the same
// order: a handle, a 40-byte header, the bit count, the compression, and
// finally whether the block really holds what its header describes.
#pragma once

#include <optional>

#include "libdib/dib_layout.h"

namespace korva::dib {

struct TransformMessages {
  const char* no_dib;
  const char* os2;
  const char* bit_count;    // null where any bit count is accepted
  const char* compression;  // null where any compression is accepted
  const char* memory;
};

enum class Compressions {
  Any,
  UncompressedOnly,  // 0
  NotRle,            // anything but 1 and 2
  RleOnly,           // anything but 0 and 3
};

enum class Needs {
  Table,   // header, colour table and masks inside the block
  Pixels,  // and every row too
};

struct SourceRules {
  WORD bit_count = 0;  // 0: any
  Compressions compressions = Compressions::Any;
  Needs needs = Needs::Pixels;
};

// The source's layout, or nothing after the matching message. A header
// whose sizes are absurd or larger than its block is refused with the
// memory message, as the sizes it asks for cannot be had.
std::optional<Layout> CheckSource(const LockedDib& source, const TransformMessages& messages,
                                  const SourceRules& rules);

bool CompressionAccepted(DWORD compression, Compressions accepted);

}  // namespace korva::dib
