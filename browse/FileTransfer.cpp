#include "FileTransfer.h"

#include "platform/PathText.h"

#include <QMimeData>

namespace browse::transfer {

QByteArray fileUri(const QString& path)
{
    return QByteArrayLiteral("file://") + platform::pathBytesFromText(path).toPercentEncoding("/");
}

QByteArray uriList(const QStringList& paths)
{
    QByteArray out;
    for (const QString& p : paths)
        out += fileUri(p) + "\r\n";
    return out;
}

QByteArray copiedFiles(const QStringList& paths)
{
    QByteArray out("copy");
    for (const QString& p : paths)
        out += '\n' + fileUri(p);
    return out;
}

QString plainText(const QStringList& paths)
{
    QStringList shown;
    for (const QString& p : paths)
        shown << platform::displayText(p);
    return shown.join(QLatin1Char('\n'));
}

std::unique_ptr<QMimeData> mimeDataFor(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    // setUrls would write its own uri-list from decoded text; the bytes are set afterwards.
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromEncoded(fileUri(p));
    data->setUrls(urls);
    data->setData(QString::fromLatin1(UriListFormat), uriList(paths));
    data->setData(QString::fromLatin1(CopiedFilesFormat), copiedFiles(paths));
    data->setText(plainText(paths));
    return data;
}

std::optional<QString> localPathOf(const QUrl& url)
{
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host != QLatin1String("localhost"))
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.startsWith('/') || bytes.contains('\0'))
        return std::nullopt;
    return platform::textFromPathBytes(bytes);
}

DropKind dropKindOf(const QString& path, bool isDirectory)
{
    if (isDirectory)
        return DropKind::Folder;
    const QString ext = path.right(4).toLower();
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".bmp") || ext == QLatin1String(".gif"))
        return DropKind::Picture;
    return DropKind::Ignored;
}

} // namespace browse::transfer
