#include "ui/win32/setup_dialog.h"

namespace {

constexpr int kBannerPoints = 24;
constexpr int kPointsPerInch = 72;

// Normal weight, ANSI, string precision, stroke clipping, draft quality,
// variable-pitch Swiss; the height is filled in from the screen's resolution.
LOGFONTA BannerFont = {0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_STRING_PRECIS,
                       CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                       "MS Sans Serif"};

// Made once and kept until the program ends: the banner shows it all along.
HFONT BannerFontHandle = nullptr;

}  // namespace

void ApplyBannerFont(HWND dialog, int bannerId) {
  HDC screen = GetDC(dialog);
  // Negative: a character height, not a cell height.
  BannerFont.lfHeight = MulDiv(-kBannerPoints, GetDeviceCaps(screen, LOGPIXELSY), kPointsPerInch);
  ReleaseDC(dialog, screen);
  if (!BannerFontHandle) BannerFontHandle = CreateFontIndirectA(&BannerFont);
  if (BannerFontHandle) {
    SendDlgItemMessageA(dialog, bannerId, WM_SETFONT, reinterpret_cast<WPARAM>(BannerFontHandle), 0);
  }
}
