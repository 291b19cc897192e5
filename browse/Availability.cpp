#include "Availability.h"

#include "PageModel.h"

namespace availability {

const QStringList& decidedControls()
{
    static const QStringList names = [] {
        QStringList n;
        for (int i = 1; i <= 16; ++i)
            n << QStringLiteral("Command%1").arg(i);
        for (int i = 39; i <= 44; ++i)
            n << QStringLiteral("Command%1").arg(i);
        n << QStringLiteral("Drive1") << QStringLiteral("Dir1") << QStringLiteral("Frame1")
          << QStringLiteral("Frame3") << QStringLiteral("List1");
        return n;
    }();
    return names;
}

bool isRoot(const QString& folder)
{
    return folder.isEmpty() || folder == QLatin1String("/");
}

Result compute(const Inputs& in)
{
    Result r;
    QSet<QString>& on = r.enabled;
    auto enable = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            on.insert(QString::fromLatin1(n));
    };
    auto disable = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            on.remove(QString::fromLatin1(n));
    };
    // While drawing every decided control is disabled except the stop button; from there:
    enable({"Drive1", "Dir1", "Command1", "Command2"});
    if (in.fileCount == 0)
        disable({"Command3", "Command6", "Command8", "Command9"});
    else
        enable({"Command3", "Command6", "Command8", "Command9"});
    enable({"Command4", "Command5", "Command7", "Command12", "Command13", "Command14",
            "Command15", "Command16", "Command39", "Command44", "Frame1", "Frame3", "List1"});
    disable({"Command40"});
    if (in.currentPage == 1)
        disable({"Command2"});
    if (in.currentPage == in.pageCount)
        disable({"Command1"});
    if (in.wizardCount > 0)
        enable({"Command9"});
    if (in.driveKind == platform::DriveKind::Fixed)
        enable({"Command10", "Command11"});
    if (in.subfolderCount == 0)
        disable({"Command10"});
    if (in.fileCount == 0)
        disable({"Command11"});
    if (in.driveKind == platform::DriveKind::CdRom)
        disable({"Command10", "Command11", "Command12", "Command13", "Command15"});

    if (!isRoot(in.currentFolder)) {
        const QString name = page::ownName(in.currentFolder);
        if (in.siblings.isEmpty()) {
            disable({"Command41", "Command42"});
            return r;
        }
        int index = int(in.siblings.size());
        for (int i = 0; i < in.siblings.size(); ++i) {
            if (page::ownName(in.siblings[i]) == name) {
                index = i;
                break;
            }
        }
        r.siblingIndex = index;
        r.siblingIndexSet = true;
        enable({"Command41", "Command42"});
        if (index == 0)
            disable({"Command41"});
        if (index + 1 == in.siblings.size())
            disable({"Command42"});
        r.menuFolderIndex = -1;
        r.menuFolderIndexSet = true;
        for (int i = 0; i < in.siblings.size(); ++i) {
            if (page::ownName(in.siblings[i]) == QLatin1String("menu")) {
                enable({"Command43"});
                r.menuFolderIndex = i;
            }
        }
    } else {
        disable({"Command41", "Command42"});
    }
    return r;
}

} // namespace availability
