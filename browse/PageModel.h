#pragma once
// Pages of 20 pictures, the fit of a picture into its cell, and the texts of the browsing page.

#include <QSize>
#include <QString>
#include <QStringList>

namespace page {

inline constexpr int SlotsPerPage = 20;

struct Model {
    int pageCount = 1;
    int currentPage = 1;
    int lastSlot = -1;  // -1: nothing to draw
};

// The page model for n files with the page asked for; the page is clamped to the last one.
Model compute(int fileCount, int currentPage);

// Index in the file list of slot j of page p.
inline int fileIndex(int page, int slot) { return SlotsPerPage * (page - 1) + slot; }

// Items of the page lists: "Page 1", "Page 2", ...
QStringList pageListItems(int pageCount);

// The drawn size of a w x h picture in a cell of side S: the longer side becomes S - 4, in
// single-precision arithmetic cut to whole pixels.
QSize fit(int width, int height, int cellSize);

// "57枚　　Page　2 / 3"
QString countCaption(int fileCount, int currentPage, int pageCount);

// A single-precision number as the classic number-to-text conversion writes it: at most 7
// significant digits, exponent form beyond that (12345678 -> "1.234568E+07").
QString singleToText(float value);

// The size caption of a held left button: "345678バイト".
QString sizeCaption(float bytes);

// Path of a file in a folder: one separator between them unless the folder already ends in one.
QString joinPath(const QString& folder, const QString& name);

// The folder's own name: the text after its last separator.
QString ownName(const QString& folder);

// Whether the path goes to the plug-in decoder: it ends in "jpg" or "JPG", exactly.
bool takesJpegDecoder(const QString& path);

} // namespace page
