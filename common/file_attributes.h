// Windows file attributes: what an archive entry carries and what the
// extracted file receives.
#pragma once
#include <cstdint>

inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrVolumeLabel = 0x08;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
// A symbolic link, junction or other reparse point: followed by nothing that
// writes into the target folder.
inline constexpr std::uint32_t kAttrReparsePoint = 0x400;
