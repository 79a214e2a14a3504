// Every text the uninstaller shows, in English and German, UTF-8.
#pragma once

struct UninstallTexts {
  const char* title;          // caption of its message boxes
  const char* confirmBefore;  // question, then the folder...
  const char* confirmAfter;   // ...and the rest of the question
  const char* removed;        // everything went
  const char* notRemoved;     // heads the list of what stayed
  const char* folderKept;     // the folder follows: it holds files of the user's
  const char* notInstalled;   // the folder follows: no installation there
};

// Texts for kUninstallEnglish or kUninstallGerman (anything else: English).
const UninstallTexts& UninstallTextsFor(int language);
