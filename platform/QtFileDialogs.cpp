#include "QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

SaveResult QtFileDialogs::save(const SaveRequest& request)
{
    QFileDialog dialog(request.owner, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QString patterns = request.filterPatterns;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    dialog.setNameFilter(request.filterName + QStringLiteral(" (") + patterns + QStringLiteral(")"));
    if (!(request.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);

    const QFileInfo initial(request.initialFolder);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(initial.isDir() ? initial.absoluteFilePath() : initial.absolutePath());
    if (!request.initialPath.isEmpty())
        dialog.selectFile(QFileInfo(request.initialPath).fileName());

    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const QString path = dialog.selectedFiles().value(0);
        if (path.isEmpty())
            return {};
        const QFileInfo chosen(path);
        if ((request.flags & OFN_PATHMUSTEXIST) && !chosen.absoluteDir().exists())
            continue;
        return SaveResult{true, chosen.absoluteFilePath(), chosen.fileName()};
    }
}

} // namespace platform
