#pragma once
// The platform's picture loader as the viewer uses it: BMP, GIF and JPEG files (and whatever
// else Qt reads, recognised by content) at their natural size, without the JPEG plug-in.

#include "browse/PictureLoading.h"

#include <QString>

namespace viewer {

// The picture at its natural size, placed on its background (a GIF's frame on its logical
// screen, which is never made whole), or nothing (not ok()) when the file cannot be read or
// decoded. Decoding stays within the album's limits for the platform loader, so a hostile header
// cannot make the loader take all memory.
picture::PlacedPicture loadPicture(const QString& path);

} // namespace viewer
