#include "Selection.h"

namespace filemanager {

int Selection::indexOf(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, ignoresCase_ ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return i;
    return -1;
}

bool Selection::toggle(const QString& name)
{
    const int i = indexOf(name);
    if (i >= 0) {
        names_.removeAt(i);
        return false;
    }
    names_.append(name);
    return true;
}

void Selection::addMissing(const QStringList& names)
{
    for (const QString& name : names)
        if (!contains(name))
            names_.append(name);
}

void Selection::replace(const QStringList& names)
{
    // The folder's list has no name twice; two names that differ only in case are two files
    // there and both are kept.
    names_ = names;
}

void Selection::remove(const QStringList& names)
{
    for (const QString& name : names) {
        const int i = indexOf(name);
        if (i >= 0)
            names_.removeAt(i);
    }
}

} // namespace filemanager
