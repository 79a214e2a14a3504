// What both product programs read about their installation.
#pragma once

// The folder of the running program, ending in '\' (empty when unknown), into
// a kPathSize buffer.
void ReadOwnFolder(char* folder);

// TVXLT.INI's Language in `folder`, upper case, into `code` (`codeBytes`):
// empty when the file or the key is missing.
void ReadLanguageSetting(const char* folder, char* code, int codeBytes);
