#include "QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {

// "name (*.jpg *.bmp *.gif)" from the name and a ";"-separated pattern list.
QString nameFilter(const QString& name, QString patterns)
{
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return name + QStringLiteral(" (") + patterns + QStringLiteral(")");
}

} // namespace

SaveResult QtFileDialogs::save(const SaveRequest& request)
{
    QFileDialog dialog(request.owner, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter(request.filterName, request.filterPatterns));
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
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

OpenResult QtFileDialogs::open(const OpenRequest& request)
{
    QFileDialog dialog(request.owner, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(request.filterName, request.filterPatterns));
    // Picture names such as DSC0001.JPG match "*.jpg" too.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // Renaming and deleting inside the dialog stay possible.
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!request.initialFolder.isEmpty() && QFileInfo(request.initialFolder).isDir())
        dialog.setDirectory(request.initialFolder);

    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString path = dialog.selectedFiles().value(0);
    const QFileInfo chosen(path);
    if (path.isEmpty() || !chosen.isFile())
        return {};
    return OpenResult{true, chosen.absoluteFilePath(), chosen.fileName()};
}

} // namespace platform
