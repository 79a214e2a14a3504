// Core paths use '\'; the posix back end maps them to '/' at the boundary.
#pragma once
#include <string>

std::string NativePath(const char* path);
