/*
 * Converts between file paths and the data exchanged by clipboard and drag and drop, and sorts
 * dropped paths into kinds. Paths go through their raw bytes in both directions, so names that are
 * not valid UTF-8 can be carried in a URI.
 */
#include "FileTransfer.h"

#include "platform/PathText.h"

#include <QMimeData>

namespace browse::transfer {

namespace {

// The file URI of an absolute path, every byte outside the unreserved ones percent-encoded.
QByteArray fileUri(const QString& path)
{
    return QByteArrayLiteral("file://") + platform::pathBytesFromText(path).toPercentEncoding("/");
}

} // namespace

std::unique_ptr<QMimeData> mimeDataFor(const QStringList& paths)
{
    QList<QUrl> urls;
    QByteArray uriList;
    QByteArray copiedFiles("copy");
    QStringList shown;
    for (const QString& p : paths) {
        const QByteArray uri = fileUri(p);
        urls << QUrl::fromEncoded(uri);
        uriList += uri + "\r\n";
        // The word "copy" comes first, then each URI after a line break, with none at the end.
        copiedFiles += '\n' + uri;
        shown << platform::displayText(p);
    }
    auto data = std::make_unique<QMimeData>();
    // setUrls would write its own uri-list from decoded text; the bytes are set afterwards.
    data->setUrls(urls);
    data->setData(QString::fromLatin1(UriListFormat), uriList);
    data->setData(QString::fromLatin1(CopiedFilesFormat), copiedFiles);
    data->setText(shown.join(QLatin1Char('\n')));
    return data;
}

std::optional<QString> localPathOf(const QUrl& url)
{
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host != QLatin1String("localhost"))
        return std::nullopt;
    // The path is taken still encoded so that it is decoded exactly once: "%2520" becomes "%20",
    // which belongs to the name.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.startsWith('/') || bytes.contains('\0'))
        return std::nullopt;
    return platform::textFromPathBytes(bytes);
}

DropKind dropKindOf(const QString& path, bool isDirectory)
{
    // Tested before the extension, so a folder called "trip.jpg" is still a folder.
    if (isDirectory)
        return DropKind::Folder;
    const QString ext = path.right(4).toLower();
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".bmp") || ext == QLatin1String(".gif"))
        return DropKind::Picture;
    return DropKind::Ignored;
}

} // namespace browse::transfer
