#pragma once
// The address of the product's web page, the program's one setting: built in here, and
// replaced by the key WebPage/address of the settings file when that holds a web address.

#include <QString>
#include <QUrl>

namespace webpage {

// The built-in address.
inline constexpr char16_t kDefaultAddress[] = u"https://kestrov.example/album/";

// The address to open: the settings file's when it is an http or https address (anything
// else there, such as a file or a program, is not opened), else the built-in one.
QUrl address(const QString& settingsPath = QString());

} // namespace webpage
