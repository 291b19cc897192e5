/*
 * Turns the facts about a freshly drawn page into the set of controls that may be used. The
 * computation starts from an empty set and adds and removes names in sequence, so a later rule
 * overrides an earlier one and the order of the steps is part of the result. A control named in
 * the fixed list but missing from the set counts as disabled.
 */
#include "Availability.h"

#include "PageModel.h"

namespace availability {

// Built once, on the first call. A control that compute starts to decide has to be named here too.
const QStringList& decidedControls()
{
    static const QStringList names = [] {
        QStringList n;
        for (const char* button :
             {"nextPageButton", "previousPageButton", "slideshowButton", "reloadButton", "openFileButton",
              "printerSettingsButton", "webButton", "catalogueButton", "wizardButton", "albumIndexButton",
              "renameModeButton", "deleteFolderButton", "moveFolderButton", "copyFolderButton",
              "renameFolderButton", "fileManagerButton", "openFolderButton", "stopDrawingButton",
              "previousSiblingButton", "nextSiblingButton", "menuFolderButton", "supportButton"})
            n << QString::fromLatin1(button);
        n << QStringLiteral("driveList") << QStringLiteral("folderList") << QStringLiteral("folderManagerFrame")
          << QStringLiteral("fileTypeFrame") << QStringLiteral("pageList");
        return n;
    }();
    return names;
}

// An empty path counts as the root as well, so compute looks for no siblings when there is no
// folder.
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
    enable({"driveList", "folderList", "nextPageButton", "previousPageButton"});
    if (in.fileCount == 0)
        disable({"slideshowButton", "printerSettingsButton", "catalogueButton", "wizardButton"});
    else
        enable({"slideshowButton", "printerSettingsButton", "catalogueButton", "wizardButton"});
    enable({"reloadButton", "openFileButton", "webButton", "deleteFolderButton", "moveFolderButton", "copyFolderButton",
            "renameFolderButton", "fileManagerButton", "openFolderButton", "supportButton", "folderManagerFrame", "fileTypeFrame", "pageList"});
    disable({"stopDrawingButton"});
    // On page 1 of 1 this test and the next both hold, and both page buttons go.
    if (in.currentPage == 1)
        disable({"previousPageButton"});
    if (in.currentPage == in.pageCount)
        disable({"nextPageButton"});
    // Has to follow the file count rule: with no files but a wizardCount of 2, the button removed
    // above comes back here.
    if (in.wizardCount > 0)
        enable({"wizardButton"});
    // Only a fixed drive adds these two; the tests below then take them back when there are no
    // sub-folders or no files.
    if (in.driveKind == platform::DriveKind::Fixed)
        enable({"albumIndexButton", "renameModeButton"});
    if (in.subfolderCount == 0)
        disable({"albumIndexButton"});
    if (in.fileCount == 0)
        disable({"renameModeButton"});
    if (in.driveKind == platform::DriveKind::CdRom)
        disable({"albumIndexButton", "renameModeButton", "deleteFolderButton", "moveFolderButton", "renameFolderButton"});

    if (!isRoot(in.currentFolder)) {
        const QString name = page::ownName(in.currentFolder);
        if (in.siblings.isEmpty()) {
            disable({"previousSiblingButton", "nextSiblingButton"});
            return r;
        }
        // One past the last position means that no sibling has the folder's name: with three
        // siblings it stays 3.
        int index = int(in.siblings.size());
        for (int i = 0; i < in.siblings.size(); ++i) {
            if (page::ownName(in.siblings[i]) == name) {
                index = i;
                break;
            }
        }
        r.siblingIndex = index;
        r.siblingIndexSet = true;
        enable({"previousSiblingButton", "nextSiblingButton"});
        if (index == 0)
            disable({"previousSiblingButton"});
        if (index + 1 == in.siblings.size())
            disable({"nextSiblingButton"});
        // -1 with the flag set means the siblings were searched and none is called exactly "menu",
        // in lower case. At the root, or without siblings, the flag stays false.
        r.menuFolderIndex = -1;
        r.menuFolderIndexSet = true;
        for (int i = 0; i < in.siblings.size(); ++i) {
            if (page::ownName(in.siblings[i]) == QLatin1String("menu")) {
                enable({"menuFolderButton"});
                r.menuFolderIndex = i;
            }
        }
    } else {
        disable({"previousSiblingButton", "nextSiblingButton"});
    }
    return r;
}

} // namespace availability
