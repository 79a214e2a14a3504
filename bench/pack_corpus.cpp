/*
 * Builds the file list the benchmark packs and checks against: either every regular file below a
 * given folder, or a scratch folder of symbolic links to the files dpkg lists for two packages,
 * which is then listed the same way. ListFiles fills the sorted path list and the byte total.
 * ConcatenateCorpus writes the files in that order, and SameAsConcatenation reads them back in
 * that order, so both must be given the same PackCorpus.
 */
#include "bench/pack_corpus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Packages of priority "required": present wherever Debian runs, about 24 MB
// together on amd64.
const char* const kDefaultPackages[] = {"libc6", "perl-base"};
constexpr const char* kPackageLists = "/var/lib/dpkg/info";

// The package's file list: the plain one, or else the first by name of its
// architecture-qualified lists (libc6:amd64 before libc6:i386), so that every
// run on a machine packs the same files whatever order the folder lists in.
fs::path PackageList(const char* package) {
  std::error_code error;
  const fs::path plain = fs::path(kPackageLists) / (std::string(package) + ".list");
  if (fs::exists(plain, error)) return plain;
  std::vector<fs::path> qualified;
  // A directory error ends the scan quietly; min_element then picks the lexicographically smallest
  // qualified list.
  for (fs::directory_iterator it(kPackageLists, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(std::string(package) + ":", 0) == 0 && name.ends_with(".list")) qualified.push_back(it->path());
  }
  // The empty path makes the ifstream in MakeDefaultCorpus fail, which reports the package as
  // having no list.
  if (qualified.empty()) return {};
  return *std::min_element(qualified.begin(), qualified.end());
}

bool ListFiles(PackCorpus* corpus) {
  std::error_code error;
  corpus->files.clear();
  corpus->bytes = 0;
  // Following directory links lets a linked tree be walked. is_regular_file follows links, so a
  // link to a file counts, with its target's size.
  const auto options = fs::directory_options::follow_directory_symlink;
  for (fs::recursive_directory_iterator it(corpus->folder, options, error), end; !error && it != end;
       it.increment(error)) {
    if (!fs::is_regular_file(it->path(), error)) continue;
    corpus->files.push_back(it->path().string());
    corpus->bytes += fs::file_size(it->path(), error);
  }
  // Sorting fixes the order regardless of how the file system lists entries, so runs pack and
  // concatenate identically.
  std::sort(corpus->files.begin(), corpus->files.end());
  if (corpus->files.empty()) std::fprintf(stderr, "%s: no files to pack\n", corpus->folder.c_str());
  return !corpus->files.empty();
}

}  // namespace

bool OpenFolderCorpus(const char* folder, PackCorpus* corpus) {
  corpus->folder = folder;
  corpus->description = folder;
  return ListFiles(corpus);
}

bool MakeDefaultCorpus(const std::string& scratch, PackCorpus* corpus) {
  std::error_code error;
  corpus->folder = scratch;
  corpus->description = "files of";
  // Wiping the scratch folder first leaves only this run's links in it.
  fs::remove_all(scratch, error);
  for (const char* package : kDefaultPackages) {
    const fs::path list = PackageList(package);
    std::ifstream in(list);
    if (!in) {
      std::fprintf(stderr, "no file list of package %s in %s\n", package, kPackageLists);
      return false;
    }
    // The description grows to e.g. "files of libc6 perl-base", or with qualified names such as
    // libc6:amd64.
    corpus->description.append(" ").append(list.stem().string());
    for (std::string line; std::getline(in, line);) {
      const fs::path source(line);
      // Relative lines, folders and listed symbolic links are skipped, so each link points at a
      // real file rather than at another link.
      if (!source.is_absolute() || fs::is_symlink(source, error) || !fs::is_regular_file(source, error))
        continue;
      const fs::path link = fs::path(scratch) / source.relative_path();
      fs::create_directories(link.parent_path(), error);
      // A path listed twice, or by both packages, fails here with an ignored error and keeps its
      // first link.
      fs::create_symlink(source, link, error);
    }
  }
  return ListFiles(corpus);
}

bool ConcatenateCorpus(const PackCorpus& corpus, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& file : corpus.files) {
    std::ifstream in(file, std::ios::binary);
    out << in.rdbuf();
  }
  return static_cast<bool>(out);
}

bool SameAsConcatenation(const PackCorpus& corpus, const std::string& path) {
  std::ifstream whole(path, std::ios::binary);
  // Files are compared in 64 KiB chunks against the same number of bytes read from the combined
  // file.
  std::vector<char> expected(1 << 16), got(1 << 16);
  for (const std::string& file : corpus.files) {
    std::ifstream in(file, std::ios::binary);
    while (in) {
      in.read(expected.data(), static_cast<std::streamsize>(expected.size()));
      const std::streamsize count = in.gcount();
      whole.read(got.data(), count);
      // A short read of the combined file means it ended early, which fails just like differing
      // bytes.
      if (whole.gcount() != count || std::memcmp(expected.data(), got.data(), static_cast<std::size_t>(count)) != 0)
        return false;
    }
  }
  // After the last file the combined file must be exhausted, so any trailing extra byte also
  // fails.
  return whole.peek() == std::ifstream::traits_type::eof();
}
