#pragma once
// A first look at a picture whose full decode takes a while: what can be shown of it at once,
// while the viewer or the slideshow decodes the picture itself. A progressive JPEG gives its DC
// picture (the plug-in's 1/8 decode from its first scans, a small fraction of the full decode's
// time); another JPEG the desktop's cached thumbnail or the camera's EXIF thumbnail. The full
// picture always replaces it; nothing of the final picture comes from here.
// Free of widgets and safe to call from worker threads.

#include "PictureLoading.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class DecoderPlugin;
}

namespace thumbs {
class ThumbnailStore;
}

namespace picture {

// Below this many pixels a full decode is quick enough that a first look would only flicker.
constexpr qint64 MinFirstLookPixels = 2'000'000;

// The first look at path: upright, smaller than the picture, with the upright picture's own size
// as naturalSize; a null image when there is none to be had quickly (not a JPEG, a small picture,
// a baseline JPEG with neither a cached nor an embedded thumbnail). plugin and store may be null.
Decoded firstLook(const QString& path, const platform::DecoderPlugin* plugin, const thumbs::ThumbnailStore* store);

// How much memory firstLook(path) may hold at its peak, from the picture's header alone: the DC
// picture and one value per block of a progressive JPEG, or a thumbnail of at most 1024 x 1024;
// nothing for a file that has no first look. For a caller's decode budget.
qint64 firstLookMemory(const QString& path);

// A first look as the viewer and the slideshow are given it.
using FirstLook = std::function<Decoded(const QString& path)>;
FirstLook firstLookFrom(const platform::DecoderPlugin* plugin, std::shared_ptr<const thumbs::ThumbnailStore> store);

} // namespace picture
