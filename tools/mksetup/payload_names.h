// The names `mksetup pack` collected, checked as the setup program will have
// to create them on Windows.
#pragma once
#include <vector>

#include "tools/mksetup/payload_files.h"

// Prints one line for every file whose archive name cannot be installed: a
// name Windows refuses or turns into something else, two names that are one
// file on Windows (case and '/' against '\' do not count there), or a file
// where another name needs a folder. Returns 0 when there is none, else 1.
int CheckPayloadNames(const std::vector<PayloadFile>& files);
