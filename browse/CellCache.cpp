#include "CellCache.h"

namespace thumbs {

std::optional<QImage> CellCache::find(const CellKey& key)
{
    QMutexLocker lock(&mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end())
        return std::nullopt;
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
    while (int(entries_.size()) > capacity_) {
        entries_.erase(order_.back());
        order_.pop_back();
    }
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
}

} // namespace thumbs
