// One running copy of a program at a time, by a name all copies share.
#pragma once

// Claims `name` for this process until it ends: 0 claimed, 1 when another
// running process holds it already (or it cannot be told).
int OsClaimSingleInstance(const char* name);
