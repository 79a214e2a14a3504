// mksetup pack: packs a folder into one solid archive, as a plain archive or
// appended to the setup program's stub where the setup's own scan finds it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "archive/reader.h"
#include "common/product.h"
#include "install/extraction_files.h"
#include "pack/archive_writer.h"
#include "pack/stream_packer.h"
#include "platform/file_system.h"
#include "tools/mksetup/arguments.h"
#include "tools/mksetup/command.h"
#include "tools/mksetup/output_target.h"
#include "tools/mksetup/payload_files.h"

const char kPackUsage[] =
    "usage: mksetup pack [--stub EXE] [--level 1..5] [--encrypt] [--order LISTFILE] [-o OUT] DIR\n"
    "Packs every file below DIR into one solid RAR 2.0 archive: first the files\n"
    "LISTFILE names (relative paths, one a line), in its order, then the rest by\n"
    "kind (extension, then name), each file right behind an earlier one with the\n"
    "same content or, within a kind, one alike in content. With --stub the result\n"
    "is EXE, zeros up to offset 98,304 and the archive: a setup program that\n"
    "installs DIR. --level trades speed for size: 1 to 3 take the best match at\n"
    "each place and need about 25 MB of memory, 4 and 5 (the default, the\n"
    "smallest) parse for the fewest bits and need about 70 MB (and use a second\n"
    "processor when there is one), whatever the size of the files, which are read\n"
    "in pieces, plus about 2.5 KB a file. --encrypt enciphers every entry with the\n"
    "setup program's password. OUT defaults to setup.exe with --stub and to\n"
    "archive.rar without. The output is decoded and checked before it takes its\n"
    "name. SOURCE_DATE_EPOCH caps the stored file times.\n";

namespace {

namespace fs = std::filesystem;

// Where the setup program expects its archive, and the last offset its scan
// can find a marker at (the main header's type byte must lie within the
// 250,000 bytes it reads from offset 7).
constexpr std::int64_t kSetupArchiveOffset = 98304;
// Stubs whose padded end lies past this offset are refused in WriteStub.
constexpr std::int64_t kLastMarkerOffset = 249996;
// Pack failures exit with 1, apart from the usage code 64.
constexpr int kExitFailed = 1;
// Inputs this large get a progress line on a terminal.
constexpr std::uint64_t kProgressThreshold = 8u << 20;
// The largest size a signed 32-bit field holds, a byte under 2 GiB.
constexpr std::uint64_t kMaxEntrySize = 0x7FFFFFFF;

// The parsed command line. Null stub means a plain archive and null order means no list; output is
// always set before use.
struct PackRequest {
  const char* folder;
  const char* stub;
  const char* order;
  const char* output;
  int level;
  bool encrypt;
};

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
  return _isatty(_fileno(stream)) != 0;
#else
  return isatty(fileno(stream)) != 0;
#endif
}

// Succeeds only with exactly `expected` bytes. The extra fgetc catches a file that grew after its
// size was taken, and a short read catches one that shrank.
int ReadWholeFile(const fs::path& path, std::uint64_t expected, std::vector<std::uint8_t>* bytes) {
  std::FILE* in = OpenPayloadFile(path);
  if (in == nullptr) return 1;
  bytes->resize(expected);
  const std::size_t got = std::fread(bytes->data(), 1, bytes->size(), in);
  const bool more = std::fgetc(in) != EOF;
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  return got == expected && !more && !failed ? 0 : 1;
}

// The first offset at which the setup program's scan accepts an archive, when
// it would accept one inside the stub itself.
std::int64_t FindMarkerInStub(const std::vector<std::uint8_t>& stub) {
  // The type byte follows the marker and the two-byte header CRC.
  const std::size_t typeOffset = sizeof kMarkerBlock + 2;  // marker, header CRC, then the type
  // The search starts at sizeof kMarkerBlock, and a marker whose type byte would lie past the
  // stub's end is not considered.
  for (std::size_t k = sizeof kMarkerBlock; k + typeOffset < stub.size(); ++k)
    if (std::memcmp(stub.data() + k, kMarkerBlock, sizeof kMarkerBlock) == 0 &&
        stub[k + typeOffset] == kBlockMain)
      return static_cast<std::int64_t>(k);
  return -1;
}

// Writes the stub and the zeros after it; `archiveStart` receives the offset
// the archive begins at.
int WriteStub(const PackRequest& request, std::FILE* out, std::int64_t* archiveStart) {
  *archiveStart = 0;
  // Without a stub, the archive starts at offset 0 of the output.
  if (request.stub == nullptr) return 0;
  std::error_code error;
  const std::uint64_t size = fs::file_size(request.stub, error);
  std::vector<std::uint8_t> stub;
  if (error || ReadWholeFile(request.stub, size, &stub) != 0) {
    PrintProblem(request.stub, "cannot read the stub");
    return kExitFailed;
  }
  // The archive starts at 98,304 or right after a longer stub. A 40,000-byte stub gets 58,304 zero
  // bytes after it; a 120,000-byte stub gets none, and the archive starts at 120,000.
  const std::int64_t start = std::max<std::int64_t>(static_cast<std::int64_t>(size), kSetupArchiveOffset);
  if (start > kLastMarkerOffset) {
    PrintProblem(request.stub,
                 "the stub is %llu bytes; the setup program finds no archive that starts after "
                 "offset %lld",
                 static_cast<unsigned long long>(size), static_cast<long long>(kLastMarkerOffset));
    return kExitFailed;
  }
  // A marker already in the stub would be found before the appended archive.
  const std::int64_t ownMarker = FindMarkerInStub(stub);
  if (ownMarker >= 0) {
    PrintProblem(request.stub, "the stub holds an archive marker of its own at offset %lld",
                 static_cast<long long>(ownMarker));
    return kExitFailed;
  }
  // resize fills the gap with zeros up to `start`.
  stub.resize(static_cast<std::size_t>(start), 0);
  if (std::fwrite(stub.data(), 1, stub.size(), out) != stub.size()) return kExitFailed;
  *archiveStart = start;
  return 0;
}

// Returns -1 only when nothing was read and the stream has an error; at end of file it returns 0.
std::int64_t ReadFromFile(void* user, std::uint8_t* buffer, std::uint32_t size) {
  std::FILE* in = static_cast<std::FILE*>(user);
  const std::size_t got = std::fread(buffer, 1, size, in);
  return got == 0 && std::ferror(in) ? -1 : static_cast<std::int64_t>(got);
}

// Lets the packer read the same file again from its start; returns fseek's 0 on success.
int RewindFile(void* user) { return std::fseek(static_cast<std::FILE*>(user), 0, SEEK_SET); }

// The progress line: shown on a terminal for large inputs, redrawn when the
// percentage moves.
struct Progress {
  bool shown;
  std::uint64_t total;
  std::uint64_t done;
  int percent;
  const char* name;
};

// Redraws only when the whole percentage changes. Total is nonzero because the line is shown only
// at 8 MiB or more; 4 MiB done of 10 MiB gives 40.
void ShowProgress(void* user, std::uint32_t bytes) {
  Progress* progress = static_cast<Progress*>(user);
  progress->done += bytes;
  const int percent = static_cast<int>(progress->done * 100 / progress->total);
  if (percent == progress->percent) return;
  progress->percent = percent;
  // '\r' redraws over the same line; the name is padded or cut to 60 columns.
  std::fprintf(stderr, "\r%3d%%  %-60.60s", percent, progress->name);
  std::fflush(stderr);
}

int PackFiles(const PackRequest& request, const std::vector<PayloadFile>& files, std::FILE* out) {
  std::int64_t archiveStart = 0;
  if (WriteStub(request, out, &archiveStart) != 0) return kExitFailed;
  // A percent of -1 makes the first callback always draw.
  Progress progress = {false, 0, 0, -1, ""};
  for (const PayloadFile& file : files) progress.total += file.size;
  progress.shown = progress.total >= kProgressThreshold && IsTerminal(stderr);
  ArchiveWriter writer;
  // The Begin result is checked by the loop condition, so a failure here packs nothing and is
  // reported after EndArchive.
  int result = BeginArchive(&writer, out, archiveStart, request.level, request.encrypt ? 1 : 0, 1);
  if (progress.shown) {
    writer.progress = ShowProgress;
    writer.progressUser = &progress;
  }
  std::string tooLarge;  // the file that would take the archive past 2 GiB
  bool inputFailed = false;
  std::uint64_t packedBytes = 0;
  // The loop stops at the first result other than kArchiveOk.
  for (std::size_t i = 0; result == kArchiveOk && i < files.size(); ++i) {
    const PayloadFile& file = files[i];
    const std::string shown = file.path.generic_string();
    progress.name = file.archiveName.c_str();
    // This check makes the 32-bit cast at the AddArchiveEntryFrom call below lossless.
    if (file.size > kMaxEntrySize) {
      PrintProblem(shown.c_str(), "larger than an archive entry can be (2 GiB)");
      inputFailed = true;
      break;
    }
    std::FILE* in = OpenPayloadFile(file.path);
    if (in == nullptr) {
      PrintProblem(shown.c_str(), "cannot read the file");
      inputFailed = true;
      break;
    }
    const EntrySource source = {ReadFromFile, RewindFile, in};
    const ArchiveEntryInfo info = {file.archiveName.c_str(), file.dosTime, kAttrArchive, file.twinFollows};
    const std::int64_t before = writer.offset;
    result = AddArchiveEntryFrom(&writer, &info, static_cast<std::uint32_t>(file.size), &source, nullptr);
    std::fclose(in);
    // The bytes this entry added to the archive, measured by the writer's offset.
    packedBytes += static_cast<std::uint64_t>(writer.offset - before);
    if (result == kArchiveTooLarge) tooLarge = shown;
    if (result == kArchiveReadFailed) {
      PrintProblem(shown.c_str(), "cannot read the file (or it changed while being read)");
      inputFailed = true;
    }
  }
  // 70 spaces cover the 66 columns a progress line takes, then the cursor returns to the line
  // start.
  if (progress.shown) std::fprintf(stderr, "\r%70s\r", "");
  // Called on every path, failures included, before anything is returned.
  EndArchive(&writer);
  // Input failures were reported when they happened, so no second message follows.
  if (inputFailed) return kExitFailed;
  if (result == kArchiveTooLarge) PrintProblem(tooLarge.c_str(), "the archive would pass 2 GiB");
  if (result == kArchiveNoMemory) PrintProblem(request.folder, "out of memory");
  // errno is read right after the failed write and close, before any other call can change it.
  if (result == kArchiveWriteFailed) PrintProblem(request.output, "cannot write: %s", std::strerror(errno));
  if (result != kArchiveOk) return kExitFailed;
  // Bytes packed are the input total; the archive size leaves out the stub and its padding.
  std::printf("%u file%s, %llu bytes packed into %llu\n", static_cast<unsigned>(files.size()),
              files.size() == 1 ? "" : "s", static_cast<unsigned long long>(progress.total),
              static_cast<unsigned long long>(packedBytes));
  return 0;
}

// Decodes and checksums every entry of the archive just written, before it
// takes the output's name: a compressor fault shows here, at build time, and
// not on the machines the setup goes to. About a twentieth of level 1's time.
std::int32_t CheckWritten(const char* path) { return CheckArchiveFile(path, kArchivePassword, nullptr); }

}  // namespace

int RunPack(int argc, char** argv) {
  // Without --level, the largest level is used.
  PackRequest request = {nullptr, nullptr, nullptr, nullptr, kMaxPackLevel, false};
  const char* level = nullptr;
  const char* output = nullptr;
  const char* outputLong = nullptr;
  ValueOption options[] = {{"--stub", &request.stub},   {"--level", &level},
                           {"--order", &request.order}, {"-o", &output},
                           {"--output", &outputLong},   {"--encrypt", nullptr, &request.encrypt}};
  Arguments arguments;
  const int parsed = ParseCommandLine(argc, argv, kPackUsage, options, 6, 1, &arguments);
  if (parsed != kParsedGoOn) return parsed;
  if (level != nullptr) {
    char* end = nullptr;
    const long value = std::strtol(level, &end, 10);
    // Rejects an empty value, trailing text such as "3x", and numbers outside 1..5.
    if (*level == '\0' || *end != '\0' || value < kMinPackLevel || value > kMaxPackLevel)
      return UsageError(kPackUsage, "--level must be 1 to 5, not '%s'", level);
    request.level = static_cast<int>(value);
  }
  request.folder = arguments.operands[0];
  // The output is -o, else --output, else a default chosen by whether a stub was given.
  request.output = output ? output : outputLong ? outputLong : request.stub ? "setup.exe" : "archive.rar";

  std::vector<PayloadFile> files;
  // On failure, pack stops before anything is created; any message is CollectPayload's.
  if (CollectPayload(request.folder, request.order, &files) != 0) return kExitFailed;

  // Build beside the target and rename at the end, so a failure never leaves
  // a half-written archive under the target's name.
  const std::string partial = std::string(request.output) + ".part";
  const PackInputs inputs = {request.stub, request.order, &files};
  // Both names are checked: the .part file is removed and recreated, and it is then renamed over
  // the output.
  if (CheckReplaceable(request.output, inputs) != 0 || CheckReplaceable(partial.c_str(), inputs) != 0)
    return kExitFailed;
  std::FILE* out = CreateFresh(partial.c_str());
  if (out == nullptr) {
    PrintProblem(partial.c_str(), "cannot create: %s", std::strerror(errno));
    return kExitFailed;
  }
  int result = PackFiles(request, files, out);
  // fclose flushes buffered data, so it can be the first write to fail; it is reported only when
  // nothing failed before.
  if (std::fclose(out) != 0 && result == 0) {
    PrintProblem(partial.c_str(), "cannot write: %s", std::strerror(errno));
    result = kExitFailed;
  }
  // Checked with the setup password, which decodes entries whether or not --encrypt was given.
  if (result == 0 && CheckWritten(partial.c_str()) != 0) {
    PrintProblem(request.output, "the archive just packed does not decode as it should; nothing was written");
    result = kExitFailed;
  }
  std::error_code error;
  if (result == 0) {
    // The rename replaces an existing output with the finished archive in one step.
    fs::rename(partial, request.output, error);
    if (error) {
      PrintProblem(request.output, "cannot create: %s", error.message().c_str());
      result = kExitFailed;
    }
  }
  // Any failure removes the partial file; an error from that removal is ignored.
  if (result != 0) fs::remove(partial, error);
  return result;
}
