#include "converter/status_message.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korva::status {

namespace {

bool NameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  for (char c : name) {
    if (!NameChar(c)) return false;
  }
  return true;
}

bool Escaped(unsigned char c) { return c <= ' ' || c == '%' || c == '=' || c == 0x7F; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendValue(std::string& out, std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (Escaped(u)) {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    } else {
      out += c;
    }
  }
}

std::optional<std::string> DecodeValue(std::string_view text) {
  std::string value;
  value.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (u == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      value += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (Escaped(u)) {
      return std::nullopt;
    } else {
      value += text[i];
    }
  }
  return value;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

Message& Message::SetBytes(std::string_view key, std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    const unsigned group = (unsigned{bytes[i]} << 16) | (n > 1 ? unsigned{bytes[i + 1]} << 8 : 0u) |
                           (n > 2 ? unsigned{bytes[i + 2]} : 0u);
    for (std::size_t k = 0; k < 4; ++k) text += k <= n ? kBase64[(group >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return Set(key, text);
}

std::optional<std::vector<std::uint8_t>> Message::Bytes(std::string_view key) const {
  if (!Has(key)) return std::nullopt;
  const std::string text = Text(key);
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    unsigned group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int digit = k >= 4 - static_cast<std::size_t>(padding) ? 0 : Base64Digit(text[i + k]);
      if (digit < 0) return std::nullopt;
      group = (group << 6) | static_cast<unsigned>(digit);
    }
    for (int k = 0; k < 3 - padding; ++k) bytes.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * k)));
  }
  return bytes;
}

Message& Message::Set(std::string_view key, std::string_view value) {
  for (auto& [k, v] : fields) {
    if (k == key) {
      v = value;
      return *this;
    }
  }
  fields.emplace_back(key, value);
  return *this;
}

Message& Message::Set(std::string_view key, long long value) { return Set(key, std::to_string(value)); }

bool Message::Has(std::string_view key) const {
  for (const auto& field : fields) {
    if (field.first == key) return true;
  }
  return false;
}

std::string Message::Text(std::string_view key, std::string_view fallback) const {
  for (const auto& [k, v] : fields) {
    if (k == key) return v;
  }
  return std::string(fallback);
}

long long Message::Number(std::string_view key, long long fallback) const {
  for (const auto& [k, v] : fields) {
    if (k != key) continue;
    long long n = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
    return error == std::errc() && end == v.data() + v.size() ? n : fallback;
  }
  return fallback;
}

Message& Message::SetDecimal(std::string_view key, double value, int digits) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
  return Set(key, std::string_view(text, error == std::errc() ? static_cast<std::size_t>(end - text) : 0));
}

std::optional<double> Message::Decimal(std::string_view key) const {
  for (const auto& [k, v] : fields) {
    if (k != key) continue;
    double x = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), x, std::chars_format::fixed);
    if (error != std::errc() || end != v.data() + v.size() || !std::isfinite(x)) return std::nullopt;
    return x;
  }
  return std::nullopt;
}

std::string Format(const Message& message) {
  std::string line = message.kind;
  for (const auto& [key, value] : message.fields) {
    line += ' ';
    line += key;
    line += '=';
    AppendValue(line, value);
  }
  line += '\n';
  return line;
}

std::optional<Message> Parse(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxLineBytes) return std::nullopt;
  Message message;
  std::size_t at = line.find(' ');
  message.kind = std::string(line.substr(0, at));
  if (!ValidName(message.kind)) return std::nullopt;
  while (at != std::string_view::npos) {
    const std::size_t start = at + 1;
    at = line.find(' ', start);
    const std::string_view field = line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = field.substr(0, equals);
    if (!ValidName(key)) return std::nullopt;
    auto value = DecodeValue(field.substr(equals + 1));
    if (!value) return std::nullopt;
    message.fields.emplace_back(std::string(key), std::move(*value));
  }
  return message;
}

Message Greeting(std::string_view program, std::string_view release) {
  Message greeting(kGreetingKind);
  greeting.Set("version", kVersion).Set("program", program).Set("release", release);
  return greeting;
}

std::optional<int> GreetingVersion(const Message& message) {
  if (message.kind != kGreetingKind) return std::nullopt;
  const long long version = message.Number("version", -1);
  if (version < 0 || version > 1'000'000) return std::nullopt;
  return static_cast<int>(version);
}

void LineReader::Feed(std::string_view bytes, const std::function<void(std::string_view)>& on_line) {
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    const std::string_view part = bytes.substr(0, newline);
    if (!skipping_) {
      if (partial_.size() + part.size() > kMaxLineBytes + 1) {  // room for a '\r'
        partial_.clear();
        skipping_ = true;
        ++skipped_;
      } else {
        partial_.append(part);
      }
    }
    if (newline == std::string_view::npos) return;
    if (!skipping_) on_line(partial_);
    partial_.clear();
    skipping_ = false;
    bytes.remove_prefix(newline + 1);
  }
}

}  // namespace korva::status
