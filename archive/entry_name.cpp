// Under flag 0x0200 the name field holds the 8-bit name, a zero byte, then the
// Unicode form, coded against the 8-bit name:
//
//   high byte | flags | units... | flags | units... ...
//
// Each flags byte, read two bits at a time from the top, says how the next
// UTF-16 units are coded: 0 one byte (high byte 0), 1 one byte with the high
// byte of the field's first byte, 2 two bytes (low, high), 3 a run: a length
// byte L; below 0x80, L + 2 units copied from the 8-bit name at the same
// positions; from 0x80 on, a correction byte C follows and (L & 0x7F) + 2
// units are the 8-bit name's bytes plus C (modulo 256) with the high byte.
#include "archive/entry_name.h"

#include <cstdint>
#include <cstring>

#include "archive/extraction_context.h"
#include "archive/reader.h"

namespace {

// Code page 1252 from 0x80 to 0x9F; the five bytes it leaves undefined keep
// their Latin-1 code points.
constexpr std::uint16_t kCp1252Upper[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::uint32_t kReplacement = 0xFFFD;

struct Utf8Out {
  char* out;
  std::size_t size;
  std::size_t length;
  bool overflow;
};

void PutCodePoint(Utf8Out& sink, std::uint32_t c) {
  if (c == '/') c = '\\';
  std::uint8_t bytes[4];
  std::size_t count;
  if (c < 0x80) {
    bytes[0] = static_cast<std::uint8_t>(c);
    count = 1;
  } else if (c < 0x800) {
    bytes[0] = static_cast<std::uint8_t>(0xC0 | c >> 6);
    bytes[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    count = 2;
  } else if (c < 0x10000) {
    bytes[0] = static_cast<std::uint8_t>(0xE0 | c >> 12);
    bytes[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    count = 3;
  } else {
    bytes[0] = static_cast<std::uint8_t>(0xF0 | c >> 18);
    bytes[1] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
    bytes[2] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    bytes[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    count = 4;
  }
  // One byte stays for the terminator.
  if (sink.length + count >= sink.size) {
    sink.overflow = true;
    return;
  }
  std::memcpy(sink.out + sink.length, bytes, count);
  sink.length += count;
}

std::uint32_t FromCp1252(std::uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kCp1252Upper[byte - 0x80] : byte;
}

// Decodes the Unicode form into `units`: their count, or -1 when the coding
// refers past the 8-bit name or ends inside a unit.
int DecodeUnicodeForm(const std::uint8_t* name8, std::size_t length8, const std::uint8_t* coded,
                      std::size_t codedSize, std::uint16_t* units, int maxUnits) {
  if (codedSize == 0) return -1;
  const std::uint16_t high = static_cast<std::uint16_t>(coded[0] << 8);
  std::size_t pos = 1;
  int count = 0;
  std::uint8_t flags = 0;
  int flagBits = 0;
  while (pos < codedSize && count < maxUnits) {
    if (flagBits == 0) {
      flags = coded[pos++];
      flagBits = 8;
      if (pos >= codedSize) break;
    }
    switch (flags >> 6) {
      case 0:
        units[count++] = coded[pos++];
        break;
      case 1:
        units[count++] = static_cast<std::uint16_t>(high | coded[pos++]);
        break;
      case 2:
        if (pos + 1 >= codedSize) return -1;
        units[count++] = static_cast<std::uint16_t>(coded[pos] | coded[pos + 1] << 8);
        pos += 2;
        break;
      default: {
        const std::uint8_t run = coded[pos++];
        const bool corrected = run & 0x80;
        if (corrected && pos >= codedSize) return -1;
        const std::uint8_t correction = corrected ? coded[pos++] : 0;
        for (int left = (run & 0x7F) + 2; left > 0 && count < maxUnits; --left, ++count) {
          if (static_cast<std::size_t>(count) >= length8) return -1;
          units[count] = corrected ? static_cast<std::uint16_t>(high | static_cast<std::uint8_t>(name8[count] + correction))
                                   : name8[count];
        }
        break;
      }
    }
    flags = static_cast<std::uint8_t>(flags << 2);
    flagBits -= 2;
  }
  return count;
}

void PutUnits(Utf8Out& sink, const std::uint16_t* units, int count) {
  for (int i = 0; i < count && units[i] != 0; ++i) {
    const std::uint32_t unit = units[i];
    const bool leading = unit >= 0xD800 && unit < 0xDC00;
    const bool trailingNext = i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
    if (leading && trailingNext) {
      PutCodePoint(sink, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      PutCodePoint(sink, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
    }
  }
}

}  // namespace

int EntryNameAsUtf8(const ExtractionContext* context, char* out, std::size_t size) {
  const std::uint8_t* field = reinterpret_cast<const std::uint8_t*>(context->fileName);
  const std::size_t fieldSize = context->fileHeader.nameSize;
  const void* zero = std::memchr(field, 0, fieldSize);
  const std::size_t length8 = zero ? static_cast<const std::uint8_t*>(zero) - field : fieldSize;
  Utf8Out sink = {out, size, 0, false};
  std::uint16_t units[kPathSize];
  const int count = (context->fileHeader.headFlags & kFileUnicodeName) && length8 < fieldSize
                        ? DecodeUnicodeForm(field, length8, field + length8 + 1, fieldSize - length8 - 1,
                                            units, kPathSize)
                        : -1;
  if (count >= 0) {
    PutUnits(sink, units, count);
  } else {
    for (std::size_t i = 0; i < length8; ++i) PutCodePoint(sink, FromCp1252(field[i]));
  }
  out[sink.overflow ? 0 : sink.length] = '\0';
  return sink.overflow ? 1 : 0;
}
