/*
 * Answers the folder manager's questions about paths and contents: how a path splits and joins,
 * whether a folder holds anything but pictures, and whether it may be altered. The survey reads
 * through the FileSystem it is given, the protection test resolves links with std::filesystem, and
 * the rest works on the text alone.
 */
#include "FolderRules.h"

#include <system_error>
#include <vector>

namespace folders {

using platform::FsPath;

QString trimFolder(const QString& folder)
{
    // The size test keeps the root "/" from becoming empty; one slash is removed, not several.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        return folder.left(folder.size() - 1);
    return folder;
}

SplitFolder splitFolder(const QString& folder)
{
    // "/pics" splits into "/" and "pics"; a name without a slash also gets the parent "/".
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    SplitFolder s;
    s.parent = slash >= 0 ? folder.left(slash) : QString();
    s.name = folder.mid(slash + 1);
    if (!s.parent.endsWith(QLatin1Char('/')))
        s.parent += QLatin1Char('/');
    return s;
}

bool isPictureName(const FsPath& name)
{
    const std::string& n = name.native();
    // The dot must stand exactly three characters before the end, so "a.JPG" counts and "a.jpeg"
    // does not.
    if (n.size() < 4 || n[n.size() - 4] != '.')
        return false;
    std::string ext = n.substr(n.size() - 3);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return ext == "jpg" || ext == "bmp" || ext == "gif";
}

FolderSurvey surveyFolder(platform::FileSystem& fs, const FsPath& folder)
{
    FolderSurvey s;
    std::vector<FsPath> names;
    if (int e = fs.list(folder, names)) {
        s.readError = e;
        return s;
    }
    for (const FsPath& name : names) {
        platform::FileStatus st;
        if (int e = fs.status(folder / name, st)) {
            // Gone since the listing, or unreadable: counted as something other than a picture.
            if (e != ENOENT)
                ++s.allFiles;
            continue;
        }
        // A link to a folder falls through to the file count, so it draws the warning like any
        // non-picture.
        if (st.isDir && !st.isLink) {
            ++s.subFolders;
            continue;
        }
        ++s.allFiles;
        if (st.isRegular && isPictureName(name))
            ++s.pictures;
    }
    return s;
}

bool needsWarning(const FolderSurvey& survey)
{
    return survey.readError != 0 || survey.subFolders != 0 || survey.allFiles != survey.pictures;
}

namespace {

FsPath resolvedParentOf(const FsPath& path)
{
    FsPath p = path.lexically_normal();
    while (!p.has_filename() && p != p.root_path())
        p = p.parent_path();
    if (p == p.root_path())
        return p;
    std::error_code ec;
    const FsPath parent = std::filesystem::weakly_canonical(p.parent_path(), ec);
    // Links are resolved in the parent but not in the last name, so a link is judged by where it
    // stands, not by its target.
    return (ec ? p.parent_path() : parent) / p.filename();
}

bool holds(const FsPath& outer, const FsPath& inner)
{
    // Comparing part by part keeps "/home/u" from holding "/home/user".
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue;  // the empty last part of a path ending in "/"
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

} // namespace

bool isProtectedFolder(const FsPath& folder, const FsPath& home)
{
    if (folder.empty())
        return true;
    const FsPath f = resolvedParentOf(folder.is_absolute() ? folder : std::filesystem::absolute(folder));
    if (f == f.root_path())
        return true;
    if (home.empty())
        return false;
    std::error_code ec;
    FsPath h = std::filesystem::weakly_canonical(home, ec);
    if (ec)
        h = home.lexically_normal();
    // With home "/home/u", both "/home" and "/home/u" are protected and "/home/u/pics" is not.
    return holds(f, h);
}

bool isSingleName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString newFolderPath(const QString& picked, const QString& name)
{
    QString parent = picked;
    if (parent.endsWith(QLatin1Char('/')))
        parent.chop(1);
    return parent + QLatin1Char('/') + name;
}

} // namespace folders
