/*
 * Builds the uninstall entry's key name from the prefix and the product name.
 */
#include "common/registry_names.h"

#include "common/paths.h"
#include "common/product.h"

int ComposeUninstallKey(char* key) { return JoinPath(key, kUninstallKeyPrefix, kProductName); }
