// What the about box shows besides its fixed texts: this build's version,
// the memory that is free for programs, and the free space of the start
// drive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korva {

inline constexpr const char* kUnavailable = "Unavailable";

// The line that `korva32 --version` prints, which the about box shows too, so
// that a fault report can name the build.
inline constexpr const char* kVersionLine = "korva32 (KORVA32) " KORVA_VERSION;

// Memory that programs can still get without swapping, in units of 1024
// bytes; none when the system does not say.
std::optional<std::uint64_t> AvailableMemoryKb();
// Free space for the user on the file system holding `folder`, in units of
// 1024 bytes (64-bit: disks are larger than 4 GiB); none when unknown.
std::optional<std::uint64_t> FreeDiskKb(const std::string& folder);

// "%lu KB", or "Unavailable".
std::string MemoryFigure(std::optional<std::uint64_t> kb);
// "%lu KB Free on %c:", or "Unavailable".
std::string FreeSpaceFigure(std::optional<std::uint64_t> kb, char drive);

}  // namespace korva
