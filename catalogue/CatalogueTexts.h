#pragma once
// Every text the catalogue print shows.

#include <QString>

namespace catalogue::texts {

inline QString caption() { return QStringLiteral("カタログ印刷 (A5サイズ）"); }
inline QString onlyShownPage() { return QStringLiteral("表示中のページのみカタログ印刷"); }
inline QString allPages() { return QStringLiteral("フォルダ内のすべてのページをカタログ印刷"); }
inline QString noCancelWarning()
{
    return QStringLiteral("途中でのキャンセルはできません。\r時間に余裕のある時使用可。");
}
inline QString printFace() { return QStringLiteral("カタログ印刷"); }
inline QString jobTitle() { return QStringLiteral("カタログ印刷"); }
inline QString albumJobTitle() { return QStringLiteral("アルバム印刷"); }
// While the sheets go out: which one.
inline QString printingPage(int page, int pageCount)
{
    return QStringLiteral("%1/%2 ページを印刷しています…").arg(page).arg(pageCount);
}
inline QString writingPage(int page, int pageCount)
{
    return QStringLiteral("%1/%2 ページをPDFに書き出しています…").arg(page).arg(pageCount);
}

// The catalogue as one PDF file.
inline QString pdfFace() { return QStringLiteral("PDFで保存"); }
inline QString pdfDialogTitle() { return QStringLiteral("カタログをPDF保存します。"); }
inline QString errorTitle() { return QStringLiteral("エラー"); }
inline QString writeFailedMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("「%1」を保存できませんでした。\n%2").arg(path, reason);
}

} // namespace catalogue::texts
