#include "tools/mksetup/solid_order.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "tools/mksetup/arguments.h"
#include "pack/content_sketch.h"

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

// Folds bytes into a 64-bit hash of a file's content, a word at a time (then
// the odd bytes of the last piece): two files that share it are taken for the
// same, where a mistake would only cost packed size, never content.
std::uint64_t FoldIntoFingerprint(std::uint64_t h, const unsigned char* bytes, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  for (; i < count; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

// Bytes from the start of a file its sketch is taken from, a window's worth:
// enough to tell what a file is like, and a payload of large files is not
// read twice in full to be ordered (files of libc6 + perl-base, up to 3.8 MB,
// are ordered the same as from whole sketches).
constexpr std::uint64_t kSketchedBytes = 1u << 20;

// Reads the file for its sketch and, when `fingerprint` is not null, all of
// it for its fingerprint.
int Summarize(const PayloadFile& file, ContentSketch* sketch, std::uint64_t* fingerprint) {
  std::FILE* in = OpenPayloadFile(file.path);
  if (in == nullptr) return 1;
  BeginSketch(sketch);
  std::uint64_t h = 14695981039346656037ull;
  unsigned char buffer[1 << 16];
  std::uint64_t done = 0;
  while (fingerprint != nullptr || done < kSketchedBytes) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, in);
    if (got == 0) break;
    if (done < kSketchedBytes) AddToSketch(sketch, buffer, got);
    if (fingerprint != nullptr) h = FoldIntoFingerprint(h, buffer, got);
    done += got;
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (fingerprint != nullptr) *fingerprint = h;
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

// Hashes (of kSketchHashes) a unit must share with the one just placed to
// follow it rather than the next by name: a few, since a chance match of a
// hash among the smallest of two files is rare.
constexpr std::size_t kMinShared = 3;
// Holders of one hash looked at for each step of the chain, and entries of
// its list walked at most: a hash that many files hold would otherwise make
// the chain cost the square of the files.
constexpr std::size_t kHoldersLookedAt = 64;
constexpr std::size_t kHoldersWalked = 4 * kHoldersLookedAt;
// A hash more files hold than this tells nothing about which are alike (a
// header every file of the kind has, words every text uses) and is not used.
constexpr std::size_t kMostHolders = 256;

// The units that hold one hash: holdings [begin, end), in order; those
// before `begin` are placed.
struct Holders {
  std::size_t begin;
  std::size_t end;
};

// Appends to `order` the units [first, last) of one kind (a unit is a file,
// or files of the same content): from the first, each next the one sharing
// the most hashes with the one just placed if it shares enough, else the
// first by name left. Ties go to the first by name, so the same files give
// the same order. Only within a kind: on the payloads measured, pulling a
// file of another kind forward never paid, and pulling small text files
// ahead of the programs whose strings they share cost 2%.
void ChainBySimilarity(const std::vector<ContentSketch>& sketches, std::size_t first, std::size_t last,
                       std::vector<std::size_t>* order) {
  // Every (hash, unit) sorted, so that the holders of a hash lie together,
  // in unit order; each unit reaches its lists without a lookup. A hash that
  // one unit alone holds, most of them, gets no list: a map of lists took
  // about 100 bytes a hash, 70 MB for 20,000 small files.
  std::vector<std::pair<std::uint64_t, std::size_t>> holdings;
  holdings.reserve((last - first) * kSketchHashes);
  for (std::size_t unit = first; unit < last; ++unit)
    for (std::uint64_t hash : sketches[unit].smallest) holdings.push_back({hash, unit});
  std::sort(holdings.begin(), holdings.end());
  std::vector<Holders> lists;
  std::vector<std::vector<std::size_t>> listsOf(last - first);
  for (std::size_t at = 0, end = 0; at < holdings.size(); at = end) {
    while (end < holdings.size() && holdings[end].first == holdings[at].first) ++end;
    if (end - at < 2 || end - at > kMostHolders) continue;
    for (std::size_t h = at; h < end; ++h) listsOf[holdings[h].second - first].push_back(lists.size());
    lists.push_back({at, end});
  }
  std::vector<bool> placed(last - first, false);
  std::vector<std::size_t> shared(last - first, 0), touched;
  std::size_t firstLeft = first;
  for (std::size_t current = first, left = last - first; left != 0; --left) {
    placed[current - first] = true;
    order->push_back(current);
    for (std::size_t index : listsOf[current - first]) {
      Holders* list = &lists[index];
      while (list->begin < list->end && placed[holdings[list->begin].second - first]) ++list->begin;
      const std::size_t walkEnd = std::min(list->end, list->begin + kHoldersWalked);
      std::size_t looked = 0;
      for (std::size_t at = list->begin; at < walkEnd && looked < kHoldersLookedAt; ++at) {
        const std::size_t unit = holdings[at].second;
        if (placed[unit - first]) continue;
        ++looked;
        if (shared[unit - first]++ == 0) touched.push_back(unit);
      }
    }
    std::size_t best = last, bestShared = 0;
    for (std::size_t unit : touched) {
      const std::size_t count = shared[unit - first];
      if (count > bestShared || (count == bestShared && unit < best)) {
        best = unit;
        bestShared = count;
      }
      shared[unit - first] = 0;
    }
    touched.clear();
    while (firstLeft < last && placed[firstLeft - first]) ++firstLeft;
    current = bestShared >= kMinShared ? best : firstLeft;
  }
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
  // Units: a file, or all files of the same content, in the order of their first.
  std::vector<std::vector<std::size_t>> units;
  std::vector<ContentSketch> sketches;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> unitOf;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const bool mayHaveTwin = rest[i].size != 0 && sizes[rest[i].size] >= 2;
    ContentSketch sketch;
    std::uint64_t content = 0;
    if (Summarize(rest[i], &sketch, mayHaveTwin ? &content : nullptr) != 0) {
      PrintProblem(rest[i].path.generic_string().c_str(), "cannot read the file");
      return 1;
    }
    if (mayHaveTwin) {
      const auto twin = unitOf.find({rest[i].size, content});
      if (twin != unitOf.end()) {
        units[twin->second].push_back(i);
        continue;
      }
      unitOf[{rest[i].size, content}] = units.size();
    }
    units.push_back({i});
    sketches.push_back(std::move(sketch));
  }
  // Units by kind are in runs of the same extension; each run is chained.
  std::vector<std::size_t> order;
  for (std::size_t run = 0; run < units.size();) {
    const std::string extension = std::get<0>(KindOf(rest[units[run][0]].archiveName));
    std::size_t end = run + 1;
    while (end < units.size() && std::get<0>(KindOf(rest[units[end][0]].archiveName)) == extension) ++end;
    ChainBySimilarity(sketches, run, end, &order);
    run = end;
  }
  files->resize(first);
  for (std::size_t unit : order) {
    for (std::size_t member : units[unit]) {
      files->push_back(rest[member]);
      files->back().twinFollows = member != units[unit].back();
    }
  }
  for (std::size_t i = first; i + 1 < files->size(); ++i)
    if (!(*files)[i].twinFollows) (*files)[i].twinFollows = StartsAlike((*files)[i], (*files)[i + 1]);
  return 0;
}
