#pragma once
// Files handed to other programs by drag and drop or the clipboard, as file managers hand
// them: a text/uri-list of file URIs, the copy list of x-special/gnome-copied-files and the
// paths as plain text. Paths are the program's path text (platform/PathText.h): a name that is
// not UTF-8 (Shift-JIS) goes into a URI as its own bytes, percent-encoded.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class QMimeData;

namespace browse::transfer {

inline constexpr char UriListFormat[] = "text/uri-list";
inline constexpr char CopiedFilesFormat[] = "x-special/gnome-copied-files";

// All three formats and the URLs: a text/uri-list of one file URI a line, each line ended by
// CR LF; "copy" and one URI a line; the paths as the user reads them, one a line. A file URI
// has every byte outside the unreserved ones percent-encoded.
std::unique_ptr<QMimeData> mimeDataFor(const QStringList& paths);

// The local path of a dropped URL as path text, its percent-encoded bytes kept; nothing for a
// URL that names no local file.
std::optional<QString> localPathOf(const QUrl& url);

enum class DropKind { Ignored, Folder, Picture };
// What a drop of the path opens: a folder itself, a .jpg/.bmp/.gif picture its folder on its
// page; anything else is ignored.
DropKind dropKindOf(const QString& path, bool isDirectory);

} // namespace browse::transfer
