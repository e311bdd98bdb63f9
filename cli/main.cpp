// korva: the station program's picture work on the command line. Messages
// that the program and its libraries would show in a box go to standard
// error as "CAPTION: TEXT".
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "picture/image_plugins.h"

namespace korva::cli {
namespace {

const Command kCommands[] = {
    {"frame", "frame IN OUT.bmp [--fit whole|crop|stretch]",
     "fit a picture file into the 340 x 256 frame and save it as the program does",
     "Imports IN (any picture korva reads, see \"korva --help\"), turned upright as its camera\n"
     "recorded, into a new frame by the load mode given with --fit (default whole: the whole\n"
     "picture in 4:3 with grey bars; crop: cut to 4:3; stretch: distorted to 340 x 256) and\n"
     "saves the frame as the program's 261174-byte BMP file. OUT must contain \".bmp\".",
     RunFrame},
    {"convert", "convert IN OUT [--compression none|lzw|packbits] [--strip-kb N] [--rle|--no-rle]",
     "read a picture file as the program does and write it as BMP, TIFF, PCX or PNG",
     "Reads IN as the program does (any picture korva reads, turned upright as its camera\n"
     "recorded) and writes it unchanged in size and depth to OUT, whose extension chooses the\n"
     "format: .bmp, .tif (or .tiff), .pcx, or .png (24 bits).\n"
     "TIFF: --compression (default packbits), --strip-kb N (strip size, default 10).\n"
     "PCX: --rle (default) or --no-rle.",
     RunConvert},
    {"info", "info FILE", "show a picture file's format and DIB header",
     "Reads FILE as the program does and prints its format and the fields of the DIB header\n"
     "that the library made of it.",
     RunInfo},
    {"send", "send FRAME.bmp --mode MODE [--port COMn|--device PATH] [--sc3] [--eprom A|B]",
     "send one picture to the converter",
     "Sends FRAME.bmp, a 340 x 256 picture at 24 bits as korva frame or the program saves it,\n"
     "as it is (no call sign) in MODE: M1 M2 S1 S2 DX W120 W180 BW8 BW16 BW32 BW64. The\n"
     "converter is on --port COMn (mapped as the program maps it) or --device PATH, else on\n"
     "the program's port. --sc3: the converter is an SC3 (default TQ); --eprom: its EPROM set\n"
     "(default B). Ctrl+C stops the transmission and tells the converter so. Ends with 1 when\n"
     "the transmission failed (\"Tx Error !!\": the port, or a converter that could not go on).",
     RunSend},
    {"receive",
     "receive --mode MODE [--port COMn|--device PATH] --out DIR [--pictures N] [--archive DIR] [--status PATH]",
     "receive pictures from the converter into BMP files",
     "Switches the converter to MODE and to receiving, and writes each picture into DIR as\n"
     "Receive_<n>.bmp, passing over numbers in use, as soon as its last line is in, or when the\n"
     "next one starts after more than the program's minimum picture lines (\"Min. Bild\", 180);\n"
     "a picture that more lines still come into is written again.\n"
     "Stops after N pictures, or on Ctrl+C (keeping a picture in progress that is long\n"
     "enough); reception is then switched off. --archive DIR: each picture also goes into DIR\n"
     "as the program archives it (YYYY-MM-DD_HHMMSS_<mode>.png; the profile's \"MaxBilder\").\n"
     "--status PATH: the converter's status channel; an FSK ID it heard after a picture names\n"
     "the sender in the output and the files (Receive_<n>_DL1ABC-P.bmp), and the last picture\n"
     "waits a few seconds for it.",
     RunReceive},
    {"encode", "encode PICTURE --mode MODE -o OUT.wav [--rate HZ] [--fsk-id CALL|none]", "turn a picture into SSTV audio",
     "Reads PICTURE as korva frame does (any format the program opens, fitted into the frame)\n"
     "and writes it as SSTV audio in MODE (M1 M2 S1 S2 DX W120 W180 BW8 BW16 BW32 BW64, and\n"
     "R36 R72 PD50 PD90 PD120 PD160 PD180 PD240 PD290, which send the frame scaled smoothly to\n"
     "their own size): the calibration header with the VIS code, then every line, then the\n"
     "FSK ID: the call sign CALL (up to 10 characters, upper-cased) in the burst other SSTV\n"
     "programs read after a picture; by default the program's call sign (\"Rufzeichen\") unless\n"
     "its FSK ID is switched off; none: no ID. OUT's extension chooses the format: .wav\n"
     "(16-bit), .flac, .ogg. --rate: samples a second (default 48000).",
     RunEncode},
    {"decode", "decode IN.wav --out DIR [--mode MODE] [--archive DIR]", "turn SSTV audio into pictures",
     "Reads the audio file IN (WAV, FLAC, OGG; 8000 Hz or more) and writes every picture in it\n"
     "into DIR as Receive_<n>.bmp, passing over numbers in use, and as Receive_<n>.png at the\n"
     "size it was sent in (Robot and PD: 320 x 240 to 800 x 616, stretched smoothly into the\n"
     "frame for the BMP). The mode (any that korva encode takes) comes from each picture's VIS\n"
     "code unless --mode gives it; a picture whose VIS was lost, and the 64-second mode, which\n"
     "has none, need --mode. Slanted pictures from a sender or sound card whose clock is off\n"
     "are straightened. A recording cut short gives the lines it holds. An FSK ID after a\n"
     "picture (or during one) names its sender: Receive_<n>_<CALL>.bmp, \"/\" written as \"-\".\n"
     "--archive DIR: each picture also goes into DIR as the program archives it, stamped\n"
     "with the time of decoding.",
     RunDecode},
};

// The pictures every command reads: the libraries' formats by name, then
// what the image plugins on this machine read.
void PrintPicturesRead(std::FILE* out) {
  std::string text = "Pictures read: BMP (.bmp), JPEG (.jpg), TIFF (.tif), Photo CD (.pcd) and PCX (.pcx)\n"
                     "through the program's libraries, by name; other files by their content through\n"
                     "Qt's image plugins, which on this machine read";
  std::size_t column = text.size() - text.rfind('\n') - 1;
  const auto extensions = ImagePluginExtensions();
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    const std::string word = extensions[i] + (i + 1 < extensions.size() ? "," : ".");
    if (column + word.size() + 1 > 90) {
      text += "\n";
      column = 0;
    } else {
      text += " ";
      ++column;
    }
    text += word;
    column += word.size();
  }
  std::fprintf(out, "\n%s\n", text.c_str());
}

void PrintOverview(std::FILE* out) {
  std::fprintf(out, "Usage: korva COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const auto& command : kCommands) std::fprintf(out, "  %-9s %s\n", command.name, command.summary);
  PrintPicturesRead(out);
  std::fprintf(out, "\n\"korva COMMAND --help\" describes one command; \"korva --version\" shows the version.\n");
}

}  // namespace
}  // namespace korva::cli

int main(int argc, char** argv) {
  using namespace korva::cli;
  korva::InstallImagePlugins();
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
      std::strcmp(argv[1], "help") == 0) {
    PrintOverview(argc < 2 ? stderr : stdout);
    return argc < 2 ? kUsage : kSuccess;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::puts("korva (KORVA32) " KORVA_VERSION);
    return kSuccess;
  }
  for (const auto& command : kCommands) {
    if (command.name != std::string(argv[1])) continue;
    Arguments arguments(std::vector<std::string>(argv + 2, argv + argc));
    if (arguments.WantsHelp()) {
      std::printf("Usage: korva %s\n\n%s\n", command.usage, command.details);
      return kSuccess;
    }
    try {
      return command.run(arguments);
    } catch (const UsageError& error) {
      std::fprintf(stderr, "korva %s: %s\nUsage: korva %s\n", command.name, error.what(), command.usage);
      return kUsage;
    }
  }
  std::fprintf(stderr, "korva: unknown command \"%s\"\n\n", argv[1]);
  PrintOverview(stderr);
  return kUsage;
}
