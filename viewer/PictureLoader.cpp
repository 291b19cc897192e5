#include "PictureLoader.h"


namespace viewer {

picture::PlacedPicture loadPicture(const QString& path)
{
    // The album's platform loader: regular files only, its allocation and scan limits, the
    // format decided from the content.
    return picture::readPlaced(path);
}

} // namespace viewer
