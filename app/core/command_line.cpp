#include "app/core/command_line.h"

namespace korva {

CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments, const std::string& platform) {
  CommandLineInfo info;
  if (platform == "offscreen" || platform == "minimal") info.show_splash = false;
  bool opening = false;
  bool language_next = false;
  for (const std::string& argument : arguments) {
    if (opening) {
      info.open_files.push_back(argument);
    } else if (language_next) {
      info.language = argument;
      language_next = false;
    } else if (argument == "--lang") {
      language_next = true;
    } else if (argument.starts_with("--lang=")) {
      info.language = argument.substr(7);
    } else if (argument == "--open") {
      opening = true;
    } else if (argument == "-nosplash" || argument == "--nosplash") {
      info.show_splash = false;
    } else if (argument == "--help" || argument == "-h") {
      info.show_help = true;
    } else if (argument == "--version") {
      info.show_version = true;
    } else if (argument == "--converter") {
      info.own_converter = true;
    }
  }
  return info;
}

const char* CommandLineHelp() {
  return "Usage: korva32 [-nosplash] [--converter] [--lang de|en] [--open FILE...]\n"
         "The SSTV station program: it drives an SSTV converter on a serial port, receives\n"
         "pictures from it into receive windows and sends pictures to it from picture\n"
         "windows; around that it opens, fits and labels pictures (BMP, TIFF, PCX, Photo CD,\n"
         "JPEG) and keeps a station database.\n"
         "\n"
         "  -nosplash, --nosplash  start without the splash window and the tip of the day\n"
         "      --open FILE...     open the picture files once the program runs, as a file\n"
         "                         manager asks it to (a file named without --open is not\n"
         "                         opened; a program that runs already opens them)\n"
         "      --converter        run the software converter korva-converter for every\n"
         "                         COM port, on the sound card of the settings' [Converter]\n"
         "                         section or else as the demo converter with test pictures\n"
         "      --lang de|en       the language of the windows, German or English; without\n"
         "                         it the settings' [Start] Sprache=de|en chooses, else the\n"
         "                         locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): German for\n"
         "                         German locales, English for every other\n"
         "  -h, --help             show this help and exit\n"
         "      --version          show the version and exit\n"
         "\n"
         "Qt's own options (-platform, -display, -style ...) apply as well.\n"
         "\n"
         "The settings live in $XDG_CONFIG_HOME/KORVA32/KORVA32.ini (~/.config/KORVA32/).\n"
         "Port COMn leads to the device named by the environment variable KORVA_COMn, else\n"
         "to the software converter when the program runs one (settings section [Converter]\n"
         "with Input, Output or Demo=1, as Einstellungen - Soundkarte und PTT writes it),\n"
         "else to the key COMn of the settings' [Ports] section, else to /dev/ttyS<n-1>.\n"
         "The environment variable KORVA_CONVERTER_OPTIONS holds further options for the\n"
         "software converter (for example --fast, or --wav-in FILE to receive a recording);\n"
         "KORVA_CONVERTER names another program to run in its place (for instance a\n"
         "wrapper that runs it on another machine).\n";
}

}  // namespace korva
