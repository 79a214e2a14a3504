#include "archive/crc32_fold.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

namespace {

// Constants of the reflected polynomial 0xEDB88320, each x^n mod P bit-reflected
// and shifted left by one, as the reflected carry-less products need them.
constexpr long long kFold8Low = 0x1e88ef372;   // n = 8 * 128 + 32: folds a remainder 128 bytes on
constexpr long long kFold8High = 0x14a7fe880;  // n = 8 * 128 - 32
constexpr long long kFold4Low = 0x154442bd4;   // n = 4 * 128 + 32: folds a remainder 64 bytes on
constexpr long long kFold4High = 0x1c6e41596;  // n = 4 * 128 - 32
constexpr long long kFold1Low = 0x1751997d0;   // n = 128 + 32: folds a remainder 16 bytes on
constexpr long long kFold1High = 0xccaa009e;   // n = 128 - 32
constexpr long long kFold64To32 = 0x163cd6124; // n = 64
constexpr long long kPolynomial = 0x1db710641; // P, reflected, 33 bits
constexpr long long kBarrettMu = 0x1f7011641;  // x^64 / P, reflected, 33 bits
constexpr std::uint32_t kBlock = 16;
// Where the 256-bit fold starts to pay: it needs 128 bytes to start with and
// ends in seven 16-byte folds.
constexpr std::uint32_t kWideMinimum = 512;

// a * (low or high half of k); the low halves of a and of k are selected by 0.
template <int Selector>
__attribute__((target("pclmul,sse2"))) __m128i Multiply(__m128i a, __m128i k) {
  return _mm_clmulepi64_si128(a, k, Selector);
}

__attribute__((target("pclmul,sse2"))) __m128i FoldInto(__m128i remainder, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(Multiply<0x00>(remainder, k), Multiply<0x11>(remainder, k)), next);
}

__attribute__((target("pclmul,sse2"))) __m128i Load(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Folds the 16-byte blocks left into the remainder and reduces it: 128 bits to
// 64, then to 32, then Barrett reduction modulo P.
__attribute__((target("pclmul,sse2"))) inline std::uint32_t FinishFold(__m128i x0, const std::uint8_t* data,
                                                                       std::uint32_t count) {
  const __m128i fold1 = _mm_set_epi64x(kFold1High, kFold1Low);
  for (; count >= kBlock; count -= kBlock, data += kBlock) x0 = FoldInto(x0, fold1, Load(data));
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 8), Multiply<0x10>(x0, fold1));
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 4), Multiply<0x00>(_mm_and_si128(x0, low32), _mm_set_epi64x(0, kFold64To32)));
  const __m128i barrett = _mm_set_epi64x(kBarrettMu, kPolynomial);
  __m128i t = Multiply<0x10>(_mm_and_si128(x0, low32), barrett);
  t = Multiply<0x00>(_mm_and_si128(t, low32), barrett);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(_mm_xor_si128(x0, t), 4)));
}

__attribute__((target("pclmul,sse2"))) std::uint32_t FoldNarrow(std::uint32_t state, const std::uint8_t* data,
                                                               std::uint32_t count) {
  const __m128i fold4 = _mm_set_epi64x(kFold4High, kFold4Low);
  const __m128i fold1 = _mm_set_epi64x(kFold1High, kFold1Low);
  // The state enters as the first four bytes XORed with it.
  __m128i x0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(state)));
  __m128i x1 = Load(data + 16);
  __m128i x2 = Load(data + 32);
  __m128i x3 = Load(data + 48);
  data += 4 * kBlock;
  count -= 4 * kBlock;
  for (; count >= 4 * kBlock; count -= 4 * kBlock, data += 4 * kBlock) {
    x0 = FoldInto(x0, fold4, Load(data));
    x1 = FoldInto(x1, fold4, Load(data + 16));
    x2 = FoldInto(x2, fold4, Load(data + 32));
    x3 = FoldInto(x3, fold4, Load(data + 48));
  }
  x0 = FoldInto(x0, fold1, x1);
  x0 = FoldInto(x0, fold1, x2);
  x0 = FoldInto(x0, fold1, x3);
  return FinishFold(x0, data, count);
}

__attribute__((target("vpclmulqdq,avx2,pclmul"))) inline __m256i LoadWide(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// FoldInto for the two 128-bit remainders a 256-bit register holds.
__attribute__((target("vpclmulqdq,avx2,pclmul"))) inline __m256i FoldWideInto(__m256i remainder, __m256i k,
                                                                               __m256i next) {
  return _mm256_xor_si256(
      _mm256_xor_si256(_mm256_clmulepi64_epi128(remainder, k, 0x00), _mm256_clmulepi64_epi128(remainder, k, 0x11)),
      next);
}

// The same over 128 bytes at a time in four 256-bit registers, each holding
// two 128-bit remainders: processors that multiply 256 bits at once fold twice
// as much per instruction.
__attribute__((target("vpclmulqdq,avx2,pclmul"))) std::uint32_t FoldWide(std::uint32_t state,
                                                                          const std::uint8_t* data,
                                                                          std::uint32_t count) {
  const __m256i fold8 = _mm256_set_epi64x(kFold8High, kFold8Low, kFold8High, kFold8Low);
  __m256i y[4];
  for (int i = 0; i < 4; ++i) y[i] = LoadWide(data + 32 * i);
  y[0] = _mm256_xor_si256(y[0], _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(state))));
  data += 8 * kBlock;
  count -= 8 * kBlock;
  for (; count >= 8 * kBlock; count -= 8 * kBlock, data += 8 * kBlock) {
    for (int i = 0; i < 4; ++i) y[i] = FoldWideInto(y[i], fold8, LoadWide(data + 32 * i));
  }
  // The eight remainders in stream order, folded 16 bytes at a time into the first.
  const __m128i fold1 = _mm_set_epi64x(kFold1High, kFold1Low);
  __m128i x0 = _mm256_castsi256_si128(y[0]);
  x0 = FoldInto(x0, fold1, _mm256_extracti128_si256(y[0], 1));
  for (int i = 1; i < 4; ++i) {
    x0 = FoldInto(x0, fold1, _mm256_castsi256_si128(y[i]));
    x0 = FoldInto(x0, fold1, _mm256_extracti128_si256(y[i], 1));
  }
  return FinishFold(x0, data, count);
}

}  // namespace

namespace {

// What this processor can run: 0 nothing, 1 the 128-bit fold, 2 also the
// 256-bit one. Asked of the processor directly: the compiler's own feature
// check brings a table of every processor model into the setup program.
int ProcessorFoldLevel() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 0;
  if ((ecx & bit_PCLMUL) == 0 || (edx & bit_SSE2) == 0) return 0;
  // 256-bit registers need the processor's AVX and the system saving them.
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return 1;
  unsigned xcr0Low = 0, xcr0High = 0;
  __asm__("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
  constexpr unsigned kSseAndAvxState = 6;
  if ((xcr0Low & kSseAndAvxState) != kSseAndAvxState) return 1;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return 1;
  return (ebx & bit_AVX2) != 0 && (ecx & bit_VPCLMULQDQ) != 0 ? 2 : 1;
}

// Asked once: under a hypervisor every CPUID is a trip out of the machine.
// -1 until then; every caller would store the same answer.
int foldLevel = -1;

int FoldLevel() {
  if (foldLevel < 0) foldLevel = ProcessorFoldLevel();
  return foldLevel;
}

}  // namespace

bool Crc32FoldAvailable() { return FoldLevel() > 0; }

std::uint32_t Crc32Fold(std::uint32_t state, const std::uint8_t* data, std::uint32_t count) {
  if (count >= kWideMinimum && FoldLevel() > 1) return FoldWide(state, data, count);
  return FoldNarrow(state, data, count);
}

#else

bool Crc32FoldAvailable() { return false; }
std::uint32_t Crc32Fold(std::uint32_t state, const std::uint8_t*, std::uint32_t) { return state; }

#endif
