#pragma once
// Texts of the slideshow window.

#include <QCoreApplication>
#include <QString>

namespace slideshow::texts {

// The window's title before the name of the picture shown: seven characters, three spaces.
inline QString titlePrefix() { return QCoreApplication::translate("Slideshow", "スライドショー   "); }
inline QString intervalCaption() { return QCoreApplication::translate("Slideshow", "インターバル"); }
inline QString shorterCaption() { return QStringLiteral("-"); }
inline QString longerCaption() { return QStringLiteral("+"); }
inline QString naturalSizeCaption()
{
    return QCoreApplication::translate("Slideshow", "画像サイズが画面より小さい時は原寸表示");
}
// The words on the start and stop buttons.
inline QString playWord() { return QStringLiteral("PLAY"); }
inline QString stopWord() { return QStringLiteral("STOP"); }
// The clock in the window: "09時05分".
inline QString clock(int hour, int minute)
{
    return QCoreApplication::translate("Slideshow", "%1時%2分")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

} // namespace slideshow::texts
