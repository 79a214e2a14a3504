/*
 * Cuts the writable file pattern at its first '*', leaving the stem.
 */
#include "common/product.h"

char FileStem[] = "TVXLT*.*";

void CutFileStem() {
  for (char* p = FileStem; *p; ++p) {
    if (*p == '*') {
      *p = '\0';
      return;
    }
  }
}
