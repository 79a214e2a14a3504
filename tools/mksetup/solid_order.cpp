#include "tools/mksetup/solid_order.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "tools/mksetup/arguments.h"

namespace {

std::string Lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The extension of an archive name, lowered, then the name itself: files of a
// kind sort together, and within a kind those of a folder.
std::tuple<std::string, std::string> KindOf(const std::string& archiveName) {
  const std::size_t slash = archiveName.rfind('\\');
  const std::string base = archiveName.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::size_t dot = base.rfind('.');
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : base.substr(dot + 1);
  return {Lowered(extension), archiveName};
}

// A 64-bit FNV-1a of the file's bytes. Two files that share it are taken
// for the same: a mistake would only cost packed size, never content.
int Fingerprint(const PayloadFile& file, std::uint64_t* hash) {
  std::FILE* in = OpenPayloadFile(file.path);
  if (in == nullptr) return 1;
  std::uint64_t h = 14695981039346656037ull;
  unsigned char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
    for (std::size_t i = 0; i < got; ++i) h = (h ^ buffer[i]) * 1099511628211ull;
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  *hash = h;
  return failed ? 1 : 0;
}

// Bytes two files must share from their start to be near twins: half the
// smaller one, up to 4 KiB; below 32 a file costs too little to matter.
constexpr std::uint64_t kNearTwinPrefix = 4096;
constexpr std::uint64_t kNearTwinMinPrefix = 32;

// Whether `next` starts with the same bytes as `file`: mostly a copy of it
// (another build, a name changed near the end), which finds the first in the
// window only if that was packed, not stored. A file that cannot be read is
// taken as unlike; packing it reports the failure.
bool StartsAlike(const PayloadFile& file, const PayloadFile& next) {
  const std::size_t prefix =
      static_cast<std::size_t>(std::min(kNearTwinPrefix, std::min(file.size, next.size) / 2));
  if (prefix < kNearTwinMinPrefix) return false;
  unsigned char a[kNearTwinPrefix], b[kNearTwinPrefix];
  std::size_t gotA = 0, gotB = 0;
  if (std::FILE* in = OpenPayloadFile(file.path)) {
    gotA = std::fread(a, 1, prefix, in);
    std::fclose(in);
  }
  if (std::FILE* in = OpenPayloadFile(next.path)) {
    gotB = std::fread(b, 1, prefix, in);
    std::fclose(in);
  }
  return gotA == prefix && gotB == prefix && std::memcmp(a, b, prefix) == 0;
}

}  // namespace

int OrderForSolidStream(std::vector<PayloadFile>* files, std::size_t first) {
  std::vector<std::pair<std::tuple<std::string, std::string>, PayloadFile>> byKind;
  for (std::size_t i = first; i < files->size(); ++i)
    byKind.push_back({KindOf((*files)[i].archiveName), (*files)[i]});
  std::sort(byKind.begin(), byKind.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PayloadFile> rest;
  for (auto& entry : byKind) rest.push_back(std::move(entry.second));
  // Only files whose size another file shares can have a twin.
  std::map<std::uint64_t, int> sizes;
  for (const PayloadFile& file : rest) ++sizes[file.size];
  std::vector<std::uint64_t> content(rest.size(), 0);
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::size_t>> twins;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i].size == 0 || sizes[rest[i].size] < 2) continue;
    if (Fingerprint(rest[i], &content[i]) != 0) {
      PrintProblem(rest[i].path.generic_string().c_str(), "cannot read the file");
      return 1;
    }
    twins[{rest[i].size, content[i]}].push_back(i);
  }
  std::vector<bool> placed(rest.size(), false);
  files->resize(first);
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (placed[i]) continue;
    const auto group = rest[i].size == 0 || sizes[rest[i].size] < 2 ? twins.end()
                                                                     : twins.find({rest[i].size, content[i]});
    if (group == twins.end()) {
      files->push_back(rest[i]);
      continue;
    }
    for (std::size_t member : group->second) {
      files->push_back(rest[member]);
      files->back().twinFollows = member != group->second.back();
      placed[member] = true;
    }
  }
  for (std::size_t i = first; i + 1 < files->size(); ++i)
    if (!(*files)[i].twinFollows) (*files)[i].twinFollows = StartsAlike((*files)[i], (*files)[i + 1]);
  return 0;
}
