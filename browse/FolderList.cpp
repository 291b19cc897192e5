#include "FolderList.h"

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

void FolderList::refresh()
{
    names_.clear();
    std::error_code ec;
    fs::directory_iterator it(fs::path(QFile::encodeName(path_).toStdString()),
                              fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code typeError;
        if (!it->is_directory(typeError))
            continue;
        const std::string raw = it->path().filename().string();
        if (raw.empty() || raw.front() == '.')
            continue;
        names_.push_back(QFile::decodeName(QByteArray::fromStdString(raw)));
    }
    std::sort(names_.begin(), names_.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

QString FolderList::list(int index) const
{
    if (index < 0 || index >= names_.size())
        return {};
    return path_.endsWith(QLatin1Char('/')) ? path_ + names_[index]
                                            : path_ + QLatin1Char('/') + names_[index];
}
