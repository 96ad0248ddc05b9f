#pragma once
// Geometry in twips (1440 per inch): 15 twips per pixel at 96 dpi, scaled with the screen's
// logical dpi.

namespace ui {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kBaseDpi = 96.0;

int TwipsToPixels(double twips, double logicalDpi = kBaseDpi);
int PixelsToTwips(double pixels, double logicalDpi = kBaseDpi);

}  // namespace ui
