// The block scanners behind findLineBreaks, for loaders that build their
// lines as the breaks are found. Each Bits reads 64 bytes a step: block(p)
// gives bit i for each CR or LF at p[i] and ORs the bytes into `high`, so
// anyHigh() tells whether a byte above 127 was among them. (Vectors stay
// inside Bits, never passed by value, so the functions of each instruction
// set keep to their own.)
#pragma once
#include <QtGlobal>

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QV_HAVE_AVX2_SCAN 1
#endif

namespace qv {
namespace breakscan {

// Portable: a byte at a time (used where SSE2 is missing).
struct PlainBits {
  uint32_t high;
  void start() { high = 0; }
  bool anyHigh() const { return (high & 0x80) != 0; }
  static int popcount(uint64_t m) { return std::popcount(m); }
  static int ctz(uint64_t m) { return std::countr_zero(m); }
  uint64_t block(const char *p) {
    uint64_t m = 0;
    for (int i = 0; i < 64; ++i) {
      const uint8_t c = uint8_t(p[i]);
      m |= uint64_t(c == '\r' || c == '\n') << i;
      high |= c;
    }
    return m;
  }
};

#if defined(__SSE2__)
// Every x86-64 processor: 16 bytes a compare, population count by hand
// (the library's is a call).
struct Sse2Bits {
  __m128i high;
  void start() { high = _mm_setzero_si128(); }
  bool anyHigh() const { return _mm_movemask_epi8(high) != 0; }
  static int popcount(uint64_t m) {
    m -= (m >> 1) & 0x5555555555555555ULL;
    m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((m * 0x0101010101010101ULL) >> 56);
  }
  static int ctz(uint64_t m) { return std::countr_zero(m); }
  uint64_t block(const char *p) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const auto *q = reinterpret_cast<const __m128i *>(p);
    const __m128i v0 = _mm_loadu_si128(q), v1 = _mm_loadu_si128(q + 1), v2 = _mm_loadu_si128(q + 2),
                  v3 = _mm_loadu_si128(q + 3);
    const auto ends = [&](__m128i v) {
      return uint64_t(uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))));
    };
    high = _mm_or_si128(high, _mm_or_si128(_mm_or_si128(v0, v1), _mm_or_si128(v2, v3)));
    return ends(v0) | ends(v1) << 16 | ends(v2) << 32 | ends(v3) << 48;
  }
};

#endif

#if defined(QV_HAVE_AVX2_SCAN)
#define QV_HAVE_AVX2_SCAN 1
// Processors with AVX2 (nearly all since 2013): 32 bytes a compare, and the
// population count and trailing-zero count as single instructions.
#define QV_AVX2 __attribute__((target("avx2,bmi,popcnt")))
struct Avx2Bits {
  __m256i high;
  QV_AVX2 void start() { high = _mm256_setzero_si256(); }
  QV_AVX2 bool anyHigh() const { return _mm256_movemask_epi8(high) != 0; }
  QV_AVX2 static qsizetype popcount(uint64_t m) { return qsizetype(_mm_popcnt_u64(m)); }
  QV_AVX2 static qsizetype ctz(uint64_t m) { return qsizetype(_tzcnt_u64(m)); }
  QV_AVX2 uint64_t block(const char *p) {
    // One shuffle and one compare find CR and LF together: the table holds,
    // at the low four bits of each byte, the byte that is CR or LF there
    // (10 and 13) or one it can never be (the next value up); a byte above
    // 127 shuffles to 0, which only NUL would equal, and NUL's entry is 1.
    const __m256i table = _mm256_setr_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 13, 13, 15, 16, //
                                           1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 13, 13, 15, 16);
    const auto *q = reinterpret_cast<const __m256i *>(p);
    const __m256i v0 = _mm256_loadu_si256(q), v1 = _mm256_loadu_si256(q + 1);
    const uint64_t e0 = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, v0), v0)));
    const uint64_t e1 = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, v1), v1)));
    high = _mm256_or_si256(high, _mm256_or_si256(v0, v1));
    return e0 | e1 << 32;
  }
};

#endif

// Calls f.block<Bits>(i, m) for each whole 64-byte block s[i, i + 64) of
// s[from, to) while the blocks hold only ASCII and f.room() holds; bit k of
// m is set for each CR or LF at s[i + k] (Bits::ctz and Bits::popcount read
// it the fastest way the scanner's instruction set has). Returns where it
// stopped: at the first block holding a byte above 127, at the first block
// f had no room for, else at the end of the last whole block (fewer than 64
// bytes before `to`). The loop works on a copy of f, copied back at the end:
// a copy whose address is never taken can live in registers, where state
// reached by reference could not.
template <typename Bits, typename F>
[[gnu::always_inline]] inline qsizetype asciiBlocks(const char *s, qsizetype i, qsizetype to, F &f) {
  F g = f;
  Bits bits;
  for (; i + 64 <= to && g.room(); i += 64) {
    __builtin_prefetch(s + i + 1024);
    bits.start();
    const uint64_t m = bits.block(s + i);
    if (bits.anyHigh())
      break;
    g.template block<Bits>(i, m);
  }
  f = g;
  return i;
}

#if defined(QV_HAVE_AVX2_SCAN)
template <typename F> QV_AVX2 qsizetype asciiBlocksAvx2(const char *s, qsizetype i, qsizetype to, F &f) {
  return asciiBlocks<Avx2Bits>(s, i, to, f);
}
#endif

} // namespace breakscan

#if defined(QV_HAVE_AVX2_SCAN)
bool haveAvx2(); // the processor runs Avx2Bits
#endif

// asciiBlocks with the fastest of the scanners above that this processor
// runs. F is a copyable function object (its state is copied in and back).
template <typename F> qsizetype forEachAsciiBlock(const char *s, qsizetype from, qsizetype to, F &f) {
#if defined(QV_HAVE_AVX2_SCAN)
  if (haveAvx2())
    return breakscan::asciiBlocksAvx2(s, from, to, f);
#endif
#if defined(__SSE2__)
  return breakscan::asciiBlocks<breakscan::Sse2Bits>(s, from, to, f);
#else
  return breakscan::asciiBlocks<breakscan::PlainBits>(s, from, to, f);
#endif
}

} // namespace qv
