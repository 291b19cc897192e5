#pragma once
// The faces of the slideshow's four picture buttons, drawn in code: start (a triangle and
// PLAY) and stop (a square and STOP) at 80 x 20 pixels, previous and next (two triangles) at
// 40 x 20 pixels. Each has a greyed form for the disabled button.

#include <QImage>

namespace slideshow {

enum class ButtonFace { Play, Stop, Previous, Next };

QImage buttonFace(ButtonFace face, bool enabled);

} // namespace slideshow
