#pragma once
// The platform's picture loader as the viewer uses it: BMP, GIF and JPEG files (and whatever
// else Qt reads, recognised by content) at their natural size, without the JPEG plug-in.

#include <QImage>
#include <QString>

namespace viewer {

// The picture, or a null image when the file cannot be read or decoded. Decoding stays within
// the album's limits for the platform loader, so a hostile header cannot make the loader take
// all memory.
QImage loadPicture(const QString& path);

} // namespace viewer
