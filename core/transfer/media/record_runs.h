// Runs of the usual data records in a text file's buffer: 16 data bytes
// each, one after another at the same stride (the same line end), at
// consecutive addresses. Each record is decoded and checked with one head
// decode and a few word compares; the run stops before the first record
// that is anything else (another length or type, an address jump, a bad
// digit or checksum, another line end), which the reader's per-record code
// then takes or judges as it always has.
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "core/transfer/media/hex_words.h"

namespace rw::record_runs {

inline constexpr int kData = 16;

// The layout of such a record: kLead characters before its digits (":" or
// "S" and the type), then its bytes: kHead of them before the data (the
// count or length, the address of kWidth bytes most significant first, an
// Intel hex type 00), the 16 data bytes and the checksum. kFirst: the first
// byte (the count or length); kSum: what all bytes sum to (low 8 bits).
template <int kLead, int kWidth, int kHead, int kFirst, int kSum>
struct Layout {
  static constexpr int kStartChars = kLead;
  static constexpr int kHeadBytes = kHead;
  static constexpr unsigned kAllSum = kSum;
  static constexpr int kBytes = kHead + kData + 1;
  static constexpr int kChars = kLead + 2 * kBytes;  // up to the line end
  static_assert(kBytes <= hex_words::kHeadBytes, "one head decode per record");
  static_assert(kHead <= 8, "the head bytes in one word");

  // The head bytes of the record for address a, as first8() gives them.
  static uint64_t head_of(uint32_t a) {
    const uint64_t be = __builtin_bswap32(a) >> (32 - 8 * kWidth);
    return uint64_t{kFirst} | be << 8;
  }
  static constexpr uint64_t kHeadMask =
      kHead == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * kHead)) - 1;
  static constexpr uint64_t kDigitMask = (uint64_t{1} << (2 * kBytes)) - 1;
};

// Where a run ended: the records taken (0: none) and the end of the last
// one's checksum.
struct Run {
  int records = 0;
  const uint8_t* after = nullptr;
};

// Where each record of a run starts and what stands before it: the
// stride, and the line end and start characters in the high bytes of the
// four characters before a record's digits (sep, under sep_mask).
struct Stride {
  int stride;
  uint32_t sep;
  uint32_t sep_mask;
};

// The records of layout L from q while they are the usual ones, at most n
// (each of them wholly buffered); the count taken. Each record's head is
// decoded in one go (hex_words::Head).
template <HexPath kPath, typename L>
inline int take_records(const uint8_t* q, int n, Stride s, uint32_t a, uint8_t* out, int32_t* ends,
                        int32_t filled) {
  int k = 0;
  for (; k < n; ++k, q += s.stride, a += kData, filled += kData) {
    if (k > 0) {
      uint32_t w;
      std::memcpy(&w, q - (4 - L::kStartChars), 4);
      if ((w & s.sep_mask) != s.sep) break;
    }
    const hex_words::Head h = hex_words::decode_head<kPath>(q + L::kStartChars);
    if ((h.bad & L::kDigitMask) != 0) break;
    if ((h.first8() & L::kHeadMask) != L::head_of(a)) break;
    if ((h.sum(L::kBytes) & 0xFF) != L::kAllSum) break;
    hex_words::store16(out + k * kData, h.template bytes_from<L::kHeadBytes>());
    ends[k] = filled + kData;
  }
  return k;
}

#if defined(__x86_64__) || defined(__i386__)
// The same with AVX2 instructions, for the readers' AVX2 entries: the
// digits classed through two 16-entry tables (by the high and the low
// four bits: a digit, a letter A-F or a-f, or neither), the digit pairs
// joined by a multiply-add, the constants held in registers for the run.
template <typename L>
__attribute__((target("avx2"))) inline int take_records_avx2(const uint8_t* q, int n, Stride s,
                                                             uint32_t a, uint8_t* out,
                                                             int32_t* ends, int32_t filled) {
  // Classes: bit 0 a digit 0-9 (high 3, low 0-9), bit 1 a letter (high 4
  // or 6, low 1-6); a letter's value is its low four bits plus 9.
  const __m256i nibble_c = _mm256_set1_epi8(0x0F);
  const __m256i by_high = _mm256_setr_epi8(0, 0, 0, 1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                           0, 0, 0, 1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i by_low = _mm256_setr_epi8(1, 3, 3, 3, 3, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0,  //
                                          1, 3, 3, 3, 3, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0);
  const __m256i plus = _mm256_setr_epi8(0, 0, 0, 0, 9, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                        0, 0, 0, 0, 9, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i pair_c = _mm256_set1_epi16(0x0110);  // the first digit times 16, the second once
  const __m256i zero = _mm256_setzero_si256();
  const __m128i zero4 = _mm256_castsi256_si128(zero);
  // Held in registers for the run (the compiler would otherwise make some
  // of them again for every record).
  __m256i nibble = nibble_c, pair = pair_c;
  __asm__("" : "+x"(nibble), "+x"(pair));
  // The digits from 32 characters (a) and from the last 16 (b) of a record.
  constexpr int kTail = L::kStartChars + 2 * L::kBytes - 16;
  int k = 0;
  for (; k < n; ++k, q += s.stride, a += kData, filled += kData) {
    if (k > 0) {
      uint32_t w;
      std::memcpy(&w, q - (4 - L::kStartChars), 4);
      if ((w & s.sep_mask) != s.sep) break;
    }
    const __m256i ca = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + L::kStartChars));
    const __m128i cb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + kTail));
    const __m256i ha = _mm256_and_si256(_mm256_srli_epi16(ca, 4), nibble);
    const __m256i la = _mm256_and_si256(ca, nibble);
    const __m128i hb = _mm_and_si128(_mm_srli_epi16(cb, 4), _mm256_castsi256_si128(nibble));
    const __m128i lb = _mm_and_si128(cb, _mm256_castsi256_si128(nibble));
    const __m256i class_a =
        _mm256_and_si256(_mm256_shuffle_epi8(by_high, ha), _mm256_shuffle_epi8(by_low, la));
    const __m128i class_b = _mm_and_si128(_mm_shuffle_epi8(_mm256_castsi256_si128(by_high), hb),
                                          _mm_shuffle_epi8(_mm256_castsi256_si128(by_low), lb));
    const unsigned bad =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(class_a, zero)) |
                              _mm_movemask_epi8(_mm_cmpeq_epi8(class_b, zero4)));
    if (bad != 0) break;
    const __m256i va = _mm256_add_epi8(la, _mm256_shuffle_epi8(plus, ha));
    const __m128i vb = _mm_add_epi8(lb, _mm_shuffle_epi8(_mm256_castsi256_si128(plus), hb));
    const __m256i wa = _mm256_maddubs_epi16(va, pair);
    // Bytes 0-15 of the record, and those from 16 on (the others 0).
    const __m128i low =
        _mm_packus_epi16(_mm256_castsi256_si128(wa), _mm256_extracti128_si256(wa, 1));
    const __m128i last8 =
        _mm_packus_epi16(_mm_maddubs_epi16(vb, _mm256_castsi256_si128(pair)), zero4);
    const __m128i high = _mm_srli_si128(last8, 24 - L::kBytes);
    const uint64_t head = static_cast<uint64_t>(_mm_cvtsi128_si64(low));
    if ((head & L::kHeadMask) != L::head_of(a)) break;
    // The byte sum (its low eight bits) of all bytes.
    const __m128i sums = _mm_sad_epu8(_mm_add_epi8(low, high), zero4);
    const __m128i sum = _mm_add_epi8(sums, _mm_unpackhi_epi64(sums, sums));
    if ((static_cast<unsigned>(_mm_cvtsi128_si32(sum)) & 0xFF) != L::kAllSum) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * kData),
                     _mm_alignr_epi8(high, low, L::kHeadBytes));
    ends[k] = filled + kData;
  }
  return k;
}
#else
template <typename L>
inline int take_records_avx2(const uint8_t* q, int n, Stride s, uint32_t a, uint8_t* out,
                             int32_t* ends, int32_t filled) {
  return take_records<HexPath::avx2, L>(q, n, s, a, out, ends, filled);
}
#endif

// Takes up to n records of layout L from q (a record's start, which the
// caller found) for the addresses a, a + 16, ... (the caller keeps them in
// the field's range), their data to out and the end of each (filled + 16,
// + 32, ...) to ends. text: CR LF is a line end as well as LF.
template <HexPath kPath, typename L>
inline Run take_run(const uint8_t* q, const uint8_t* end, bool text, int n, uint32_t a,
                    uint8_t* out, int32_t* ends, int32_t filled) {
  Run run;
  if (end - q < L::kStartChars + hex_words::kHeadDigits || end - q < L::kChars + 2) return run;
  // The line end after the first record sets the stride; before each
  // record after it, that line end and the record's own start characters.
  int line_end;
  if (q[L::kChars] == '\n') {
    line_end = 1;
  } else if (text && q[L::kChars] == '\r' && q[L::kChars + 1] == '\n') {
    line_end = 2;
  } else {
    return run;
  }
  Stride s;
  s.stride = L::kChars + line_end;
  const int between = line_end + L::kStartChars;  // 2 to 4 characters
  uint8_t want[4] = {};
  std::memcpy(want + 4 - between, q + L::kChars, static_cast<std::size_t>(line_end));
  std::memcpy(want + 4 - L::kStartChars, q, L::kStartChars);
  std::memcpy(&s.sep, want, 4);
  s.sep_mask = ~uint32_t{0} << (8 * (4 - between));
  const int64_t in_buffer = (end - q - L::kStartChars - hex_words::kHeadDigits) / s.stride + 1;
  if (in_buffer < n) n = static_cast<int>(in_buffer);
  if constexpr (kPath == HexPath::avx2) {
    run.records = take_records_avx2<L>(q, n, s, a, out, ends, filled);
  } else {
    run.records = take_records<kPath, L>(q, n, s, a, out, ends, filled);
  }
  run.after = q + (run.records - 1) * s.stride + L::kChars;
  return run;
}

}  // namespace rw::record_runs
