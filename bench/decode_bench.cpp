// Decoder throughput: the packed entries of the given RAR 2.0 archives decoded
// through UnpackEntry with the output discarded, against zlib's inflate of the
// same plaintexts compressed at level 9, in the same run. Both round trips are
// checked before anything is timed. Times are the thread's processor time, so
// other work on a shared machine disturbs the figures less than it would wall
// time; the rounds alternate and the best of each side counts.
//
//   decode_bench [--seconds S] archive.rar...   (default: the fixture archives)
#include <zlib.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/corpus.h"

namespace {

constexpr int kRounds = 7;  // the best round of each side counts

struct ZlibEntry {
  std::vector<std::uint8_t> compressed;
  std::size_t plainSize;
};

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

bool CheckRarRoundTrip(const std::vector<CorpusArchive>& corpus) {
  for (const CorpusArchive& archive : corpus) {
    DecoderRun run;
    StartDecoderRun(&run);
    for (const CorpusEntry& entry : archive.entries) {
      std::vector<std::uint8_t> replayed;
      DecodeCorpusEntry(&run, entry, &replayed);
      if (replayed != entry.plain) {
        std::fprintf(stderr, "%s: %s decodes differently on replay\n", archive.path.c_str(), entry.name.c_str());
        EndDecoderRun(&run);
        return false;
      }
    }
    EndDecoderRun(&run);
  }
  return true;
}

bool Inflate(const ZlibEntry& entry, std::vector<std::uint8_t>* out) {
  uLongf size = static_cast<uLongf>(out->size());
  return uncompress(out->data(), &size, entry.compressed.data(), static_cast<uLong>(entry.compressed.size())) ==
             Z_OK && size == entry.plainSize;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 0.3;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      paths.push_back(argv[i]);
    }
  }
  if (paths.empty()) {
    for (const char* name : {"test_v2.rar", "test_v2solid5.rar", "Rar2.rar"}) {
      paths.push_back(std::string(SETUP_FIXTURES_DIR) + "/" + name);
    }
  }

  std::vector<CorpusArchive> corpus;
  std::size_t plainBytes = 0;
  std::size_t entryCount = 0;
  for (const std::string& path : paths) {
    CorpusArchive archive;
    if (!LoadCorpusArchive(path.c_str(), &archive)) {
      std::fprintf(stderr, "%s: no RAR 2.0 archive found\n", path.c_str());
      return 2;
    }
    for (const CorpusEntry& entry : archive.entries) plainBytes += entry.plain.size();
    entryCount += archive.entries.size();
    corpus.push_back(std::move(archive));
  }
  if (plainBytes == 0) {
    std::fprintf(stderr, "no packed entries to decode\n");
    return 2;
  }
  if (!CheckRarRoundTrip(corpus)) return 1;

  std::vector<ZlibEntry> zlibCorpus;
  std::size_t largest = 0;
  for (const CorpusArchive& archive : corpus) {
    for (const CorpusEntry& entry : archive.entries) {
      ZlibEntry z{std::vector<std::uint8_t>(compressBound(static_cast<uLong>(entry.plain.size()))), entry.plain.size()};
      uLongf size = static_cast<uLongf>(z.compressed.size());
      compress2(z.compressed.data(), &size, entry.plain.data(), static_cast<uLong>(entry.plain.size()), 9);
      z.compressed.resize(size);
      largest = std::max(largest, entry.plain.size());
      zlibCorpus.push_back(std::move(z));
    }
  }
  std::vector<std::uint8_t> inflated(largest + 1);
  {
    std::size_t i = 0;
    for (const CorpusArchive& archive : corpus) {
      for (const CorpusEntry& entry : archive.entries) {
        if (!Inflate(zlibCorpus[i++], &inflated) ||
            std::memcmp(inflated.data(), entry.plain.data(), entry.plain.size()) != 0) {
          std::fprintf(stderr, "zlib round trip failed for %s\n", entry.name.c_str());
          return 1;
        }
      }
    }
  }

  DecoderRun run;
  StartDecoderRun(&run);
  double bestRar = 0;
  double bestZlib = 0;
  for (int round = 0; round < kRounds; ++round) {
    const double rar = PassesPerSecond(seconds, [&] {
      for (const CorpusArchive& archive : corpus) {
        for (const CorpusEntry& entry : archive.entries) DecodeCorpusEntry(&run, entry, nullptr);
      }
    });
    const double zlib = PassesPerSecond(seconds, [&] {
      for (const ZlibEntry& entry : zlibCorpus) Inflate(entry, &inflated);
    });
    bestRar = std::max(bestRar, rar);
    bestZlib = std::max(bestZlib, zlib);
  }
  EndDecoderRun(&run);

  const double megabytes = static_cast<double>(plainBytes) / 1e6;
  std::printf("corpus: %zu entries, %zu bytes unpacked, from %zu archive(s)\n", entryCount, plainBytes,
              corpus.size());
  std::printf("UnpackEntry: %8.1f MB/s\n", bestRar * megabytes);
  std::printf("zlib inflate: %8.1f MB/s\n", bestZlib * megabytes);
  std::printf("ratio: %.2f\n", bestRar / bestZlib);
  return 0;
}
