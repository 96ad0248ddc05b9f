#pragma once
// The banner's animation: 12 frames of 32 x 32 pixels drawn here, a ring of spokes whose bright
// spoke moves one step clockwise per frame.
#include <QList>
#include <QPixmap>

namespace banner {

inline constexpr int kFrameCount = 12;
inline constexpr int kFrameSize = 32;

// The frames in animation order (frame 1 first).
QList<QPixmap> AnimationFrames();

}  // namespace banner
