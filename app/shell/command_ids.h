// Command identifiers of the program's menus, toolbars and accelerators:
// the framework's standard ones and the program's own.
#pragma once

namespace korva::cmd {

// Framework commands.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFileMruFirst = 57616;  // the recent-file list, 12 entries
inline constexpr int kRecentFileCount = 12;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;  // "select area" in the picture views
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditUndo = 57643;
inline constexpr int kWindowNew = 57648;
inline constexpr int kWindowArrange = 57649;
inline constexpr int kWindowCascade = 57650;
inline constexpr int kWindowTile = 57651;
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;
inline constexpr int kHelpFinder = 57667;
inline constexpr int kContextHelp = 57669;
inline constexpr int kHelp = 57670;
inline constexpr int kDefaultHelp = 57671;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;

// Status-bar indicators.
inline constexpr int kIndicatorCaps = 59137;
inline constexpr int kIndicatorNum = 59138;
inline constexpr int kIndicatorScroll = 59139;
inline constexpr int kIndicatorDate = 111;

// The program's commands.
inline constexpr int kTipOfTheDay = 105;
inline constexpr int kComPort = 130;
inline constexpr int kSend = 32771;  // TX
inline constexpr int kReceive = 32773;  // RX
inline constexpr int kLoadWhole = 32777;
inline constexpr int kLoadCrop = 32780;
inline constexpr int kLoadStretch = 32781;
inline constexpr int kModeM1 = 32782;
inline constexpr int kNewReceiveWindow = 32783;
inline constexpr int kRxCursorUp = 32784;
inline constexpr int kPictureInPicture = 32787;
inline constexpr int kText = 32788;
inline constexpr int kQrm = 32789;
inline constexpr int kModeM2 = 32791;
inline constexpr int kModeS1 = 32792;
inline constexpr int kModeS2 = 32793;
inline constexpr int kMode8s = 32794;
inline constexpr int kMode16s = 32795;
inline constexpr int kMode32s = 32796;
inline constexpr int kMode64s = 32797;
inline constexpr int kModeDX = 32798;
inline constexpr int kModeWraase180 = 32799;
inline constexpr int kModeWraase120 = 32800;
inline constexpr int kSlant = 32801;
inline constexpr int kFont = 32803;
inline constexpr int kShowReceiveWindow = 32807;
inline constexpr int kConfig = 32808;
inline constexpr int kTextColour = 32817;
inline constexpr int kTextAngle = 32818;
inline constexpr int kColourRed = 32819;   // fixed text colours 32819 to 32827
inline constexpr int kColourWhite = 32827;
inline constexpr int kAngle0 = 32828;
inline constexpr int kAngleMinus90 = 32830;
inline constexpr int kAngleMinus30 = 32832;
inline constexpr int kAnglePlus90 = 32833;
inline constexpr int kAnglePlus30 = 32834;
inline constexpr int kAngleStep0 = 32839;
inline constexpr int kAngleStepPlus5 = 32840;
inline constexpr int kAngleStepMinus5 = 32841;
inline constexpr int kShadow = 32843;
inline constexpr int kCallSign = 32847;
inline constexpr int kCallSignColour = 32848;
inline constexpr int kCallSignShadow = 32850;
inline constexpr int kStampCallSign = 32851;
inline constexpr int kNextWindow = 32852;
inline constexpr int kStationDatabase = 32853;
inline constexpr int kArchive = 32860;  // received pictures kept in the archive folder
inline constexpr int kStationAudio = 32861;  // the software converter's sound card and PTT
inline constexpr int kSendFskId = 32862;     // the call sign as an FSK ID after every picture sent
inline constexpr int kViewReception = 32863;  // the "Empfang" panel: spectrum, level, tuning
inline constexpr int kAnyMode = 32864;  // the converter takes a picture in every mode it knows
inline constexpr int kSenderStation = 32865;  // the station form on the received picture's sender
inline constexpr int kSenderPicture = 32866;  // the received picture as its sender's "Bild"
// The modes beyond the box's, which only the program's own converter has,
// in the modem's order: Robot 36, Robot 72, PD 50 ... PD 290.
inline constexpr int kModeOtherFirst = 32870;
inline constexpr int kModeOtherCount = 9;

}  // namespace korva::cmd
