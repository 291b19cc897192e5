#pragma once
// A folder's files whose names match a pattern list such as "*.jpg;*.bmp;*.gif": matched
// without regard to case, sorted by name without regard to case, hidden files left out.
// The list is read from disk when refresh() is called.

#include "FolderScan.h"

#include <QString>
#include <QStringList>

class FileList {
public:
    QString path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern) { pattern_ = pattern; }

    // Reads the folder again. A folder that cannot be read gives an empty list. A folder that has
    // not changed since the last read keeps its list without being read (see folderscan::Stamp).
    void refresh();
    // The next refresh reads the folder from the disk whatever its stamp says.
    void forget() { cache_.forget(); }
    bool lastReadFromMemory() const { return cache_.lastFromMemory(); }
    int listCount() const { return int(names_.size()); }
    QString list(int index) const { return names_.value(index); }
    const QStringList& names() const { return names_; }

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    QStringList names_;
    folderscan::CachedNames cache_;
};
