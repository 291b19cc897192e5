/*
 * Gathers a file's properties from one stat call and, for regular files, the picture size from a
 * reader on the opened file.
 */
#include "FileProperties.h"

#include "PictureFormats.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<FileProperties> readFileProperties(const FsPath& path)
{
    // stat follows symbolic links, so the size, time and mode are those of the link's target.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileProperties p;
    p.name = displayName(path);
    p.folder = displayPath(path.parent_path());
    p.size = st.st_size;
    p.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    p.readOnly = !(st.st_mode & S_IWUSR);
    if (S_ISREG(st.st_mode)) {
        // Opened by its bytes: the decoded name may not lead back to the file.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            QFile file;
            // Once open succeeds, the QFile owns the descriptor and closes it; until then this
            // function must. The file is declared before the reader, so it outlives it.
            if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
                QImageReader reader;
                readPictureFrom(reader, &file);
                const QSize size = reader.size();
                if (size.isValid())
                    p.pixelSize = size;
            } else {
                ::close(fd);
            }
        }
    }
    return p;
}

} // namespace platform
