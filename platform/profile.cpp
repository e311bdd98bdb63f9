#include "platform/profile.h"

// Narrow strings only: the file is UTF-8 and the keys are stored as they are.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

namespace {

std::mutex g_mutex;
std::string g_path_override;
std::unique_ptr<CSimpleIniA> g_ini;

std::string DefaultPath() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    base = ".config";
  }
  return base + "/KORVA32/KORVA32.ini";
}

std::string PathLocked() { return g_path_override.empty() ? DefaultPath() : g_path_override; }

CSimpleIniA& IniLocked() {
  if (!g_ini) {
    g_ini = std::make_unique<CSimpleIniA>(/*utf8=*/true, /*multikey=*/false, /*multiline=*/false);
    g_ini->SetSpaces(false);  // key=value, as profile files have always been written
    g_ini->LoadFile(PathLocked().c_str());  // a missing file is an empty profile
  }
  return *g_ini;
}

// Written to a neighbour first and renamed, so a crash never leaves half a file.
bool SaveLocked() {
  const std::filesystem::path path = PathLocked();
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::string temp = path.string() + ".new";
  if (g_ini->SaveFile(temp.c_str(), false) < 0) return false;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

int ParseProfileInt(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = (*p++ == '-');
  std::uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<std::uint32_t>(*p++ - '0');
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

}  // namespace

int GetProfileInt(const char* section, const char* key, int default_value) {
  std::lock_guard lock(g_mutex);
  const char* text = IniLocked().GetValue(section, key, nullptr);
  return text ? ParseProfileInt(text) : default_value;
}

BOOL WriteProfileInt(const char* section, const char* key, int value) {
  return WriteProfileString(section, key, std::to_string(value).c_str());
}

std::string GetProfileString(const char* section, const char* key, const char* default_value) {
  std::lock_guard lock(g_mutex);
  const char* text = IniLocked().GetValue(section, key, nullptr);
  return text ? text : (default_value ? default_value : "");
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
  std::lock_guard lock(g_mutex);
  if (IniLocked().SetValue(section, key, value ? value : "") < 0) return FALSE;
  return SaveLocked() ? TRUE : FALSE;
}

namespace korva {

std::string ProfilePath() {
  std::lock_guard lock(g_mutex);
  return PathLocked();
}

void SetProfilePath(const std::string& path) {
  std::lock_guard lock(g_mutex);
  g_path_override = path;
  g_ini.reset();
}

}  // namespace korva
