#pragma once
// Keeps the thumbnail caches true to the files when the album itself renames, moves, replaces or
// deletes them: the cells and thumbnails kept for a path are dropped once another file may stand
// there. Without this, two pictures of the same size whose names are swapped within the same
// second would each be shown as the other, since the desktop's cache compares whole seconds.

#include "platform/FileSystem.h"

#include <QString>

#include <memory>

namespace thumbs {

class CellCache;
class ThumbnailStore;

class CacheInvalidation : public platform::FileChangeListener {
public:
    CacheInvalidation(std::shared_ptr<CellCache> cells, std::shared_ptr<const ThumbnailStore> store);

    // A folder moved drops what is kept of every file in it, at the old place and the new.
    void renamed(const platform::FsPath& from, const platform::FsPath& to) override;
    void removed(const platform::FsPath& path) override;

private:
    void forgetFile(const platform::FsPath& path) const;

    std::shared_ptr<CellCache> cells_;
    std::shared_ptr<const ThumbnailStore> store_;
};

} // namespace thumbs
