// Core paths use '\'; the posix back end maps them to '/' at the boundary, and
// hands the paths it makes up itself back with '\'.
#pragma once
#include <string>

std::string NativePath(const char* path);
std::string CorePath(const std::string& native);
