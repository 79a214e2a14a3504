// The links to the installed product: a Start-menu entry and a desktop icon.
// Each needs OLE initialised on the calling thread; failures end the making of
// that one link silently.
#pragma once

// Makes one link (CreateShellLink) and logs it: the link file and its
// target, or the failure with the system's reason.
void CreateLoggedShellLink(const char* target, const char* workingFolder, const char* linkFile,
                           const char* description);

// Links "<linkFolder><linkName>.lnk" to the file `fileName` of `installFolder`
// (both folders ending in '\'), with the file's folder as working folder and
// the link name as description; nothing when a name is empty, a path does not
// fit, or the file is missing.
void CreateLinkToInstalledFile(const char* linkName, const char* fileName, const char* linkFolder,
                               const char* installFolder);
// The entry in the folder "Tarvex" of the all-users program group, or of the
// user's when there is none; the folder is created, one level only.
void CreateStartMenuEntry(const char* installFolder);
// The icon on the desktop, made even when `mainExecutable` is missing.
void CreateDesktopLink(const char* mainExecutable);
