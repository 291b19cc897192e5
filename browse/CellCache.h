#pragma once
// The page cells drawn lately, kept in memory, so that going back and forth between pages and
// folders draws at once. A cell is found only for the same file at the same modification time
// and size, fitted to the same cell size: a replaced file is never shown from here.

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include <list>
#include <optional>
#include <unordered_map>

namespace thumbs {

struct CellKey {
    QString path;
    qint64 mtimeNs = 0;
    qint64 size = 0;
    int cellSize = 0;
    bool operator==(const CellKey& o) const
    {
        return mtimeNs == o.mtimeNs && size == o.size && cellSize == o.cellSize && path == o.path;
    }
};

struct CellKeyHash {
    std::size_t operator()(const CellKey& k) const
    {
        return qHash(k.path) ^ std::size_t(k.mtimeNs * 31 + k.size * 7 + k.cellSize);
    }
};

// Safe to use from the interface thread and the workers at once.
class CellCache {
public:
    explicit CellCache(int capacity = 400) : capacity_(std::max(1, capacity)) {}

    std::optional<QImage> find(const CellKey& key);
    void put(const CellKey& key, const QImage& cell);
    int size() const;
    void clear();
    // Drops every cell of the file at this path, or of every file under this folder.
    void forget(const QString& path);
    void forgetUnder(const QString& folder);

private:
    using Order = std::list<CellKey>;
    Order::iterator erase(Order::iterator place);
    struct Entry {
        QImage cell;
        Order::iterator place;
    };
    mutable QMutex mutex_;
    int capacity_;
    Order order_;   // most recently used first
    std::unordered_map<CellKey, Entry, CellKeyHash> entries_;
    QHash<QString, int> cellsOfPath_;   // so that forgetting a file not held costs no search
};

} // namespace thumbs
