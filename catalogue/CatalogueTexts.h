#pragma once
// Every text the catalogue print shows.

#include <QCoreApplication>
#include <QString>

namespace catalogue::texts {

inline QString caption() { return QCoreApplication::translate("Catalogue", "カタログ印刷 (A5サイズ）"); }
inline QString onlyShownPage() { return QCoreApplication::translate("Catalogue", "表示中のページのみカタログ印刷"); }
inline QString allPages() { return QCoreApplication::translate("Catalogue", "フォルダ内のすべてのページをカタログ印刷"); }
inline QString noCancelWarning()
{
    return QCoreApplication::translate("Catalogue", "途中でのキャンセルはできません。\r時間に余裕のある時使用可。");
}
inline QString printFace() { return QCoreApplication::translate("Catalogue", "カタログ印刷", "button face"); }
inline QString jobTitle() { return QCoreApplication::translate("Catalogue", "カタログ印刷"); }
inline QString albumJobTitle() { return QCoreApplication::translate("Catalogue", "アルバム印刷"); }
// While the sheets go out: which one.
inline QString printingPage(int page, int pageCount)
{
    return QCoreApplication::translate("Catalogue", "%1/%2 ページを印刷しています…").arg(page).arg(pageCount);
}
inline QString writingPage(int page, int pageCount)
{
    return QCoreApplication::translate("Catalogue", "%1/%2 ページをPDFに書き出しています…").arg(page).arg(pageCount);
}

// The PDF offered when a sheet of all pages did not print: that sheet and the ones after it,
// which are not sent.
inline QString unprintedSheetsQuestion(int from, int to, int pageCount)
{
    const int sheets = to - from + 1;
    return QCoreApplication::translate("Catalogue", "印刷されなかった %1/%3 から %2/%3 までの %n 枚のシートを、"
                                                    "まとめてPDFファイルとして保存しますか？",
                                       nullptr, sheets)
        .arg(from)
        .arg(to)
        .arg(pageCount);
}

// The catalogue as one PDF file.
inline QString pdfFace() { return QCoreApplication::translate("Catalogue", "PDFで保存"); }
inline QString pdfDialogTitle() { return QCoreApplication::translate("Catalogue", "カタログをPDF保存します。"); }
inline QString errorTitle() { return QCoreApplication::translate("Catalogue", "エラー"); }
inline QString writeFailedMessage(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("Catalogue", "「%1」を保存できませんでした。\n%2").arg(path, reason);
}

// The headings printed on each sheet.
inline QString shotDateHeading() { return QCoreApplication::translate("Catalogue", "撮影日時"); }
inline QString yearHeading() { return QCoreApplication::translate("Catalogue", "年"); }
inline QString monthHeading() { return QCoreApplication::translate("Catalogue", "月"); }
inline QString dayHeading() { return QCoreApplication::translate("Catalogue", "日"); }

} // namespace catalogue::texts
