/*
 * Drops cached cells and thumbnails for paths whose file was renamed, replaced or deleted. A
 * single file is forgotten by its path; a moved folder is forgotten as a whole in the cell cache
 * and file by file in the store. Either cache may be null and is then passed over.
 */
#include "CacheInvalidation.h"

#include "CellCache.h"
#include "ThumbnailStore.h"
#include "platform/PathText.h"

#include <sys/stat.h>

namespace thumbs {

namespace {

QByteArray bytesOf(const platform::FsPath& path)
{
    return QByteArray::fromStdString(path.lexically_normal().native());
}

} // namespace

CacheInvalidation::CacheInvalidation(std::shared_ptr<CellCache> cells, std::shared_ptr<const ThumbnailStore> store)
    : cells_(std::move(cells)), store_(std::move(store))
{
}

void CacheInvalidation::forgetFile(const platform::FsPath& path) const
{
    const QByteArray bytes = bytesOf(path);
    // Both caches are asked by absolute path, so a relative one is ignored.
    if (!bytes.startsWith('/'))
        return;
    if (cells_)
        cells_->forget(platform::textFromPathBytes(bytes));
    // The cache's own files are not thumbnailed; its temporary files come and go all the time.
    if (store_ && !store_->holds(bytes))
        store_->forget(bytes);
}

void CacheInvalidation::renamed(const platform::FsPath& from, const platform::FsPath& to)
{
    // The target is examined, so the move must already have happened. lstat does not follow links:
    // a moved link to a folder is handled as a single file.
    struct stat st {};
    if (::lstat(to.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        forgetFile(from);
        forgetFile(to);
        return;
    }
    if (cells_) {
        cells_->forgetUnder(platform::textFromPathBytes(bytesOf(from)));
        cells_->forgetUnder(platform::textFromPathBytes(bytesOf(to)));
    }
    if (!store_)
        return;
    // The folder's files now stand under the new path: their old paths are the same below it.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(
             to, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || it->is_symlink(error))
            continue;
        const platform::FsPath below = it->path().lexically_relative(to);
        // With /p/a moved to /p/b, the file /p/b/s/1.jpg lies at s/1.jpg below the folder, so
        // /p/a/s/1.jpg and /p/b/s/1.jpg are both forgotten.
        for (const platform::FsPath& file : {from / below, it->path()}) {
            const QByteArray bytes = bytesOf(file);
            if (bytes.startsWith('/') && !store_->holds(bytes))
                store_->forget(bytes);
        }
    }
}

void CacheInvalidation::removed(const platform::FsPath& path)
{
    forgetFile(path);
}

} // namespace thumbs
