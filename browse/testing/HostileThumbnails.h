#pragma once
// Thumbnail-cache files and embedded thumbnails as a careless or hostile program may leave
// them, made in code for the tests, the benchmark and the fuzzing seeds: PNG files with text
// chunks in their three kinds, a text chunk that declares far more than the file holds, a
// picture larger than its cache folder allows, and JPEG data whose frame declares a size its
// few bytes do not hold.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>

namespace hostile {

using Keys = QList<QPair<QByteArray, QByteArray>>;

// One PNG chunk: length, type, body and CRC.
QByteArray pngChunk(const QByteArray& type, const QByteArray& body);

enum class TextKind { Plain, Compressed, International };
// A text chunk of the kind: tEXt, zTXt, or iTXt (compressed when compressed is set).
QByteArray textChunk(TextKind kind, const QByteArray& key, const QByteArray& value, bool compressed = true);

// The picture as a PNG file with the text chunks right after its header chunk (before: beside
// the picture data, after: behind it).
QByteArray pngWithText(const QImage& image, const QByteArray& textBefore, const QByteArray& textAfter = {});

// The keys the desktop's thumbnail cache checks, in the given kind of chunk.
QByteArray keyChunks(const Keys& keys, TextKind kind = TextKind::Plain);

// 52 bytes: a PNG header of 128 x 96 followed by a text chunk (tEXt, zTXt or iTXt) whose
// length says 2 GiB, and nothing else.
QByteArray pngWithHugeTextChunk(const char* type = "tEXt");

// A PNG of size whose rows are all zero, compressed as far as zlib goes (16000 x 12000 comes to
// about 570 KB), with the keys before its picture data.
QByteArray largePng(QSize size, const Keys& keys);

// JPEG data of a few hundred bytes whose frame header declares size: a tiny picture's data
// under a patched frame.
QByteArray jpegDeclaring(QSize size);

// A GIF of a 10 x 10 frame on a logical screen of the given size (47 bytes).
QByteArray gifOnScreen(QSize screen);

// A run-length BMP of 8 bits that declares size and ends its picture at once (about a kilobyte).
QByteArray runLengthBmp(QSize size);

} // namespace hostile
