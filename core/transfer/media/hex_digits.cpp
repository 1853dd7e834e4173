#include "core/transfer/media/hex_digits.h"

#include "core/base/services/console.h"
#include "core/base/state/context.h"

namespace rw {

int itofh(Context& cx, int v) {
  if (v < 0 || v > 15) return -1;
  if (!cx.media.write_file.put(static_cast<uint8_t>(hex_table::kDigits[v]))) {
    cx.console->write("File write error (itofh) \n");
    return -1;
  }
  return 0;
}

int btofh(Context& cx, int v) {
  int hi = itofh(cx, (v >> 4) & 0xF);
  int lo = itofh(cx, v & 0xF);
  return (hi < 0 || lo < 0) ? -1 : 0;
}

int ntofh(Context& cx, uint32_t value, int n, int& sum) {
  sum = 0;
  for (int i = n - 1; i >= 0; --i) {
    int b = i < 4 ? static_cast<int>((value >> (8 * i)) & 0xFF) : 0;
    if (btofh(cx, b) < 0) return -1;
    sum += b;
  }
  return 2 * n;
}

int fhtob_slow(MediaFile& f) {
  // A first character that is no digit (a line that ends early) is the last
  // one taken, so that a message names the line where the record broke off.
  int a = f.get();
  if (a == MediaFile::kError) return -3;
  if (a < 0) return -1;
  unsigned hi = hex_table::kValue[static_cast<unsigned>(a)];
  if (hi > 0xF) return -2;
  int b = f.get();
  if (b == MediaFile::kError) return -3;
  if (b < 0) return -2;
  unsigned lo = hex_table::kValue[static_cast<unsigned>(b)];
  if (lo > 0xF) return -2;
  return static_cast<int>((hi << 4) | lo);
}

}  // namespace rw
