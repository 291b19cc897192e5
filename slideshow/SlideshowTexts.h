#pragma once
// Texts of the slideshow window.

#include <QString>

namespace slideshow::texts {

// The window's title before the name of the picture shown: seven characters, three spaces.
inline QString titlePrefix() { return QStringLiteral("スライドショー   "); }
inline QString intervalCaption() { return QStringLiteral("インターバル"); }
inline QString shorterCaption() { return QStringLiteral("-"); }
inline QString longerCaption() { return QStringLiteral("+"); }
inline QString naturalSizeCaption() { return QStringLiteral("画像サイズが画面より小さい時は原寸表示"); }
// The words on the start and stop buttons.
inline QString playWord() { return QStringLiteral("PLAY"); }
inline QString stopWord() { return QStringLiteral("STOP"); }

} // namespace slideshow::texts
