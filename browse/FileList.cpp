#include "FileList.h"

#include "FolderScan.h"

#include <QRegularExpression>
#include <vector>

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
        // The bytes of a name that is not UTF-8 are kept as lone surrogates, which the matcher
        // refuses; they are never part of an extension, so match with a stand-in.
        QString probe = name;
        for (QChar& c : probe)
            if (c.isSurrogate())
                c = QChar::ReplacementCharacter;
        for (const QRegularExpression& re : wildcards)
            if (re.match(probe).hasMatch())
                return true;
        return false;
    }
};

} // namespace

void FileList::refresh()
{
    const CompiledPattern compiled(pattern_);
    names_ = cache_.read(path_, folderscan::Kind::Files, pattern_,
                         [&compiled](const QString& name) { return compiled.matches(name); });
}
