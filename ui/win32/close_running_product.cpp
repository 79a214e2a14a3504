#include "common/product.h"
#include "ui/win32/setup_dialog.h"

namespace {

// A product window that survives WM_DESTROY, or keeps being found while its
// process winds down, must not keep the setup from showing.
constexpr int kMaxCloseAttempts = 8;
// A hung product must not hang the setup in a cross-process send either.
constexpr UINT kDestroyTimeoutMs = 5000;

}  // namespace

void CloseRunningProduct() {
  HWND previous = nullptr;
  for (int attempt = 0; attempt < kMaxCloseAttempts; ++attempt) {
    HWND window = FindWindowA(kProductWindowClass, nullptr);
    if (!window || window == previous) return;
    SendMessageTimeoutA(window, WM_DESTROY, 0, 0, SMTO_ABORTIFHUNG, kDestroyTimeoutMs, nullptr);
    previous = window;
  }
}
