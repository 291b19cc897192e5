#include "PictureLoader.h"

#include "platform/PathText.h"

#include <QFile>
#include <QImageReader>

namespace viewer {

QImage loadPicture(const QString& path)
{
    QFile file;
    if (!platform::openRegularFile(path, file))
        return {};
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace viewer
