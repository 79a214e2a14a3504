// Linked with the extraction core and nothing else (no platform, install or
// dialog code): real archives, read into memory, are walked in check mode
// through the reader, the cipher and the decoder, and every entry verifies.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "archive/extract.h"
#include "archive/memory_input.h"
#include "common/product.h"

namespace {

void CountVerified(void* user, const ExtractionContext*, int outcome, const char*) {
  if (outcome == kEntryWritten) ++*static_cast<int*>(user);
}

// The walk's result for the archive `name`; `verified` counts its good entries.
std::int32_t CheckArchive(const char* name, const char* password, int* verified) {
  std::ifstream file(std::string(SETUP_FIXTURES_DIR) + "/" + name, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  MemoryInput memory = {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0};
  const ArchiveInput archive = InputFromMemory(&memory);
  WalkHost host = {};
  host.user = verified;
  host.entryDone = CountVerified;
  const WalkOptions options = {1, nullptr, nullptr, &host};
  char noFolder[kPathSize] = "";
  return RunExtraction(&archive, noFolder, password, &options);
}

}  // namespace

int main() {
  const struct {
    const char* name;
    const char* password;
    int entries;
  } cases[] = {
      {"rar202-comment-nopsw.rar", "", 2},   // stored
      {"test_v2solid5.rar", "", 2},          // packed, the second entry solid
      {"rar202-comment-psw.rar", "password", 2},  // packed and enciphered
  };
  int failures = 0;
  for (const auto& c : cases) {
    int verified = 0;
    const std::int32_t result = CheckArchive(c.name, c.password, &verified);
    if (result != kExtractOk || verified != c.entries) {
      std::fprintf(stderr, "%s: result %d, %d of %d entries verified\n", c.name, result, verified, c.entries);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
