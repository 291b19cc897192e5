#pragma once
// The selection of the file-manager mode: names of files of the current folder (no folder
// part), in the order they were selected, without duplicates; names are compared as the
// folder's volume compares them: without regard to letter case on a volume that ignores it
// (vfat, exFAT), exactly on one that does not, where A.jpg and a.jpg are two files.

#include <QString>
#include <QStringList>

namespace filemanager {

class Selection {
public:
    // The rule of the folder the names belong to (by default: letter case ignored).
    void setIgnoresCase(bool ignores) { ignoresCase_ = ignores; }
    bool ignoresCase() const { return ignoresCase_; }
    const QStringList& names() const { return names_; }
    int count() const { return int(names_.size()); }
    bool isEmpty() const { return names_.isEmpty(); }
    bool contains(const QString& name) const { return indexOf(name) >= 0; }

    // Selects a name that is not selected (at the end) or unselects one that is, keeping the
    // order of the others. Returns whether the name is selected afterwards.
    bool toggle(const QString& name);
    // Appends each name that is not yet selected, in the order given.
    void addMissing(const QStringList& names);
    // The selection becomes exactly these names (a folder's list), in this order.
    void replace(const QStringList& names);
    // Unselects these names, keeping the order of the rest.
    void remove(const QStringList& names);
    void clear() { names_.clear(); }

private:
    int indexOf(const QString& name) const;

    QStringList names_;
    bool ignoresCase_ = true;
};

} // namespace filemanager
