// The status channel between a software converter and the programs that use
// its port: what only a software converter knows (its devices, PTT, errors,
// later the mode of an arriving picture, the sender's call sign, tuning
// figures), beside the box's byte stream, which stays as it is. A converter
// box has no such channel; everything here is optional for its readers.
//
// Transport: korva-converter --status PATH listens on a Unix stream socket
// at PATH; any number of readers connect (korva32, korva, tests). Both ways
// carry the same messages, one per line of text:
//
//     KIND KEY=VALUE KEY=VALUE ...\n
//
// KIND and KEY are 1 to 32 characters of a-z, 0-9 and '-'. A VALUE is any
// bytes, with '%', '=', space, control bytes and DEL written as %XX (two
// upper-case hex digits); an empty value is allowed. A line is at most
// kMaxLineBytes long. On connecting a reader gets the greeting
//
//     korva-status version=1 program=korva-converter release=...
//
// and then the converter's present state, so that a late reader knows as
// much as an early one. Readers ignore kinds and keys they do not know, so
// new kinds and keys need no new version; the version changes only when an
// old reader would misread a message, and a reader leaves a channel whose
// version it does not know. The kinds are listed in converter_state.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korva::status {

inline constexpr int kVersion = 1;
inline constexpr std::size_t kMaxLineBytes = 16384;  // without the newline
inline constexpr std::size_t kMaxNameBytes = 32;
inline constexpr const char* kGreetingKind = "korva-status";

struct Message {
  std::string kind;
  std::vector<std::pair<std::string, std::string>> fields;

  Message() = default;
  explicit Message(std::string k) : kind(std::move(k)) {}

  // Adds the field, or replaces the value of one already there.
  Message& Set(std::string_view key, std::string_view value);
  Message& Set(std::string_view key, long long value);
  Message& Set(std::string_view key, bool value) { return Set(key, value ? 1LL : 0LL); }
  Message& Set(std::string_view key, int value) { return Set(key, static_cast<long long>(value)); }
  Message& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }

  bool Has(std::string_view key) const;
  std::string Text(std::string_view key, std::string_view fallback = {}) const;
  // A whole decimal number; `fallback` when it is missing or not one.
  long long Number(std::string_view key, long long fallback = 0) const;
  bool Flag(std::string_view key) const { return Number(key) != 0; }
  // Binary data, as base64 with padding; nullopt when it is missing or not
  // base64.
  Message& SetBytes(std::string_view key, std::span<const std::uint8_t> bytes);
  std::optional<std::vector<std::uint8_t>> Bytes(std::string_view key) const;
  // A number with a fraction, written with `digits` after the point.
  Message& SetDecimal(std::string_view key, double value, int digits = 1);
  // nullopt when it is missing or not a finite number.
  std::optional<double> Decimal(std::string_view key) const;

  bool operator==(const Message&) const = default;
};

// One line, newline included. Names that break the rules above are the
// writer's fault: they are written as they are and the reader refuses them.
std::string Format(const Message& message);
// One line without its newline (a trailing '\r' is dropped); nullopt when
// it breaks the rules above.
std::optional<Message> Parse(std::string_view line);

// The greeting a converter sends first.
Message Greeting(std::string_view program, std::string_view release);
// The greeting's version, when `message` is a greeting; nullopt otherwise.
std::optional<int> GreetingVersion(const Message& message);

// Cuts a byte stream into lines. A line longer than kMaxLineBytes is
// skipped whole (up to its newline) and counted.
class LineReader {
 public:
  void Feed(std::string_view bytes, const std::function<void(std::string_view line)>& on_line);
  std::size_t skipped() const { return skipped_; }

 private:
  std::string partial_;
  bool skipping_ = false;
  std::size_t skipped_ = 0;
};

}  // namespace korva::status
