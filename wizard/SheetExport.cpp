#include "SheetExport.h"

#include "WizardTexts.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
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

SaveOutcome replaceThroughTemporary(platform::FileSystem& fs, const QString& path, const TemporaryWriter& write)
{
    const platform::FsPath target = platform::toFsPath(path);
    const platform::FsPath folder = target.parent_path().empty() ? platform::FsPath(".") : target.parent_path();
    // A hidden name of its own beside the target, so the rename never crosses file systems.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    int e = EEXIST;
    QString tempPath;
    platform::FsPath temp;
    for (int attempt = 0; attempt < 16 && e == EEXIST; ++attempt) {
        tempPath = path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1) + QLatin1Char('.')
                   + QString::number(QRandomGenerator::global()->generate()) + QStringLiteral(".tmp");
        temp = platform::toFsPath(tempPath);
        e = write(tempPath, temp);
    }
    if (e == 0)
        e = fs.rename(temp, target, true);
    if (e != 0) {
        // EEXIST from the writer means the name was taken: the file there is not ours.
        if (e != EEXIST)
            fs.removeFile(temp);
        return failure(e);
    }
    // The new name is on disk once the folder is flushed; a folder that cannot be flushed
    // still holds the whole file.
    fs.syncDir(folder);
    return SaveOutcome{true, 0, QString()};
}

SaveOutcome writeFileReplacing(platform::FileSystem& fs, const QString& path, const QByteArray& data)
{
    return replaceThroughTemporary(fs, path, [&](const QString&, const platform::FsPath& temp) {
        int fd = -1;
        if (int e = fs.createExclusive(temp, 0666, fd))
            return e;
        int e = fs.write(fd, data.constData(), std::size_t(data.size()));
        if (e == 0)
            e = fs.sync(fd);
        const int closed = fs.close(fd);
        return e != 0 ? e : closed;
    });
}

SaveOutcome writePdfReplacing(platform::FileSystem& fs, const QString& path, const platform::PrintRequest& request,
                              const std::function<void(platform::Printer&)>& draw)
{
    return replaceThroughTemporary(fs, path, [&](const QString& tempPath, const platform::FsPath& temp) {
        // The PDF writer opens its file by name; claim the name first so that nothing is
        // written over a file that is there.
        int fd = -1;
        if (int e = fs.createExclusive(temp, 0666, fd))
            return e;
        fs.close(fd);
        {
            std::unique_ptr<platform::Printer> pdf = platform::makePdfPrinter(tempPath, request);
            draw(*pdf);
            if (pdf->endDoc() != platform::PrintFailure::None)
                return EIO;
        }
        if (int e = fs.openRead(temp, fd))
            return e;
        const int e = fs.sync(fd);
        const int closed = fs.close(fd);
        return e != 0 ? e : closed;
    });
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

std::optional<QString> askPdfPath(const platform::Services& services, QWidget* owner, const QString& title,
                                  const QString& initialFolder)
{
    platform::SaveRequest request;
    request.owner = owner;
    request.filterName = platform::printtexts::pdfFilterName();
    request.filterPatterns = QStringLiteral("*.pdf");
    request.title = title;
    request.initialFolder = initialFolder;
    request.defaultExtension = QStringLiteral("pdf");
    request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST;
    const platform::SaveResult chosen = services.fileDialogs->save(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return std::nullopt;
    if (!chosen.fileTitle.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        services.dialogs->message(owner, platform::errorMessage(texts::pdfOnlyMessage(), texts::errorTitle()));
        return std::nullopt;
    }
    return chosen.path;
}

} // namespace wizard
