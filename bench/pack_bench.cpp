// Compressor benchmark: packed size of each reference plaintext on its own
// beside the size the original compressor reached and zlib's best, with
// compression speed; then compression and decode speed over a larger corpus of
// this machine's own files. Every packed result is decoded and compared before
// anything is reported.
//
// usage: pack_bench [LEVEL] [CORPUS_MIB]
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/product.h"
#include "install/extraction_files.h"
#include "pack/archive_writer.h"
#include "pack/stream_packer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

struct Reference {
  const char* path;     // below the fixtures' original/ folder
  long originalPacked;  // the original compressor's packed size (method 5)
};

// Sizes from the fixture archives: p5.bin of test_v2.rar and the three
// entries of Rar2.rar.
const Reference kReferences[] = {
    {"etalon.bin", 8185}, {"exe/test.exe", 18349}, {"jpg/test.jpg", 38952}, {"тест.txt", 2706}};

Bytes ReadAll(const fs::path& path) {
  Bytes bytes;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return bytes;
  std::error_code error;
  bytes.resize(static_cast<std::size_t>(fs::file_size(path, error)));
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
  std::fclose(in);
  return bytes;
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Writes `files` as an archive; returns the seconds it took, or -1.
double PackArchive(const std::string& path, const std::vector<Bytes>& files, int level, int solid) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return -1;
  const Clock::time_point start = Clock::now();
  ArchiveWriter writer;
  int result = BeginArchive(&writer, out, 0, level, 0, solid);
  for (std::size_t i = 0; result == kArchiveOk && i < files.size(); ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%u", static_cast<unsigned>(i));
    const ArchiveEntryInfo info = {name, 0x5A210000u, 0x20};
    result = AddArchiveEntry(&writer, &info, files[i].data(), static_cast<std::uint32_t>(files[i].size()),
                             nullptr);
  }
  EndArchive(&writer);
  std::fclose(out);
  return result == kArchiveOk ? Seconds(start) : -1;
}

// Decodes and checks every entry; returns the seconds it took, or -1 when an
// entry does not come back.
double CheckArchive(const std::string& path) {
  const Clock::time_point start = Clock::now();
  const std::int32_t result = CheckArchiveFile(path.c_str(), "", nullptr);
  return result == 0 ? Seconds(start) : -1;
}

long Zlib9(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) return -1;
  return static_cast<long>(size);
}

void GatherCorpus(const char* root, std::uint64_t budget, std::vector<Bytes>* files, std::uint64_t* total) {
  std::error_code error;
  std::vector<fs::path> paths;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error) && !it->is_symlink(error)) paths.push_back(it->path());
  std::sort(paths.begin(), paths.end());
  std::uint64_t taken = 0;
  for (const fs::path& path : paths) {
    if (taken >= budget) break;
    Bytes bytes = ReadAll(path);
    if (bytes.empty() || bytes.size() > (4u << 20)) continue;
    taken += bytes.size();
    files->push_back(std::move(bytes));
  }
  *total += taken;
}

}  // namespace

int main(int argc, char** argv) {
  const int level = argc > 1 ? std::atoi(argv[1]) : kMaxPackLevel;
  const std::uint64_t corpusMiB = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 8;
  const std::string scratch = (fs::temp_directory_path() / "pack_bench.rar").string();

  std::printf("level %d, each file packed alone\n", level);
  std::printf("%-14s %9s %9s %9s %9s %7s %8s\n", "file", "size", "ours", "original", "zlib -9", "ratio",
              "MB/s");
  long sumOurs = 0, sumOriginal = 0, sumZlib = 0;
  bool worse = false;
  for (const Reference& reference : kReferences) {
    const Bytes data = ReadAll(fs::path(SETUP_FIXTURES_DIR) / "original" / reference.path);
    const double seconds = PackArchive(scratch, {data}, level, 0);
    if (data.empty() || seconds < 0 || CheckArchive(scratch) < 0) {
      std::printf("%s: packing or the round trip failed\n", reference.path);
      return 1;
    }
    // The packed size is the archive less its marker, main header and the
    // file header (32 bytes and the two-byte name).
    std::error_code error;
    const long ours = static_cast<long>(fs::file_size(scratch, error)) - 7 - 13 - 32 - 2;
    const long zlib = Zlib9(data);
    std::printf("%-14s %9zu %9ld %9ld %9ld %7.3f %8.2f\n", reference.path, data.size(), ours,
                reference.originalPacked, zlib,
                static_cast<double>(ours) / static_cast<double>(reference.originalPacked),
                static_cast<double>(data.size()) / 1e6 / seconds);
    sumOurs += ours;
    sumOriginal += reference.originalPacked;
    sumZlib += zlib;
    worse |= ours > reference.originalPacked;
  }
  std::printf("%-14s %9s %9ld %9ld %9ld %7.3f   (goal: at most 0.970, no file above 1)\n", "total", "",
              sumOurs, sumOriginal, sumZlib, static_cast<double>(sumOurs) / static_cast<double>(sumOriginal));

  std::vector<Bytes> corpus;
  std::uint64_t corpusBytes = 0;
  GatherCorpus("/usr/share/doc", corpusMiB << 19, &corpus, &corpusBytes);
  GatherCorpus("/usr/bin", corpusMiB << 19, &corpus, &corpusBytes);
  const double packSeconds = PackArchive(scratch, corpus, level, 1);
  const double decodeSeconds = packSeconds < 0 ? -1 : CheckArchive(scratch);
  if (decodeSeconds < 0) {
    std::printf("corpus: packing or the round trip failed\n");
    return 1;
  }
  std::error_code error;
  const double packed = static_cast<double>(fs::file_size(scratch, error));
  std::printf("\ncorpus of %zu files from /usr/share/doc and /usr/bin, solid: %.2f MB -> %.2f MB (%.1f%%)\n",
              corpus.size(), static_cast<double>(corpusBytes) / 1e6, packed / 1e6,
              100.0 * packed / static_cast<double>(corpusBytes));
  std::printf("  compression %.2f MB/s, decode and check %.1f MB/s\n",
              static_cast<double>(corpusBytes) / 1e6 / packSeconds,
              static_cast<double>(corpusBytes) / 1e6 / decodeSeconds);
  fs::remove(scratch, error);
  return worse ? 2 : 0;
}
