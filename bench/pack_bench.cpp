// Compressor benchmark. First the packed size of each reference plaintext on
// its own beside the size the original compressor reached and zlib's best;
// then, on a corpus folder, time and size of `mksetup pack` at each level
// beside gzip -6, gzip -9 and xz -9 of the same files concatenated, all run
// here, now, on this machine. Every archive is decoded and checked before
// anything is printed; so is every reference's output.
//
// usage: pack_bench [--levels 1,3,5] [CORPUS_DIR]
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "archive/walk.h"
#include "bench/pack_corpus.h"
#include "common/product.h"
#include "install/extraction_files.h"
#include "pack/archive_writer.h"
#include "pack/stream_packer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// One plaintext of the fixture table; FixtureTable fails the run when our packed size of it comes
// out above originalPacked.
struct Reference {
  const char* path;     // below the fixtures' original/ folder
  long originalPacked;  // the original compressor's packed size (method 5)
};

// Sizes from the fixture archives: p5.bin of test_v2.rar and the three
// entries of Rar2.rar.
const Reference kReferences[] = {
    {"etalon.bin", 8185}, {"exe/test.exe", 18349}, {"jpg/test.jpg", 38952}, {"тест.txt", 2706}};

// A file that cannot be opened yields an empty vector, which FixtureTable treats as a failure; the
// second resize trims the buffer to the byte count fread actually delivered.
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

// Measured on the steady clock, so a change of the system clock during a run does not skew the
// timings.
double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// A missing file reads as 0 bytes rather than an error; callers detect failure through the command
// status or CheckArchive instead.
std::uint64_t FileSize(const std::string& path) {
  std::error_code error;
  const std::uint64_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

// Writes one file as a non-solid archive; false when that fails.
bool PackOne(const std::string& path, const Bytes& data, int level) {
  // EndArchive runs whatever BeginArchive or AddArchiveEntry returned, and the file is closed
  // before the result is judged, so a failing close also makes the call return false.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  ArchiveWriter writer;
  int result = BeginArchive(&writer, out, 0, level, 0, 0);
  // The name "F0" is two bytes long, which is the fixed two-byte name FixtureTable subtracts from
  // the archive size; 0x20 has the value of kAttrArchive.
  const ArchiveEntryInfo info = {"F0", 0x5A210000u, 0x20};
  if (result == kArchiveOk)
    result = AddArchiveEntry(&writer, &info, data.data(), static_cast<std::uint32_t>(data.size()), nullptr);
  EndArchive(&writer);
  return std::fclose(out) == 0 && result == kArchiveOk;
}

// Decodes and checks every entry: how many came back whole, or -1 when any
// did not.
int CheckArchive(const std::string& path) {
  struct Tally {
    int verified, failed;
  } tally = {0, 0};
  // The lambda captures nothing, so it converts to the host's plain function pointer and reaches
  // the tally through the user pointer; folder entries count neither way, and every other outcome
  // except kEntryWritten counts as a failure.
  auto note = [](void* user, const ExtractionContext*, int outcome, const char*) {
    Tally* t = static_cast<Tally*>(user);
    if (outcome == kEntryWritten)
      ++t->verified;
    else if (outcome != kEntryFolder)
      ++t->failed;
  };
  WalkHost host = {};
  host.user = &tally;
  host.entryDone = note;
  const std::int32_t result = CheckArchiveFile(path.c_str(), "", &host);
  // The verified count is returned only when the walk returns 0 and no entry failed: 3 written, 1
  // folder and 0 failed gives 3, while 3 written and 1 failed gives -1.
  return result == 0 && tally.failed == 0 ? tally.verified : -1;
}

// compressBound sizes a buffer that one-shot compress2 cannot overflow; on success compress2
// rewrites size to the real compressed length, which is returned, and any zlib error gives -1.
long Zlib9(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) return -1;
  return static_cast<long>(size);
}

// Stops with false at the first reference that cannot be read, packed or decoded; after a full
// pass it returns false only when some file came out larger than the original's.
bool FixtureTable(const std::string& scratch) {
  constexpr int kLevel = kMaxPackLevel;  // the original's sizes are of its best method
  std::printf("level %d, each file packed alone\n", kLevel);
  std::printf("%-14s %9s %9s %9s %9s %7s\n", "file", "size", "ours", "original", "zlib -9", "ratio");
  long sumOurs = 0, sumOriginal = 0, sumZlib = 0;
  bool worse = false;
  for (const Reference& reference : kReferences) {
    const Bytes data = ReadAll(fs::path(SETUP_FIXTURES_DIR) / "original" / reference.path);
    // Exactly one verified entry is required because the archive holds the single file.
    if (data.empty() || !PackOne(scratch, data, kLevel) || CheckArchive(scratch) != 1) {
      std::printf("%s: packing or the round trip failed\n", reference.path);
      return false;
    }
    // The packed size is the archive less its marker, main header and the
    // file header (32 bytes and the two-byte name).
    const long ours = static_cast<long>(FileSize(scratch)) - 7 - 13 - 32 - 2;
    const long zlib = Zlib9(data);
    std::printf("%-14s %9zu %9ld %9ld %9ld %7.3f\n", reference.path, data.size(), ours,
                reference.originalPacked, zlib,
                static_cast<double>(ours) / static_cast<double>(reference.originalPacked));
    sumOurs += ours;
    sumOriginal += reference.originalPacked;
    sumZlib += zlib;
    worse |= ours > reference.originalPacked;
  }
  std::printf("%-14s %9s %9ld %9ld %9ld %7.3f   (goal: at most 0.970, no file above 1)\n\n", "total", "",
              sumOurs, sumOriginal, sumZlib, static_cast<double>(sumOurs) / static_cast<double>(sumOriginal));
  return !worse;
}

// Each embedded single quote becomes '\'' (close, escaped quote, reopen), so it's becomes
// 'it'\''s' and the shell takes the path as one word.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a shell command: its seconds, or -1 when it fails.
double TimeCommand(const std::string& command) {
  // The time includes starting the shell that std::system runs, and any nonzero status, including
  // a command the shell cannot find, gives -1.
  const Clock::time_point start = Clock::now();
  const int status = std::system(command.c_str());
  const double seconds = Seconds(start);
  return status == 0 ? seconds : -1;
}

struct Row {
  std::string tool;
  double seconds;
  std::uint64_t size;
};

bool RunLevel(const PackCorpus& corpus, int level, const std::string& scratch, Row* row) {
  // Every level writes the same path, so each run overwrites the previous level's archive.
  const std::string archive = scratch + "/corpus.rar";
  row->tool = "mksetup pack --level " + std::to_string(level);
  std::fprintf(stderr, "%s ...\n", row->tool.c_str());
  row->seconds = TimeCommand(std::string(MKSETUP_PATH) + " pack --level " + std::to_string(level) + " -o " +
                             Quoted(archive) + " " + Quoted(corpus.folder) + " >/dev/null");
  row->size = FileSize(archive);
  // A failed command skips the check and forces -1, which can never equal the file count.
  const int verified = row->seconds < 0 ? -1 : CheckArchive(archive);
  if (verified != static_cast<int>(corpus.files.size())) {
    std::fprintf(stderr, "%s: packing failed or the archive does not decode (%d of %zu entries)\n",
                 row->tool.c_str(), verified, corpus.files.size());
    return false;
  }
  return true;
}

// `tool` compresses stdin to stdout; `unpack` the reverse.
bool RunReference(const PackCorpus& corpus, const std::string& concatenation, const char* tool,
                  const char* unpack, const std::string& scratch, Row* row) {
  const std::string packed = scratch + "/reference.out", decoded = scratch + "/reference.dec";
  row->tool = tool;
  std::fprintf(stderr, "%s ...\n", tool);
  // Only the compression is timed; the decode below serves solely to prove the output round-trips
  // to the concatenation byte for byte.
  row->seconds = TimeCommand(std::string(tool) + " -c <" + Quoted(concatenation) + " >" + Quoted(packed));
  row->size = FileSize(packed);
  if (row->seconds < 0 || TimeCommand(std::string(unpack) + " -c <" + Quoted(packed) + " >" + Quoted(decoded)) < 0 ||
      !SameAsConcatenation(corpus, decoded)) {
    std::fprintf(stderr, "%s: failed or does not decode to the input\n", tool);
    return false;
  }
  return true;
}

// All mksetup levels run first, then the three external tools on the same concatenation; any
// failure returns before a row is printed.
bool CorpusTable(const PackCorpus& corpus, const std::vector<int>& levels, const std::string& scratch) {
  std::vector<Row> rows;
  for (int level : levels) {
    Row row;
    if (!RunLevel(corpus, level, scratch, &row)) return false;
    rows.push_back(row);
  }
  const std::string concatenation = scratch + "/corpus.cat";
  if (!ConcatenateCorpus(corpus, concatenation)) return false;
  const char* const references[][2] = {{"gzip -6", "gzip -d"}, {"gzip -9", "gzip -d"}, {"xz -9", "xz -d"}};
  for (const auto& reference : references) {
    Row row;
    if (!RunReference(corpus, concatenation, reference[0], reference[1], scratch, &row)) return false;
    rows.push_back(row);
  }
  // xz -9 is the last reference, so the last row is the denominator of the ratio column.
  const double xz = static_cast<double>(rows.back().size);
  std::printf("%s: %zu files, %.2f MB\n", corpus.description.c_str(), corpus.files.size(),
              static_cast<double>(corpus.bytes) / 1e6);
  std::printf("%-24s %8s %12s %8s %8s\n", "tool", "seconds", "size", "MB/s", "/ xz -9");
  // MB/s is corpus bytes / 1e6 / seconds: 24e6 bytes packed in 2 s show 12.00.
  for (const Row& row : rows)
    std::printf("%-24s %8.2f %12llu %8.2f %8.3f\n", row.tool.c_str(), row.seconds,
                static_cast<unsigned long long>(row.size), static_cast<double>(corpus.bytes) / 1e6 / row.seconds,
                static_cast<double>(row.size) / xz);
  return true;
}

// Levels are cleared first; '1,3,5' gives {1,3,5}, while '1,,3', '1,x', '6' or an empty text fail.
// A trailing comma, as in '1,', still succeeds, and duplicates are kept.
bool ParseLevels(const char* text, std::vector<int>* levels) {
  levels->clear();
  for (const char* p = text; *p != '\0';) {
    char* end = nullptr;
    const long level = std::strtol(p, &end, 10);
    if (end == p || level < kMinPackLevel || level > kMaxPackLevel || (*end != ',' && *end != '\0')) return false;
    levels->push_back(static_cast<int>(level));
    p = *end == ',' ? end + 1 : end;
  }
  return !levels->empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> levels = {1, 2, 3, 4, 5};
  const char* folder = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc) {
      if (!ParseLevels(argv[++i], &levels)) {
        std::fprintf(stderr, "--levels takes levels 1 to 5 separated by commas\n");
        return 64;
      }
    } else if (argv[i][0] != '-' && folder == nullptr) {
      folder = argv[i];
    } else {
      std::fprintf(stderr, "usage: pack_bench [--levels 1,3,5] [CORPUS_DIR]\n");
      return 64;
    }
  }
  // The process id keeps concurrent runs from sharing one scratch folder.
  const std::string scratch = (fs::temp_directory_path() / ("pack_bench." + std::to_string(getpid()))).string();
  std::error_code error;
  fs::create_directories(scratch, error);
  PackCorpus corpus;
  bool ok = FixtureTable(scratch + "/fixture.rar");
  const bool haveCorpus =
      folder != nullptr ? OpenFolderCorpus(folder, &corpus) : MakeDefaultCorpus(scratch + "/corpus", &corpus);
  // ok is tested last, so the corpus table still runs after a failed fixture table, whose result
  // still decides the exit status.
  ok = haveCorpus && CorpusTable(corpus, levels, scratch) && ok;
  // remove_all deletes the default corpus's symbolic links themselves, not the package files they
  // point to.
  fs::remove_all(scratch, error);
  return ok ? 0 : 1;
}
