// The shape that every single widening step shares: the checks, the wait
// cursor from allocation to the end, a result of the same size with the
// source's resolutions, and one pass over the rows.
#pragma once

#include "libdib/source_checks.h"
#include "libdib/transform_result.h"

namespace korva::dib {

// `prepare(source, layout, target)` fills in the result's table and returns
// the row converter, called as widen_row(in, out, width).
template <typename Prepare>
HDIB Widen(HDIB dib, const TransformMessages& messages, const SourceRules& rules, WORD to_bits, DWORD colours,
           Prepare prepare) {
  LockedDib source(dib);
  const auto layout = CheckSource(source, messages, rules);
  if (!layout) return nullptr;
  WaitCursor wait;
  const auto result = NewResult(layout->width, layout->height, to_bits, BI_RGB, colours, messages.memory);
  if (!result) return nullptr;
  LockedDib target(result->dib);
  CopyResolutions(source, target);
  const auto widen_row = prepare(source, *layout, target);
  for (std::uint64_t r = 0; r < layout->rows(); ++r)
    widen_row(Row(source, *layout, r), Row(target, result->layout, r), layout->width);
  return result->dib;
}

}  // namespace korva::dib
