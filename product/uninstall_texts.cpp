/*
 * Keeps the uninstaller's messages as two constant tables, English and German, and returns one by
 * language number, English for any number but kUninstallGerman.
 */
#include "product/uninstall_texts.h"

#include "product/uninstall_plan.h"

namespace {

const UninstallTexts kEnglish = {
    "Uninstall Quen Tarvex Lite",
    "Remove Quen Tarvex Lite from\n",
    "?\n\nFiles you added to this folder are kept.",
    "Quen Tarvex Lite has been removed.",
    "These could not be removed:",
    "This folder was kept because it holds files that the setup did not install:\n",
    "Quen Tarvex Lite is not installed in\n",
};

const UninstallTexts kGerman = {
    "Quen Tarvex Lite deinstallieren",
    "Quen Tarvex Lite entfernen aus\n",
    "?\n\nDateien, die Sie in diesen Ordner gelegt haben, bleiben erhalten.",
    "Quen Tarvex Lite wurde entfernt.",
    "Folgendes konnte nicht entfernt werden:",
    "Dieser Ordner bleibt, weil er Dateien enthält, die nicht installiert wurden:\n",
    "Quen Tarvex Lite ist nicht installiert in\n",
};

}  // namespace

const UninstallTexts& UninstallTextsFor(int language) {
  return language == kUninstallGerman ? kGerman : kEnglish;
}
