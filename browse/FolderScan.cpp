#include "FolderScan.h"

#include "platform/PathText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace folderscan {

QStringList names(const QString& path, Kind kind, const std::function<bool(const QString&)>& accept)
{
    QStringList result;
    std::error_code ec;
    fs::directory_iterator it(fs::path(platform::pathBytesFromText(path).toStdString()),
                              fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return result;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code typeError;
        const bool wanted = kind == Kind::Files ? it->is_regular_file(typeError)
                                                : it->is_directory(typeError);
        if (!wanted)
            continue;
        const std::string raw = it->path().filename().string();
        if (raw.empty() || raw.front() == '.')
            continue;
        const QString name = platform::textFromPathBytes(QByteArray::fromStdString(raw));
        if (!accept || accept(name))
            result.push_back(name);
    }
    std::sort(result.begin(), result.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return result;
}

} // namespace folderscan
