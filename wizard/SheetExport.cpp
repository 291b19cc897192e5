#include "SheetExport.h"

#include "platform/ShellTexts.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <cerrno>

namespace wizard {

namespace {

SaveOutcome failure(int error)
{
    return SaveOutcome{false, error, platform::shelltexts::reasonOf(error)};
}

} // namespace

SaveOutcome writeFileReplacing(platform::FileSystem& fs, const QString& path, const QByteArray& data)
{
    const platform::FsPath target = platform::toFsPath(path);
    const platform::FsPath folder = target.parent_path().empty() ? platform::FsPath(".") : target.parent_path();
    // A hidden name of its own in the target folder, so the rename never crosses file systems.
    platform::FsPath temp;
    int fd = -1;
    int e = EEXIST;
    for (int attempt = 0; attempt < 16 && e == EEXIST; ++attempt) {
        temp = folder / platform::FsPath("." + target.filename().string() + "."
                                         + std::to_string(QRandomGenerator::global()->generate()) + ".tmp");
        e = fs.createExclusive(temp, 0666, fd);
    }
    if (e != 0)
        return failure(e);
    e = fs.write(fd, data.constData(), std::size_t(data.size()));
    if (e == 0)
        e = fs.sync(fd);
    const int closed = fs.close(fd);
    if (e == 0)
        e = closed;
    if (e == 0)
        e = fs.rename(temp, target, true);
    if (e != 0) {
        fs.removeFile(temp);
        return failure(e);
    }
    // The new name is on disk once the folder is flushed; a folder that cannot be flushed
    // still holds the whole file.
    fs.syncDir(folder);
    return SaveOutcome{true, 0, QString()};
}

QByteArray encodeBmp24(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt's BMP writer writes 24 bits per pixel for every picture deeper than 8 bits.
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return QByteArray();
    return bytes;
}

SaveOutcome saveSheetAsBmp(platform::FileSystem& fs, const QString& path, const QImage& image)
{
    const QByteArray bytes = encodeBmp24(image);
    if (bytes.isEmpty())
        return failure(ENOMEM);
    return writeFileReplacing(fs, path, bytes);
}

} // namespace wizard
