// The product this setup program installs: every name and text it is known by,
// defined once.
#pragma once

inline constexpr char kProductName[] = "Quen Tarvex Lite";
inline constexpr char kVersionPrefix[] = "  V.";
inline constexpr char kVersion[] = "3.20";
inline constexpr char kTitlePrefix[] = "  Setup ";
inline constexpr char kMainExecutable[] = "TVXLT.EXE";
inline constexpr char kUninstaller[] = "UnInst.exe";
inline constexpr char kSettingsExtension[] = ".INI";
inline constexpr char kDefaultFolderName[] = "Tarvex";
inline constexpr char kStartMenuFolderName[] = "Tarvex";
inline constexpr char kSettingsSection[] = "Quen Tarvex";
inline constexpr char kSettingsKey[] = "Language";
inline constexpr char kProductWindowClass[] = "Quen Tarvex";
inline constexpr char kLinkExtension[] = ".lnk";
// Help files of an earlier installation: folder, stem, language suffix, then this.
inline constexpr char kHelpExtension[] = ".HLP";
// The only password the setup program deciphers with.
inline constexpr char kArchivePassword[] = "%%4)9kq7";

// Paths are 8-bit strings in buffers of this size, terminator included.
inline constexpr int kPathSize = 260;

// "TVXLT*.*", cut in place to the stem "TVXLT" by CutFileStem when the dialog
// opens; extraction and the language probe read the stem from here.
extern char FileStem[];
void CutFileStem();
