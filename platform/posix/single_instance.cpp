// One running copy: a stand-in that keeps the names this process claimed, so
// that a test can play the second copy.
#include "platform/single_instance.h"

#include <algorithm>

#include "platform/posix_stand_ins.h"

int OsClaimSingleInstance(const char* name) {
  std::vector<std::string>& claimed = StandIns().claimedInstances;
  if (std::find(claimed.begin(), claimed.end(), name) != claimed.end()) return 1;
  claimed.push_back(name);
  return 0;
}
