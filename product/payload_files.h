// The files the setup installs, in packing order: the uninstaller removes
// exactly these. Generated at build time from demo/order.txt.
#pragma once

extern const char* const PayloadFiles[];
extern const int PayloadFileCount;
