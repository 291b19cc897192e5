#include "FileList.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <vector>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A pattern list compiled once: "*.*" takes every name, as the classic file lists do.
struct CompiledPattern {
    bool everything = false;
    std::vector<QRegularExpression> wildcards;

    explicit CompiledPattern(const QString& pattern)
    {
        for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString wildcard = part.trimmed();
            if (wildcard == QLatin1String("*.*") || wildcard == QLatin1String("*")) {
                everything = true;
                continue;
            }
            wildcards.emplace_back(QRegularExpression::wildcardToRegularExpression(wildcard),
                                   QRegularExpression::CaseInsensitiveOption);
        }
    }
    bool matches(const QString& name) const
    {
        if (everything)
            return true;
        for (const QRegularExpression& re : wildcards)
            if (re.match(name).hasMatch())
                return true;
        return false;
    }
};

} // namespace

bool FileList::matches(const QString& name, const QString& pattern)
{
    return CompiledPattern(pattern).matches(name);
}

void FileList::refresh()
{
    names_.clear();
    const CompiledPattern compiled(pattern_);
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
        if (compiled.matches(name))
            names_.push_back(name);
    }
    std::sort(names_.begin(), names_.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}
