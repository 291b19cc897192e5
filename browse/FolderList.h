#pragma once
// The sub-folders of a folder, sorted by name without regard to case, hidden ones left out.

#include "FolderScan.h"

#include <QString>
#include <QStringList>

class FolderList {
public:
    QString path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }
    // Reads the folder again; a folder that cannot be read has no sub-folders. An unchanged
    // folder keeps its list without being read.
    void refresh();
    void forget() { cache_.forget(); }
    int listCount() const { return int(names_.size()); }
    // Full path of sub-folder index.
    QString list(int index) const;
    const QStringList& names() const { return names_; }

private:
    QString path_;
    QStringList names_;
    folderscan::CachedNames cache_;
};
