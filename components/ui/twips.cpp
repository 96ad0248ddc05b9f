/*
 * Converts twips to pixels and back, rounding to the nearest integer; for example, 1440 twips at
 * 96 dpi is 96 pixels.
 */
#include "twips.h"

#include <cmath>

namespace ui {

int TwipsToPixels(double twips, double logicalDpi) {
  // A dpi of zero or less is treated as 96.
  if (logicalDpi <= 0) logicalDpi = kBaseDpi;
  return static_cast<int>(std::lround(twips * logicalDpi / kTwipsPerInch));
}

int PixelsToTwips(double pixels, double logicalDpi) {
  if (logicalDpi <= 0) logicalDpi = kBaseDpi;
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / logicalDpi));
}

}  // namespace ui
