/*
 * Both directions run one loop over a copy, swapping every matching character and leaving all
 * others as they are.
 */
#include "platform/posix/native_path.h"

namespace {

std::string Replaced(std::string path, char from, char to) {
  for (char& c : path) {
    if (c == from) c = to;
  }
  return path;
}

}  // namespace

std::string NativePath(const char* path) { return Replaced(path, '\\', '/'); }

std::string CorePath(const std::string& native) { return Replaced(native, '/', '\\'); }
