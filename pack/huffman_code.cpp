#include "pack/huffman_code.h"

#include <algorithm>
#include <vector>

namespace {

struct MergeItem {
  std::uint64_t weight;
  int symbol;  // a leaf's symbol, or -1 for a package of two items of the level below
};

// Plain Huffman code lengths of the leaves (sorted by weight), the two-queue
// way; false when one passes `maxLength`. When none does, the code is as
// short as package-merge's, and far quicker to find.
bool HuffmanLengths(const std::vector<MergeItem>& leaves, int maxLength, std::uint8_t* lengths) {
  const std::size_t n = leaves.size();
  std::vector<std::uint64_t> weight(2 * n - 1);
  std::vector<std::size_t> parent(2 * n - 1);
  for (std::size_t i = 0; i < n; ++i) weight[i] = leaves[i].weight;
  // Internal nodes are made in order of weight: the lightest two of the
  // leaves left and the nodes not yet joined, a leaf first on a tie.
  std::size_t leaf = 0, node = n;
  auto lightest = [&](std::size_t made) {
    return leaf < n && (node >= made || weight[leaf] <= weight[node]) ? leaf++ : node++;
  };
  for (std::size_t made = n; made < 2 * n - 1; ++made) {
    const std::size_t a = lightest(made);
    const std::size_t b = lightest(made);
    weight[made] = weight[a] + weight[b];
    parent[a] = parent[b] = made;
  }
  std::vector<int> depth(2 * n - 1, 0);  // parents come after their children
  for (std::size_t i = 2 * n - 1; i-- > 0;) {
    if (i + 1 < 2 * n - 1) depth[i] = depth[parent[i]] + 1;
    if (i < n && depth[i] > maxLength) return false;
  }
  for (std::size_t i = 0; i < n; ++i) lengths[leaves[i].symbol] = static_cast<std::uint8_t>(depth[i]);
  return true;
}

}  // namespace

void BuildCodeLengths(const std::uint32_t* frequencies, int count, int maxLength, std::uint8_t* lengths) {
  std::vector<MergeItem> leaves;
  for (int s = 0; s < count; ++s) {
    lengths[s] = 0;
    if (frequencies[s] != 0) leaves.push_back({frequencies[s], s});
  }
  if (leaves.empty()) return;
  if (leaves.size() == 1) {
    lengths[leaves[0].symbol] = 1;
    return;
  }
  std::stable_sort(leaves.begin(), leaves.end(),
                   [](const MergeItem& a, const MergeItem& b) { return a.weight < b.weight; });
  if (HuffmanLengths(leaves, maxLength, lengths)) return;

  // levels[0] holds the leaves as the deepest denomination; each further level
  // merges the leaves with the pairs of the level before.
  std::vector<std::vector<MergeItem>> levels(static_cast<std::size_t>(maxLength));
  levels[0] = leaves;
  for (int level = 1; level < maxLength; ++level) {
    const std::vector<MergeItem>& below = levels[level - 1];
    std::vector<MergeItem> packages;
    for (std::size_t i = 0; i + 1 < below.size(); i += 2)
      packages.push_back({below[i].weight + below[i + 1].weight, -1});
    std::vector<MergeItem>& merged = levels[level];
    std::size_t a = 0, b = 0;
    while (a < leaves.size() || b < packages.size()) {
      if (b >= packages.size() || (a < leaves.size() && leaves[a].weight <= packages[b].weight))
        merged.push_back(leaves[a++]);
      else
        merged.push_back(packages[b++]);
    }
  }

  // The cheapest 2n-2 items of the top level make the code; every package
  // taken at a level stands for two items taken from the level below.
  std::size_t take = 2 * leaves.size() - 2;
  for (int level = maxLength - 1; level >= 0 && take > 0; --level) {
    std::size_t packagesTaken = 0;
    for (std::size_t i = 0; i < take; ++i) {
      const MergeItem& item = levels[level][i];
      if (item.symbol >= 0)
        ++lengths[item.symbol];
      else
        ++packagesTaken;
    }
    take = 2 * packagesTaken;
  }
}

void AssignCanonicalCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes) {
  int perLength[kMaxCodeLength + 1] = {};
  for (int s = 0; s < count; ++s) ++perLength[lengths[s]];
  perLength[0] = 0;
  std::uint32_t next[kMaxCodeLength + 1] = {};
  std::uint32_t code = 0;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    code = (code + static_cast<std::uint32_t>(perLength[length - 1])) << 1;
    next[length] = code;
  }
  for (int s = 0; s < count; ++s)
    codes[s] = lengths[s] != 0 ? static_cast<std::uint16_t>(next[lengths[s]]++) : 0;
}
