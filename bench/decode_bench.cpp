// Decoder throughput against two DEFLATE decoders, in one run on the same
// bytes. A corpus folder is packed by `mksetup pack --level 5` into one solid
// archive; its entries, in archive order, are decoded through UnpackEntry with
// the CRC-32 of the output kept as extraction keeps it. The same plaintexts,
// concatenated in that order and gzip-compressed at level 9, are decoded by
// zlib's inflate and by libdeflate, both of which check the gzip CRC-32 too.
// Every decoder's output is compared with the files on disk before anything is
// timed. Times are the thread's processor time, so other work on a shared
// machine disturbs the figures less than it would wall time; the rounds
// alternate and the best of each decoder counts.
//
//   decode_bench [--seconds S] [--keep DIR] [CORPUS_DIR]
//
// Without CORPUS_DIR the corpus is the default one of the compressor benchmark
// (the files of two packages every Debian system has). --keep DIR leaves the
// archive and the gzip file there (corpus.rar, corpus.gz) for timing whole
// processes on them.
#include <libdeflate.h>
#include <unistd.h>
#include <zlib.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "bench/corpus.h"
#include "bench/pack_corpus.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kRounds = 7;        // the best round of each decoder counts
constexpr int kPackLevel = 5;     // the compressor's default and smallest
constexpr int kGzipLevel = 9;
constexpr int kGzipWindowBits = 15 + 16;  // the largest window, with a gzip wrapper
constexpr int kGzipMemLevel = 8;          // what gzip itself uses

double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs `pass` until `seconds` of processor time have gone by; returns passes
// per second.
template <typename Pass>
double PassesPerSecond(double seconds, Pass pass) {
  const double start = ThreadSeconds();
  long passes = 0;
  double elapsed = 0;
  do {
    pass();
    ++passes;
    elapsed = ThreadSeconds() - start;
  } while (elapsed < seconds);
  return passes / elapsed;
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool ReadWholeFile(const fs::path& path, Bytes* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteWholeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The plaintext of every entry, in archive order, read from the corpus folder
// (archive names use '\').
bool ReadEntryFiles(const PackCorpus& corpus, const CorpusArchive& archive, Bytes* plain) {
  plain->clear();
  for (const CorpusEntry& entry : archive.entries) {
    std::string name = entry.name;
    std::replace(name.begin(), name.end(), '\\', '/');
    Bytes file;
    if (!ReadWholeFile(fs::path(corpus.folder) / name, &file)) {
      std::fprintf(stderr, "%s: no such file in %s\n", name.c_str(), corpus.folder.c_str());
      return false;
    }
    plain->insert(plain->end(), file.begin(), file.end());
  }
  return true;
}

// Our decoder over the whole archive; with `out`, the bytes are collected.
// False when an entry's CRC-32 differs from its header's.
bool DecodeArchive(DecoderRun* run, const CorpusArchive& archive, Bytes* out) {
  bool allMatch = true;
  for (const CorpusEntry& entry : archive.entries) {
    DecodeCorpusEntry(run, entry, out);
    allMatch = allMatch && ~run->crc == entry.crc;
  }
  return allMatch;
}

bool GzipCompress(const Bytes& plain, Bytes* packed) {
  z_stream stream = {};
  if (deflateInit2(&stream, kGzipLevel, Z_DEFLATED, kGzipWindowBits, kGzipMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  packed->resize(deflateBound(&stream, static_cast<uLong>(plain.size())));
  stream.next_in = const_cast<Bytef*>(plain.data());
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = packed->data();
  stream.avail_out = static_cast<uInt>(packed->size());
  const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  packed->resize(stream.total_out);
  deflateEnd(&stream);
  return done;
}

// zlib's inflate of the gzip stream into `out` (sized to the plaintext); it
// checks the gzip CRC-32 and size.
bool ZlibInflate(const Bytes& packed, Bytes* out) {
  z_stream stream = {};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = out->data();
  stream.avail_out = static_cast<uInt>(out->size());
  const bool done = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == out->size();
  inflateEnd(&stream);
  return done;
}

// libdeflate's gzip decoder, which checks the CRC-32 and size as well.
bool LibdeflateInflate(libdeflate_decompressor* decompressor, const Bytes& packed, Bytes* out) {
  std::size_t produced = 0;
  return libdeflate_gzip_decompress(decompressor, packed.data(), packed.size(), out->data(), out->size(),
                                    &produced) == LIBDEFLATE_SUCCESS &&
         produced == out->size();
}

struct Options {
  double seconds = 0.3;
  const char* keep = nullptr;
  const char* folder = nullptr;
};

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      options->seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      options->keep = argv[++i];
    } else if (argv[i][0] != '-' && options->folder == nullptr) {
      options->folder = argv[i];
    } else {
      return false;
    }
  }
  return options->seconds > 0;
}

int Run(const Options& options, const std::string& scratch) {
  PackCorpus corpus;
  const bool haveCorpus = options.folder ? OpenFolderCorpus(options.folder, &corpus)
                                         : MakeDefaultCorpus(scratch + "/corpus", &corpus);
  if (!haveCorpus) return 2;
  const std::string outputs = options.keep ? options.keep : scratch;
  const std::string archivePath = outputs + "/corpus.rar";
  const std::string gzipPath = outputs + "/corpus.gz";
  std::fprintf(stderr, "mksetup pack --level %d ...\n", kPackLevel);
  const std::string pack = std::string(MKSETUP_PATH) + " pack --level " + std::to_string(kPackLevel) + " -o " +
                           Quoted(archivePath) + " " + Quoted(corpus.folder) + " >/dev/null";
  CorpusArchive archive;
  if (std::system(pack.c_str()) != 0 || !LoadCorpusArchive(archivePath.c_str(), &archive) ||
      archive.entries.empty()) {
    std::fprintf(stderr, "%s: packing failed or the archive holds no packed entry\n", corpus.folder.c_str());
    return 2;
  }
  Bytes plain;
  if (!ReadEntryFiles(corpus, archive, &plain)) return 2;

  Crc32Table crcTable;
  BuildCrcTable(&crcTable);
  DecoderRun run;
  StartDecoderRun(&run);
  run.crcTable = &crcTable;
  Bytes decoded;
  const bool oursExact = DecodeArchive(&run, archive, &decoded) && decoded == plain;

  std::fprintf(stderr, "gzip -%d ...\n", kGzipLevel);
  Bytes gzip;
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  Bytes zlibOut(plain.size()), libdeflateOut(plain.size());
  const bool referencesExact = GzipCompress(plain, &gzip) && ZlibInflate(gzip, &zlibOut) && zlibOut == plain &&
                               LibdeflateInflate(decompressor, gzip, &libdeflateOut) && libdeflateOut == plain &&
                               (!options.keep || WriteWholeFile(gzipPath, gzip));
  if (!oursExact || !referencesExact) {
    std::fprintf(stderr, "%s\n", oursExact ? "a reference does not give the corpus back"
                                           : "UnpackEntry does not give the corpus back");
    libdeflate_free_decompressor(decompressor);
    EndDecoderRun(&run);
    return 1;
  }

  double bestOurs = 0, bestZlib = 0, bestLibdeflate = 0;
  bool allMatch = true;
  for (int round = 0; round < kRounds; ++round) {
    bestOurs = std::max(bestOurs, PassesPerSecond(options.seconds, [&] {
                          allMatch = DecodeArchive(&run, archive, nullptr) && allMatch;
                        }));
    bestZlib = std::max(bestZlib, PassesPerSecond(options.seconds, [&] { ZlibInflate(gzip, &zlibOut); }));
    bestLibdeflate = std::max(bestLibdeflate, PassesPerSecond(options.seconds, [&] {
                                LibdeflateInflate(decompressor, gzip, &libdeflateOut);
                              }));
  }
  libdeflate_free_decompressor(decompressor);
  EndDecoderRun(&run);
  if (!allMatch) {
    std::fprintf(stderr, "a timed pass gave another CRC-32\n");
    return 1;
  }

  const double megabytes = static_cast<double>(plain.size()) / 1e6;
  std::printf("corpus: %s, %zu entries, %zu bytes; solid archive %zu bytes, gzip -%d %zu bytes\n",
              corpus.description.c_str(), archive.entries.size(), plain.size(),
              static_cast<std::size_t>(fs::file_size(archivePath)), kGzipLevel, gzip.size());
  std::printf("UnpackEntry + CRC-32: %8.1f MB/s\n", bestOurs * megabytes);
  std::printf("zlib inflate (gzip):  %8.1f MB/s\n", bestZlib * megabytes);
  std::printf("libdeflate (gzip):    %8.1f MB/s\n", bestLibdeflate * megabytes);
  std::printf("ours / libdeflate: %.2f   ours / zlib: %.2f\n", bestOurs / bestLibdeflate, bestOurs / bestZlib);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: decode_bench [--seconds S] [--keep DIR] [CORPUS_DIR]\n");
    return 64;
  }
  const std::string scratch = (fs::temp_directory_path() / ("decode_bench." + std::to_string(getpid()))).string();
  std::error_code error;
  fs::create_directories(scratch, error);
  if (options.keep) fs::create_directories(options.keep, error);
  const int status = Run(options, scratch);
  fs::remove_all(scratch, error);
  return status;
}
