/*
 * Keeps a bounded set of cells and discards the least recently used first. The list holds the
 * order of use, the map holds the images with their list positions, and a counter per path tells
 * how many cells a file has; the three must change together under the mutex.
 */
#include "CellCache.h"

namespace thumbs {

std::optional<QImage> CellCache::find(const CellKey& key)
{
    QMutexLocker lock(&mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end())
        return std::nullopt;
    // splice moves the node without copying it, so the position stored in the entry stays valid.
    order_.splice(order_.begin(), order_, it->second.place);
    return it->second.cell;
}

void CellCache::put(const CellKey& key, const QImage& cell)
{
    QMutexLocker lock(&mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.cell = cell;
        order_.splice(order_.begin(), order_, it->second.place);
        return;
    }
    order_.push_front(key);
    entries_.emplace(key, Entry{cell, order_.begin()});
    ++cellsOfPath_[key.path];
    while (int(entries_.size()) > capacity_)
        erase(std::prev(order_.end()));
}

int CellCache::size() const
{
    QMutexLocker lock(&mutex_);
    return int(entries_.size());
}

void CellCache::clear()
{
    QMutexLocker lock(&mutex_);
    entries_.clear();
    order_.clear();
    cellsOfPath_.clear();
}

// The caller holds the mutex. The list node goes last because its key is still needed to find the
// map entry.
CellCache::Order::iterator CellCache::erase(Order::iterator place)
{
    auto count = cellsOfPath_.find(place->path);
    if (count != cellsOfPath_.end() && --count.value() <= 0)
        cellsOfPath_.erase(count);
    entries_.erase(*place);
    return order_.erase(place);
}

void CellCache::forget(const QString& path)
{
    QMutexLocker lock(&mutex_);
    if (!cellsOfPath_.contains(path))
        return;
    for (auto it = order_.begin(); it != order_.end();)
        it = it->path == path ? erase(it) : std::next(it);
}

void CellCache::forgetUnder(const QString& folder)
{
    // The closing slash keeps /p/ab from being taken for something below /p/a.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QMutexLocker lock(&mutex_);
    for (auto it = order_.begin(); it != order_.end();)
        it = it->path.startsWith(prefix) ? erase(it) : std::next(it);
}

} // namespace thumbs
