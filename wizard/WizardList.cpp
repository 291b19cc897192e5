/*
 * Keeps the picture paths in the order sent, calls changed after each successful change, and
 * answers file and folder questions by searching the entries one by one.
 */
#include "WizardList.h"

#include "WizardTexts.h"

namespace {

constexpr int FolderSearchWindow = 100;

// The folder part of an entry, or nothing when its last 100 characters hold no separator.
bool folderPart(const QString& entry, QString& folder)
{
    const qsizetype windowStart = std::max<qsizetype>(0, entry.size() - FolderSearchWindow);
    const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
    // lastIndexOf gives -1 when there is no slash and windowStart is at least 0, so this one test
    // covers both a missing separator and one too far to the left.
    if (slash < windowStart)
        return false;
    folder = entry.left(slash);
    return true;
}

} // namespace

bool WizardList::append(const QString& path)
{
    // A refused path leaves the list as it was, so changed is not called.
    if (isFull())
        return false;
    entries_.append(path);
    notify();
    return true;
}

void WizardList::clear()
{
    entries_.clear();
    notify();
}

QString WizardList::counterText(int count)
{
    return wizard::texts::counterText(count);
}

bool WizardList::WizardHoldsFile(const QString& path, Qt::CaseSensitivity cs) const
{
    for (const QString& entry : entries_)
        if (entry.compare(path, cs) == 0)
            return true;
    return false;
}

bool WizardList::WizardHoldsFolder(const QString& folder) const
{
    for (const QString& entry : entries_) {
        QString part;
        if (folderPart(entry, part) && part.compare(folder, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void WizardList::notify()
{
    if (changed)
        changed();
}
