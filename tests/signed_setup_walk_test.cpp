// A signed setup program: the signature's certificate table follows the
// archive, padded to eight bytes. The walk must end cleanly at the archive's
// end, in check mode and when installing, whatever the padding and the
// certificate's size.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive/extract.h"
#include "archive/extraction_context.h"
#include "archive/walk.h"
#include "common/product.h"
#include "install/extraction_files.h"
#include "tests/support_extraction.h"

namespace {

using Outcomes = std::vector<std::pair<std::string, int>>;

void Collect(void* user, const ExtractionContext* context, int outcome, const char*) {
  static_cast<Outcomes*>(user)->emplace_back(context->fileName, outcome);
}

// WIN_CERTIFICATE: its length, revision 2.0, type PKCS#7 signed data, then
// DER bytes (a SEQUENCE with a two-byte length, as signers write them).
std::string CertificateTable(std::uint32_t length) {
  std::string table;
  for (int i = 0; i < 4; ++i) table += static_cast<char>(length >> (8 * i));
  table += std::string("\x00\x02\x02\x00\x30\x82", 6);
  for (std::uint32_t i = static_cast<std::uint32_t>(table.size()); i < length; ++i) {
    table += static_cast<char>(i * 131 + 7);
  }
  return table;
}

using SignedSetupWalk = ExtractionTest;

TEST_F(SignedSetupWalk, EndsCleanlyBeforeTheCertificateTable) {
  StoredArchive archive;
  archive.entries = {Stored("A.TXT", "alpha"), Stored("DOCS\\B.TXT", "bravo bravo")};
  const std::string archiveBytes = BuildStoredArchive(archive);
  constexpr std::size_t kImageSize = 4096;
  const Outcomes expected = {{"A.TXT", kEntryWritten}, {"DOCS\\B.TXT", kEntryWritten}};
  for (std::uint32_t certificate : {8u, 0x5F8u, 0x1774u, 0x7374u}) {
    for (std::size_t padding = 0; padding < 8; ++padding) {
      SCOPED_TRACE(testing::Message() << "certificate " << certificate << ", padding " << padding);
      // The signer names the table in the image's data directory.
      const auto tableOffset = static_cast<std::uint32_t>(kImageSize + archiveBytes.size() + padding);
      const std::string image = SignedPeImage(kImageSize, tableOffset, certificate);
      ASSERT_TRUE(WriteFileBytes(archivePath_, image + archiveBytes + std::string(padding, '\0') +
                                                   CertificateTable(certificate)));
      Outcomes outcomes;
      WalkHost host = {};
      host.user = &outcomes;
      host.entryDone = Collect;
      EXPECT_EQ(CheckArchiveFile(archivePath_.c_str(), kArchivePassword, &host), kExtractOk);
      EXPECT_EQ(outcomes, expected);
      EXPECT_EQ(ExtractFile(archivePath_), kExtractOk);
      EXPECT_EQ(ReadFileBytes(Target("DOCS/B.TXT")), "bravo bravo");
      EXPECT_TRUE(RecordedMessages().empty());
    }
  }
}

}  // namespace
