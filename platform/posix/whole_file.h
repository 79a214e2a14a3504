// Whole-file reads and writes for the stand-ins that keep their state in files.
#pragma once
#include <string>

// The file's bytes, or false when it cannot be read.
bool ReadWholeFile(const std::string& nativePath, std::string* data);
// Replaces the file with `data` through a temporary file and a rename, so a
// failed write leaves the old file whole. False on failure.
bool WriteWholeFile(const std::string& nativePath, const std::string& data);
