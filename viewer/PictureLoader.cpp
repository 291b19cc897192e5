#include "PictureLoader.h"

#include "browse/PictureLoading.h"

namespace viewer {

QImage loadPicture(const QString& path)
{
    // The album's platform loader: regular files only, its allocation and scan limits, the
    // format decided from the content.
    return picture::readWithPlatformLoader(path).image;
}

} // namespace viewer
