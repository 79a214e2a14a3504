// The remembered target folder and the platform's program-files folder.
#pragma once

#include "platform/registry.h"

// Reads a text value into `text` (kPathSize bytes); true when read. Whatever
// was not read, or would not fit with its terminator, leaves `text` empty.
bool ReadRegistryPath(RegistryHive hive, const char* subKey, const char* name, char* text);

// Reads "Dir" of the current user's product key into `folder` (kPathSize
// bytes). True when key and value were read; otherwise `folder` is empty. A
// value too long for the buffer counts as not read.
bool ReadRememberedFolder(char* folder);
// Reads the platform's program-files folder into `folder` (kPathSize bytes);
// empty when it cannot be read.
void ReadProgramFilesFolder(char* folder);
// Remembers `folder` as "Dir" for the next run; failures are silent.
void SaveTargetFolder(const char* folder);
