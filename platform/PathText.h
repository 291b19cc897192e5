#pragma once
// File names as text without losing a byte. Linux names are bytes; most are UTF-8, but old
// archives from Japanese systems carry Shift-JIS names that are not. Qt decodes names as UTF-8
// and replaces what it cannot decode, so such a file could not be opened again from its text.
// Here every byte that is not part of valid UTF-8 becomes one of the code units U+DC80..U+DCFF
// (which valid text never holds on its own), and turns back into the same byte.

#include <QByteArray>
#include <QString>

#include <string_view>

class QFile;

namespace platform {

QString textFromPathBytes(const QByteArray& bytes);
QByteArray pathBytesFromText(const QString& text);

// Whether the bytes are strict UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF): the names the text above holds without an escaped byte.
bool isUtf8(std::string_view bytes);

// The text to show for a name: names that are not UTF-8 are read as Shift-JIS where they can
// be, else the undecodable bytes show as U+FFFD.
QString displayText(const QString& pathText);
// The same for a text in which such a name is embedded (a title made of a file name and words):
// only the stretch that holds the name's undecodable bytes is decoded, the words stay as they are.
QString displayTextWithin(const QString& text);

// Calls on paths held as such text.
bool isDirectory(const QString& path);
bool isReadableDirectory(const QString& path);
// The size of a regular file in bytes, or -1 when it is not there or not a regular file.
qint64 regularFileSize(const QString& path);
// Opens a regular file for reading (never a FIFO or a device); false when it cannot.
bool openRegularFile(const QString& path, QFile& file);
// The process's current folder as such text (QDir::currentPath() loses bytes that are not UTF-8).
QString currentFolder();

} // namespace platform
