#include "FileList.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool FileList::matches(const QString& name, const QString& pattern)
{
    const QStringList parts = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString wildcard = part.trimmed();
        // "*.*" also takes names without a dot, as the classic file lists do.
        if (wildcard == QLatin1String("*.*") || wildcard == QLatin1String("*"))
            return true;
        const QRegularExpression re(
            QRegularExpression::wildcardToRegularExpression(wildcard),
            QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

void FileList::refresh()
{
    names_.clear();
    std::error_code ec;
    const fs::path folder(QFile::encodeName(path_).toStdString());
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string raw = it->path().filename().string();
        if (raw.empty() || raw.front() == '.')
            continue;
        const QString name = QFile::decodeName(QByteArray::fromStdString(raw));
        if (matches(name, pattern_))
            names_.push_back(name);
    }
    std::sort(names_.begin(), names_.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}
