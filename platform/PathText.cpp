/*
 * Carries file names between the bytes Linux uses and QString without loss, and does file checks
 * on those bytes. Valid UTF-8 is decoded normally; every other byte becomes a lone low surrogate,
 * U+DC00 plus its value, which the way back turns into the same byte. The file functions convert
 * to bytes right before each system call, so names in old encodings still open. Text for display
 * goes a separate way that tries Shift-JIS, and its result must not be used as a path again.
 */
#include "PathText.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Length of the valid UTF-8 sequence starting at i, or 0 when the bytes there are not one.
int validSequence(const unsigned char* s, qsizetype n, qsizetype i, char32_t& cp)
{
    // The lead byte gives the length and the first bits, and each further byte adds six: E3 81 82
    // goes 0x3, 0xC1, 0x3042. cp is meaningful only when the result is not 0, since a rejected
    // sequence may leave it half built.
    const unsigned char b = s[i];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    int len = 0;
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > n)
        return 0;
    for (int k = 1; k < len; ++k) {
        const unsigned char c = s[i + k];
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 would give 0), values past Unicode's end and encoded
    // surrogates. Accepting any of them would break the round trip, because encoding the value
    // again gives other bytes or clashes with the escapes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// The reverse of validSequence: 0x3042 gives E3 81 82. Callers pass no surrogates.
void appendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

// Escapes start at 0x80 because ASCII bytes always decode as themselves.
bool isEscape(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

} // namespace

QString textFromPathBytes(const QByteArray& bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n;) {
        char32_t cp = 0;
        const int len = validSequence(s, n, i, cp);
        if (len == 0) {
            // Only one byte is consumed, so decoding resumes at the very next: 0x82 followed by
            // "a" becomes U+DC82 and a plain "a".
            out.append(QChar(char16_t(0xDC00 + s[i])));
            ++i;
            continue;
        }
        if (cp < 0x10000) {
            out.append(QChar(char16_t(cp)));
        } else {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        }
        i += len;
    }
    return out;
}

bool isUtf8(std::string_view bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = qsizetype(bytes.size());
    char32_t cp = 0;
    for (qsizetype i = 0; i < n;) {
        const int len = validSequence(s, n, i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

QByteArray pathBytesFromText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        // Pairs must be tested before escapes: U+1F480 is D83D DC80, and its second half alone
        // would look like the escape for byte 0x80.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (isEscape(u)) {
            out.append(char(u - 0xDC00));
        } else if (QChar::isSurrogate(u)) {
            // Other lone surrogates never come from textFromPathBytes; they turn into the
            // replacement character and do not survive the round trip.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString displayText(const QString& pathText)
{
    bool escaped = false;
    for (QChar c : pathText)
        if (isEscape(c.unicode())) {
            escaped = true;
            break;
        }
    if (!escaped)
        return pathText;
    const QByteArray bytes = pathBytesFromText(pathText);
    // All the bytes are decoded again, not just the escaped ones, since a Shift-JIS character may
    // have an ASCII second byte. The result counts only if it is free of errors; otherwise, or
    // when Qt has no such decoder, undecodable bytes show as replacement characters.
    QStringDecoder sjis("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (sjis.isValid()) {
        const QString decoded = sjis.decode(bytes);
        if (!sjis.hasError() && !decoded.contains(QChar::ReplacementCharacter))
            return decoded;
    }
    return QString::fromUtf8(bytes);
}

// For a longer text with a path somewhere in it: everything from the first escape to the last is
// decoded as one stretch, and the text around it stays as it is.
QString displayTextWithin(const QString& text)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isEscape(text[i].unicode())) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return text;
    // Shift-JIS bytes may also read as a valid two-byte UTF-8 character (U+0080..U+07FF), and a
    // character's second byte may be plain ASCII: both belong to the stretch.
    qsizetype end = last + 1;
    for (;;) {
        while (end < text.size() && (isEscape(text[end].unicode())
                                     || (text[end].unicode() >= 0x80 && text[end].unicode() < 0x800)))
            ++end;
        if (end < text.size() && text[end].unicode() >= 0x40 && text[end].unicode() < 0x7F
            && end + 1 < text.size() && isEscape(text[end + 1].unicode())) {
            ++end;
            continue;
        }
        break;
    }
    // Takes in the second byte of a final character: "テスト" is 83 65 83 58 83 67, so the last
    // escape is followed by a plain "g" (0x67) that belongs to it. "." and "/" lie below 0x40 and
    // are not taken.
    if (end < text.size() && text[end].unicode() >= 0x40 && text[end].unicode() < 0x7F)
        ++end;
    return text.left(first) + displayText(text.mid(first, end - first)) + text.mid(end);
}

bool isDirectory(const QString& path)
{
    struct stat st {};
    return ::stat(pathBytesFromText(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isReadableDirectory(const QString& path)
{
    // Listing a folder needs read permission, reaching what is in it needs execute permission.
    return isDirectory(path) && ::access(pathBytesFromText(path).constData(), R_OK | X_OK) == 0;
}

qint64 regularFileSize(const QString& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a file gives the file's size. -1 means failure or
    // not a regular file, while 0 is an empty file.
    if (::stat(pathBytesFromText(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return qint64(st.st_size);
}

bool openRegularFile(const QString& path, QFile& file)
{
    const int fd = ::open(pathBytesFromText(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // The check is made on the open descriptor, so it concerns the very file that will be read,
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Reading a regular file never blocks; clear the flag that kept a FIFO from hanging open().
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // On success the QFile owns the descriptor and closes it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QString currentFolder()
{
    QByteArray buffer(4096, Qt::Uninitialized);
    while (::getcwd(buffer.data(), size_t(buffer.size())) == nullptr) {
        // Only a buffer that is too small is worth another try, at twice the size; any other
        // failure, such as a deleted folder, gives "/".
        if (errno != ERANGE)
            return QStringLiteral("/");
        buffer.resize(buffer.size() * 2);
    }
    // Built from the bare pointer so that the text ends at the terminating zero, without the
    // unused rest of the buffer.
    return textFromPathBytes(QByteArray(buffer.constData()));
}

} // namespace platform
