// The English interface: the catalogue kept in translations/ against the texts of the sources,
// the language chosen from the locale and the settings file, and the catalogues installed for it.

#include "app/QtTranslation.h"
#include "app/CommandLine.h"
#include "app/Texts.h"
#include "browse/CommandTexts.h"
#include "browse/PageModel.h"
#include "catalogue/CatalogueTexts.h"
#include "filemanager/FileManagerTexts.h"
#include "folders/FolderTexts.h"
#include "nameconversion/ConversionTexts.h"
#include "platform/ShellTexts.h"
#include "platform/Language.h"
#include "platform/Printer.h"
#include "platform/Settings.h"
#include "rename/RenameTexts.h"
#include "tests/support/EnglishInterface.h"
#include "viewer/ViewerTexts.h"
#include "wizard/WizardTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::Language;

// True if one character lies in the blocks of Japanese punctuation and kana, of ideographs, or of
// full-width forms. 件 (U+4EF6) counts, and so does the full-width space U+3000, which makes an
// English text that kept such a space fail.
bool hasJapanese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// The numbered markers of a text, sorted, so that a translation may reorder them: "%2 of %1" and
// "%1 / %2" both give %1, %2. Repeats are kept, so a marker dropped once is noticed. The count
// marker %n is not matched and is checked separately.
QStringList placeholders(const QString& text)
{
    QStringList found;
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("%[1-9]")).globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

// One text to translate: its context, its Japanese source and the note that tells two equal
// sources apart.
struct Key {
    QString context, source, comment;
    // QMap needs this order. All three parts take part, or two messages with the same source and
    // different notes would become one entry.
    bool operator<(const Key& o) const
    {
        return std::tie(context, source, comment) < std::tie(o.context, o.source, o.comment);
    }
    std::string describe() const
    {
        // The note is shown only when there is one, so most failures read "context / source".
        return (context + QStringLiteral(" / ") + source + (comment.isEmpty() ? QString() : QStringLiteral(" / ") + comment))
            .toStdString();
    }
};

// ---- The sources: the string literals of the program's folders, and the calls that translate them.

struct Token {
    // Word covers identifiers and numbers alike. A String holds the literal's contents without
    // quotes or prefix, and line is where the token begins.
    enum Kind { Word, String, Punct } kind;
    QString text;
    int line;
};

// Turns the escapes of a literal's body into the characters they stand for, so that a source text
// compares equal to the same text read from the catalogue.
QString unescape(const QString& body)
{
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (body[i] != QLatin1Char('\\') || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        const QChar e = body[++i];
        switch (e.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case '0': out += QChar(0); break;
        case 'x': {
            // At most two hex digits are read. For the body \x0d, i stands on the x at 1 and j
            // runs from 2 to 4, which gives character 13; i is then set to 3 and the loop steps
            // past the last digit.
            qsizetype j = i + 1;
            while (j < body.size() && j < i + 3 && QStringLiteral("0123456789abcdefABCDEF").contains(body[j]))
                ++j;
            out += QChar(body.mid(i + 1, j - i - 1).toUShort(nullptr, 16));
            i = j - 1;
            break;
        }
        // Quotes and the backslash itself stand for themselves once the leading backslash is gone.
        default: out += e; break;
        }
    }
    return out;
}

// A small C++ lexer: comments dropped, string literals (with their prefixes, raw ones too) as
// their text, words and single punctuation characters.
std::vector<Token> lex(const QString& s)
{
    std::vector<Token> tokens;
    int line = 1;
    qsizetype i = 0;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == QLatin1String("//")) {
            // The newline is left in place so that the branch above counts it.
            while (i < s.size() && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            // A comment without an end runs to the end of the text. Its newlines are counted
            // before the jump, or every later token would report too small a line.
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? s.size() : end + 2;
            line += int(s.mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c == QLatin1Char('#') && (tokens.empty() || tokens.back().line != line)
                   && s.mid(i, 8) == QLatin1String("#include")) {
            // Only a # that begins its line gets here. Without this branch a quoted header path
            // would become a string token. Other directives are lexed like code, so literals
            // inside a macro are still seen.
            while (i < s.size() && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (isWordChar(c)) {
            // The apostrophe in a number such as 1'000 belongs to the word when the word starts
            // with a digit and a digit follows. Otherwise it would open a character literal and
            // swallow the code behind it.
            qsizetype j = i;
            while (j < s.size() && (isWordChar(s[j]) || (s[j] == QLatin1Char('\'') && j + 1 < s.size() && s[j + 1].isDigit()
                                                           && s[i].isDigit())))
                ++j;
            const QString word = s.mid(i, j - i);
            // These words count as prefixes only when a quote follows directly; a variable named u
            // stays a word. The prefix yields no token, so adjacent literals with prefixes are
            // still neighbours in the list.
            const bool prefix = QStringList{QStringLiteral("u"), QStringLiteral("u8"), QStringLiteral("U"),
                                            QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("uR"),
                                            QStringLiteral("u8R"), QStringLiteral("UR"), QStringLiteral("LR")}
                                    .contains(word);
            if (prefix && j < s.size() && s[j] == QLatin1Char('"')) {
                i = j;   // the literal follows, read below with its prefix's rawness
                if (word.endsWith(QLatin1Char('R'))) {
                    // For R"x(abc)x" the text between the quote and the parenthesis is x, so the
                    // end searched for is )x" and the token is abc. A raw body is stored without
                    // unescaping. The token takes its line before the newlines of the body are
                    // added.
                    const qsizetype open = s.indexOf(QLatin1Char('('), i);
                    const QString delimiter = QLatin1Char(')') + s.mid(i + 1, open - i - 1) + QLatin1Char('"');
                    const qsizetype close = s.indexOf(delimiter, open);
                    tokens.push_back({Token::String, s.mid(open + 1, close - open - 1), line});
                    line += int(s.mid(i, close - i).count(QLatin1Char('\n')));
                    i = close + delimiter.size();
                }
                // Without an R, i now stands on the quote and the next pass reads an ordinary
                // literal.
                continue;
            }
            tokens.push_back({Token::Word, word, line});
            i = j;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A backslash takes the following character with it, so \" does not end the literal.
            qsizetype j = i + 1;
            while (j < s.size() && s[j] != c) {
                if (s[j] == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            // Character literals are consumed but dropped. They still have to be recognised, or
            // '"' would open a string.
            if (c == QLatin1Char('"'))
                tokens.push_back({Token::String, unescape(s.mid(i + 1, j - i - 1)), line});
            i = j + 1;
        } else {
            // Each character is a token of its own, so :: arrives as two.
            tokens.push_back({Token::Punct, QString(c), line});
            ++i;
        }
    }
    return tokens;
}

// Gathered over all files: collect() adds to both members and clears neither.
struct SourceTexts {
    QSet<QString> untranslated;   // "file:line: text" of Japanese literals outside the translating calls
    QMap<Key, QString> messages;  // what the translating calls hold, with where one of them is
};

// Japanese literals that are names, not texts: the interface font families the album asks for.
const QSet<QString> kNames = {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝"),
                              QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ Ｐ明朝")};

// The program's folders, where every text the user sees is written: every folder of the source
// tree that builds a part of it, but the tests, the benchmarks, the decoder plug-in (which shows
// nothing) and the packaging.
QStringList programFolders()
{
    const QStringList others = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("plugins"),
                                QStringLiteral("packaging"), QStringLiteral("translations")};
    QStringList folders;
    const QDir root(QStringLiteral(KESTROV_SOURCE_DIR));
    // A folder qualifies by having its own CMakeLists.txt, so a new part of the program is scanned
    // without a change here, unless its name is in the list above.
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!others.contains(folder) && QFileInfo::exists(root.filePath(folder + QStringLiteral("/CMakeLists.txt"))))
            folders << folder;
    return folders;
}

// Works in two passes over the tokens. The first reads the translating calls and marks the
// literals they use; the second reports Japanese literals left unmarked. The order matters, since
// before the first pass every literal looks untranslated.
void collect(const QString& relative, const QString& text, SourceTexts& out)
{
    const std::vector<Token> t = lex(text);
    std::vector<bool> used(t.size(), false);
    // The adjacent literals from k on, joined; k is moved past them.
    const auto literal = [&](std::size_t& k, QString& joined) {
        // On anything but a string, both k and joined stay as they were. The optional note below
        // relies on this to remain empty.
        if (k >= t.size() || t[k].kind != Token::String)
            return false;
        joined.clear();
        // C++ joins neighbouring literals into one text, so "ab" "cd" has to be looked up as abcd.
        while (k < t.size() && t[k].kind == Token::String) {
            joined += t[k].text;
            used[k] = true;
            ++k;
        }
        return true;
    };
    // The bounds check lets callers ask about positions past the last token.
    const auto punct = [&](std::size_t k, const char* p) {
        return k < t.size() && t[k].kind == Token::Punct && t[k].text == QLatin1String(p);
    };
    // Written as k + 1 < size because size() - 1 would wrap round for a file without tokens.
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        // Only the last word before the parenthesis is compared, so a qualified
        // QCoreApplication::translate( is found too. A declaration of such a function drops out
        // below, where a literal context is required.
        if (t[k].kind != Token::Word || !punct(k + 1, "("))
            continue;
        if (t[k].text != QLatin1String("translate") && t[k].text != QLatin1String("QT_TRANSLATE_NOOP")
            && t[k].text != QLatin1String("QT_TRANSLATE_NOOP3"))
            continue;
        std::size_t j = k + 2;
        Key key;
        if (!literal(j, key.context) || !punct(j, ","))
            continue;
        ++j;
        if (!literal(j, key.source))
            continue;   // a source looked up from a table of QT_TRANSLATE_NOOP texts
        // The third argument is the note. If it is nullptr, literal() refuses it and the key keeps
        // an empty note, as for a call without one.
        if (punct(j, ",")) {
            ++j;
            literal(j, key.comment);
        }
        // A text used in several places is one key; a later insertion replaces the place, so the
        // one reported is the last found.
        out.messages.insert(key, QStringLiteral("%1:%2").arg(relative).arg(t[k].line));
    }
    // Names are excused only as whole literals: a font family inside a longer Japanese text is
    // still reported.
    for (std::size_t k = 0; k < t.size(); ++k)
        if (t[k].kind == Token::String && !used[k] && hasJapanese(t[k].text) && !kNames.contains(t[k].text))
            out.untranslated.insert(QStringLiteral("%1:%2: %3").arg(relative).arg(t[k].line).arg(t[k].text));
}

SourceTexts sourceTexts()
{
    SourceTexts out;
    const QDir root(QStringLiteral(KESTROV_SOURCE_DIR));
    for (const QString& folder : programFolders()) {
        // Headers are read as well as sources, at every depth below the folder.
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            // The path is made relative to the source tree, which keeps the reported places short
            // and the same on every machine.
            collect(root.relativeFilePath(f.fileName()), QString::fromUtf8(f.readAll()), out);
        }
    }
    return out;
}

// ---- The catalogue.

struct Entry {
    // One catalogue message has either this text or the forms below; elementText() returns an
    // empty text when it has collected forms.
    QString translation;
    QStringList numerusForms;   // a text with a count: its English singular and plural
    QString type;   // "unfinished", "vanished", "obsolete", or empty for a finished one
};

// The text of the element the reader stands on, with lupdate's <byte value="xd"/> for characters
// XML cannot hold. A translation with a count has its forms in numerusform elements instead,
// which go to forms.
QString elementText(QXmlStreamReader& xml, QStringList* forms = nullptr)
{
    QString text;
    // The depth starts at 1 for the element already entered, and the loop ends on that element's
    // closing tag. The reader is left there, so the caller's next readNext() moves on to whatever
    // follows.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        // The inner call consumes the form's closing tag too, so the depth is not raised for it. A
        // form is read without a list of its own and comes back as plain text.
        if (forms && xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
            *forms << elementText(xml);
        else if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement()) {
            // Nested elements are counted so that their closing tags do not end the loop early.
            // For a value of "xd" the x is cut off and hex d gives character 13, a carriage
            // return.
            ++depth;
            if (xml.name() == QLatin1String("byte"))
                text += QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUShort(nullptr, 16));
        } else if (xml.isEndElement())
            --depth;
    }
    // With forms present, the collected text is only what stood between them, such as line breaks
    // and indentation, and is discarded.
    return forms && !forms->isEmpty() ? QString() : text;
}

// Reads the catalogue's source file into a map with the same keys as the scan of the program.
// error is written only on failure, so the caller passes in an empty string; after an XML error
// the entries read so far are still returned.
QMap<Key, Entry> catalogue(QString* error)
{
    QMap<Key, Entry> entries;
    QFile f(QStringLiteral(KESTROV_SOURCE_DIR "/translations/kestrov-album_en.ts"));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return entries;
    }
    QXmlStreamReader xml(&f);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A context gives its name before its messages, so the name is remembered and goes into
        // the key of each message that follows.
        if (xml.name() == QLatin1String("name")) {
            context = elementText(xml);
        } else if (xml.name() == QLatin1String("message")) {
            Key key{context, {}, {}};
            Entry entry;
            // elementText() leaves the reader on a child's closing tag, so this loop still meets
            // the message's own end. The atEnd() test stops it when the file breaks off inside a
            // message.
            while (!(xml.isEndElement() && xml.name() == QLatin1String("message")) && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("source"))
                    key.source = elementText(xml);
                else if (xml.name() == QLatin1String("comment"))
                    key.comment = elementText(xml);
                else if (xml.name() == QLatin1String("translation")) {
                    // The attribute must be read first: elementText() moves the reader on, and the
                    // opening tag's attributes are gone by then.
                    entry.type = xml.attributes().value(QLatin1String("type")).toString();
                    entry.translation = elementText(xml, &entry.numerusForms);
                }
            }
            entries.insert(key, entry);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return entries;
}

// The scan and the catalogue are compared in both directions, so a new text without an entry and
// an entry without a text both fail. After that, each entry is checked for a finished, complete
// English translation.
TEST(EnglishCatalogue, TranslatesEveryTextOfTheSourcesAndNothingElse)
{
    QString error;
    const QMap<Key, Entry> entries = catalogue(&error);
    // Stops here, since with a half-read catalogue the loops below would report a flood of texts
    // as missing.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const SourceTexts sources = sourceTexts();
    ASSERT_GT(sources.messages.size(), 300);   // the scan found the text modules

    // A text the user sees goes through translate() or QT_TRANSLATE_NOOP().
    QStringList untranslated = sources.untranslated.values();
    // A QSet has no fixed order; sorting keeps the failure message the same from run to run.
    untranslated.sort();
    EXPECT_TRUE(untranslated.isEmpty())
        << "Japanese texts outside QCoreApplication::translate / QT_TRANSLATE_NOOP:\n"
        << untranslated.join(QLatin1Char('\n')).toStdString();

    for (auto it = sources.messages.cbegin(); it != sources.messages.cend(); ++it)
        EXPECT_TRUE(entries.contains(it.key()))
            << it.value().toStdString() << ": not in translations/kestrov-album_en.ts (cmake --build build --target "
            << "update-translations adds it): " << it.key().describe();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        EXPECT_TRUE(sources.messages.contains(it.key())) << "no longer in the sources: " << it.key().describe();
        const Entry& e = it.value();
        EXPECT_TRUE(e.type.isEmpty()) << e.type.toStdString() << ": " << it.key().describe();
        if (!e.numerusForms.isEmpty()) {
            // A text with a count (%n): English has a singular and a plural, each with the other
            // numbers of the text; the singular may say "the file" for %n.
            const bool counted = it.key().source.contains(QLatin1String("%n"));
            // The count is checked twice: once to report it, and once to leave the entry before
            // index 1 is used below.
            EXPECT_EQ(e.numerusForms.size(), 2) << it.key().describe();
            if (e.numerusForms.size() != 2)
                continue;
            for (const QString& form : e.numerusForms) {
                EXPECT_FALSE(form.trimmed().isEmpty()) << "no English: " << it.key().describe();
                EXPECT_FALSE(hasJapanese(form)) << it.key().describe() << " -> " << form.toStdString();
                // Both forms must carry the numbered markers of the source. "%n" is not among
                // them, so a singular that reads "the file" passes here.
                EXPECT_EQ(placeholders(form), placeholders(it.key().source)) << it.key().describe();
            }
            // The plural has to show the count exactly when the source does; nothing is asked of
            // the singular.
            EXPECT_EQ(e.numerusForms[1].contains(QLatin1String("%n")), counted) << it.key().describe();
            continue;
        }
        EXPECT_FALSE(e.translation.trimmed().isEmpty()) << "no English: " << it.key().describe();
        EXPECT_FALSE(hasJapanese(e.translation)) << it.key().describe() << " -> " << e.translation.toStdString();
        EXPECT_EQ(placeholders(e.translation), placeholders(it.key().source)) << it.key().describe();
    }
}

// The texts with a count read "1 name" but "2 names" in English, and in Japanese exactly as
// they always have.
TEST(EnglishCatalogue, CountTextsTakeTheEnglishNumberAndKeepTheirJapanese)
{
    struct CountCase {
        // A function and not a finished string, because each text is asked for twice: once in
        // Japanese and once after the language has changed.
        std::function<QString()> text;
        const char* japanese;
        const char* english;
    };
    const CountCase cases[] = {
        {[] { return conversiontexts::foreignNamesLine(1); }, "文字コードの異なる名前が 1 件あります",
         "1 name is in another encoding"},
        {[] { return conversiontexts::foreignNamesLine(12); }, "文字コードの異なる名前が 12 件あります",
         "12 names are in another encoding"},
        {[] { return conversiontexts::convertedLine(1); }, "1 件の名前をUTF-8に変換しました", "1 name converted to UTF-8"},
        {[] { return page::countCaption(1, 1, 1); }, "1枚　　Page　1 / 1", "1 picture  Page 1 / 1"},
        {[] { return page::countCaption(23, 2, 2); }, "23枚　　Page　2 / 2", "23 pictures  Page 2 / 2"},
        {[] { return fmtexts::pageInfo(1, 1, 1); }, "1枚　Page　1 / 1", "1 file  Page 1 / 1"},
        {[] { return renametexts::pageInfo(35, 2, 2); }, "35枚　Page　2 / 2", "35 files  Page 2 / 2"},
        {[] { return fmtexts::copyPickerTitle(1); }, "選択された　1個のファイルを保存します。 保存先のフォルダを選択してください。",
         "Save the selected file: choose the folder to save it in"},
        {[] { return fmtexts::failuresHeading(QStringLiteral("X"), 1, 4); },
         "4個のうち　1個のファイルをXできませんでした。\nこれらのファイルは元の場所に残り、選択されたままです。",
         "1 file of 4 could not be X.\nIt stays where it was and remains selected."},
        {[] { return fmtexts::failuresHeading(QStringLiteral("X"), 1, 1).section(QLatin1Char('\n'), 0, 0); },
         "1個のうち　1個のファイルをXできませんでした。", "1 file of 1 could not be X."},
        {[] { return fmtexts::failuresHeading(QStringLiteral("X"), 3, 3).section(QLatin1Char('\n'), 0, 0); },
         "3個のうち　3個のファイルをXできませんでした。", "3 files of 3 could not be X."},
        {[] { return catalogue::texts::unprintedSheetsQuestion(2, 4, 5); },
         "印刷されなかった 2/5 から 4/5 までの 3 枚のシートを、まとめてPDFファイルとして保存しますか？",
         "Save the 3 sheets that were not printed, 2/5 to 4/5, together as a PDF file?"},
        {[] { return conversiontexts::recoveryQuestion(5, 1).section(QLatin1Char('\n'), 0, 0); },
         "このフォルダの名前のUTF-8への変換（5 件）が途中で止まっています。（1 件は新しい名前です）",
         "The conversion of 5 names to UTF-8 in this folder stopped part-way. (New names so far: 1.)"},
        {[] { return platform::shelltexts::propertiesBytes(1); }, "1 バイト", "1 byte"},
        {[] { return platform::shelltexts::propertiesBytes(1234567); }, "1,234,567 バイト", "1,234,567 bytes"},
    };
    // This pass must come before the English interface is set up, which then stays in place until
    // the test ends.
    for (const CountCase& c : cases)
        EXPECT_EQ(c.text(), QString::fromUtf8(c.japanese));
    testsupport::EnglishInterface english;
    // If English did not come up, every row below would fail for the same reason, so the test
    // stops with one message.
    ASSERT_EQ(english.language(), platform::Language::English) << "the English catalogue was not built";
    for (const CountCase& c : cases)
        EXPECT_EQ(c.text(), QString::fromUtf8(c.english)) << c.japanese;
}

// The English captions of windows and dialogs read as titles: no full stop at their end (the
// Japanese ones end in 。as sentences) and no run of spaces standing for a full-width one.
TEST(EnglishCatalogue, WindowTitlesAreTitles)
{
    // Set up before the lists are filled: the text functions answer in the language installed at
    // the moment of the call.
    testsupport::EnglishInterface english;
    ASSERT_EQ(english.language(), platform::Language::English) << "the English catalogue was not built";
    using Verb = platform::shelltexts::Verb;
    using folders::texts::Command;
    // The name inserted into titles has no full stop and no spaces, so a failure comes from the
    // title's own words.
    const QString name = QStringLiteral("X");
    const QStringList titles = {
        texts::mainCaption(), texts::exitTitle(), texts::openFolderTitle(), texts::errorTitle(), cmdline::unusablePathTitle(),
        browsetexts::buildTitle(), browsetexts::replaceTitle(),
        catalogue::texts::pdfDialogTitle(), catalogue::texts::errorTitle(),
        fmtexts::activeCaption(), fmtexts::idleCaption(), fmtexts::cannotStartTitle(), fmtexts::showAllTitle(),
        fmtexts::copyPickerTitle(1), fmtexts::copyPickerTitle(3), fmtexts::movePickerTitle(1),
        fmtexts::movePickerTitle(3), fmtexts::nameClashTitle(), fmtexts::deleteTitle(), fmtexts::failuresTitle(),
        folders::texts::warningTitle(Command::Delete), folders::texts::warningTitle(Command::Move),
        folders::texts::warningTitle(Command::Rename), folders::texts::refusalTitle(Command::Delete),
        folders::texts::refusalTitle(Command::Move), folders::texts::refusalTitle(Command::Rename),
        folders::texts::moveBrowseTitle(name), folders::texts::copyBrowseTitle(name),
        folders::texts::newFolderBrowseTitle(), folders::texts::renameTitle(), folders::texts::newFolderTitle(),
        folders::texts::newFolderRefusedTitle(),
        conversiontexts::undoTitle(), conversiontexts::recoveryTitle(), conversiontexts::undoRecoveryTitle(),
        renametexts::activeCaption(), renametexts::idleCaption(), renametexts::cannotStartTitle(),
        renametexts::errorTitle(), renametexts::confirmTitle(), renametexts::recoveryTitle(),
        renametexts::undoRecoveryTitle(), renametexts::undoTitle(),
        platform::shelltexts::deleteConfirmTitle(), platform::shelltexts::overwriteConfirmTitle(),
        platform::shelltexts::mergeConfirmTitle(), platform::shelltexts::propertiesTitle(name),
        platform::shelltexts::paintNotStartedTitle(),
        platform::printtexts::failureTitle(), platform::printtexts::pdfDialogTitle(),
        platform::printtexts::printerSetupTitle(name),
        viewer::texts::saveTitle(name), viewer::texts::renameTitle(name), viewer::texts::moveTitle(name),
        viewer::texts::deleteRefusedTitle(), viewer::texts::applicationTitle(),
        wizard::texts::emptyListTitle(), wizard::texts::bmpDialogTitle(), wizard::texts::errorTitle(),
        wizard::texts::pdfDialogTitle(), wizard::texts::confirmTitle(),
    };
    QStringList titlesOfVerbs;
    // Five verbs with two titles each add ten titles to the list above.
    for (const Verb v : {Verb::Move, Verb::Copy, Verb::Delete, Verb::Rename, Verb::Trash})
        titlesOfVerbs << platform::shelltexts::errorTitle(v) << platform::shelltexts::progressTitle(v);
    for (const QString& title : titles + titlesOfVerbs) {
        EXPECT_FALSE(title.endsWith(QLatin1Char('.'))) << title.toStdString();
        if (title != texts::mainCaption()) {   // its version and its hint stand apart on purpose
            EXPECT_FALSE(title.contains(QLatin1String("  "))) << title.toStdString();
        }
    }
}

// ---- The language.

struct LocaleCase {
    // The first four fields are the values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in this
    // order; an empty text counts as not set.
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
};

TEST(InterfaceLanguage, FollowsTheLocaleAsGettextDoes)
{
    // The first value set among LC_ALL, LC_MESSAGES and LANG gives the locale. LANGUAGE then takes
    // precedence, unless that locale is C or nothing is set. So "fr:de:en" under fr_FR skips two
    // languages without a catalogue and ends at English, while "en" under C stays Japanese.
    const LocaleCase cases[] = {
        {"", "", "", "", Language::Japanese},
        {"", "", "", "C", Language::Japanese},
        {"", "", "", "POSIX", Language::Japanese},
        {"", "", "", "C.UTF-8", Language::Japanese},
        {"", "", "", "ja_JP.UTF-8", Language::Japanese},
        {"", "", "", "en_US.UTF-8", Language::English},
        {"", "", "", "en", Language::English},
        {"", "", "", "en_GB@euro", Language::English},
        {"", "", "", "de_DE.UTF-8", Language::Japanese},
        {"", "", "", "english", Language::Japanese},
        {"", "", "ja_JP.UTF-8", "en_US.UTF-8", Language::Japanese},   // LC_MESSAGES before LANG
        {"", "en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},   // LC_ALL before both
        {"", "C", "", "en_US.UTF-8", Language::Japanese},
        {"en", "", "", "C", Language::Japanese},            // LANGUAGE means nothing under C
        {"en", "", "", "", Language::Japanese},
        {"en_US:ja", "", "", "ja_JP.UTF-8", Language::English},
        {"ja:en", "", "", "en_US.UTF-8", Language::Japanese},
        {"fr:de:en", "", "", "fr_FR.UTF-8", Language::English},   // the first language there is a catalogue for
        {"fr", "", "", "en_US.UTF-8", Language::Japanese},        // a list of others: the texts as written
    };
    for (const LocaleCase& c : cases) {
        // The members are filled by position, so the order here must match the one in
        // LocaleEnvironment.
        const platform::LocaleEnvironment e{c.language, c.lcAll, c.lcMessages, c.lang};
        EXPECT_EQ(platform::languageOfLocale(e), c.expected)
            << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages
            << " LANG=" << c.lang;
    }
}

TEST(InterfaceLanguage, TheSettingOverridesTheLocaleAndOnlyWhenItNamesALanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int written = 0;
    // Writes the contents to settings1.ini, settings2.ini and so on, and returns what the program
    // reads from that path. The file is closed first, so that nothing written is still waiting in
    // a buffer.
    const auto settingFor = [&](const QByteArray& contents) {
        // A file of its own each time: QSettings keeps what it read of a path.
        const QString path = dir.filePath(QStringLiteral("settings%1.ini").arg(++written));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        f.close();
        return platform::interfaceLanguageSetting(path);
    };
    struct SettingCase {
        QByteArray contents;
        // nullopt means that the file names no language, which leaves the choice to the locale.
        std::optional<Language> expected;
    };
    // Case and surrounding blanks do not matter, but the value must be exactly one known code. The
    // last row starts with a valid setting followed by 2 << 20 = 2,097,152 spaces, so it is
    // refused for its size and not for its words.
    const SettingCase cases[] = {
        {"[Interface]\nlanguage=en\n", Language::English},
        {"[Interface]\nlanguage=ja\n", Language::Japanese},
        {"[Interface]\nlanguage = EN \n", Language::English},
        {"[WebPage]\naddress=https://example.com/\n[Interface]\nlanguage=en\n", Language::English},
        {"[Interface]\nlanguage=fr\n", std::nullopt},
        {"[Interface]\nlanguage=english\n", std::nullopt},
        {"[Interface]\nlanguage=en,ja\n", std::nullopt},   // a list, not a name
        {"[Interface]\nlanguage=\n", std::nullopt},
        {"[Other]\nlanguage=en\n", std::nullopt},
        {"\xff\xfe[Interface]\nlanguage\x01=en\n", std::nullopt},
        {"[Interface]\nlanguage=en\n" + QByteArray(2 << 20, ' '), std::nullopt},   // no sensible settings file
    };
    // Only the first 60 bytes are printed, which keeps the two-megabyte row out of the failure
    // message.
    for (const SettingCase& c : cases)
        EXPECT_EQ(settingFor(c.contents), c.expected) << c.contents.left(60).toStdString();

    EXPECT_EQ(platform::interfaceLanguageSetting(dir.filePath(QStringLiteral("missing.ini"))), std::nullopt);
    // A folder or a pipe where the file should be is not read (a pipe would block the start).
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    EXPECT_EQ(platform::interfaceLanguageSetting(dir.filePath(QStringLiteral("folder.ini"))), std::nullopt);
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    // Nothing writes to this pipe, so a blocking open for reading would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(platform::interfaceLanguageSetting(fifo), std::nullopt);

    const platform::LocaleEnvironment japanese{{}, {}, {}, "ja_JP.UTF-8"};
    const platform::LocaleEnvironment english{{}, {}, {}, "en_US.UTF-8"};
    // Each setting is paired with a locale of the opposite language, so the result shows which one
    // decided. Without a setting, the English locale does.
    EXPECT_EQ(platform::interfaceLanguage(japanese, Language::English), Language::English);
    EXPECT_EQ(platform::interfaceLanguage(english, Language::Japanese), Language::Japanese);
    EXPECT_EQ(platform::interfaceLanguage(english, std::nullopt), Language::English);
}

// The catalogue built beside the program turns the texts into English, Qt's own windows stay in
// their English, and taking it out gives back the Japanese texts exactly.
TEST(InterfaceLanguage, InstallsTheCataloguesOfTheLanguage)
{
    QCoreApplication& app = *QCoreApplication::instance();
    // Taken before anything is installed, as the reference for the Japanese text after each
    // removal.
    const QString japaneseCaption = texts::mainCaption();
    const QString built = QStringLiteral(KESTROV_BINARY_DIR "/translations");

    // Translators belong to the whole application, so each of the three installations is removed
    // before the next one and before the test ends. Otherwise a later step, or another test, would
    // see its texts.
    translation::Installed english = translation::install(app, Language::English, built);
    EXPECT_EQ(english.language, Language::English);
    EXPECT_NE(english.album, nullptr);
    // Qt's texts are written in English in its sources, so this language needs no catalogue for
    // them.
    EXPECT_EQ(english.qt, nullptr);
    EXPECT_TRUE(texts::mainCaption().startsWith(QStringLiteral("Kestrov Photo Album"))) << texts::mainCaption().toStdString();
    // Equal Japanese words told apart by their note: the verb inside the summary.
    EXPECT_EQ(fmtexts::failuresHeading(fmtexts::copyVerb(), 1, 10).section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("1 file of 10 could not be saved."));
    EXPECT_EQ(fmtexts::copyFace(), QStringLiteral("Save"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    translation::remove(english);
    EXPECT_EQ(texts::mainCaption(), japaneseCaption);

    translation::Installed japanese = translation::install(app, Language::Japanese, built);
    // The album's own texts are Japanese in the sources, so here the roles are reversed: only Qt
    // needs a catalogue.
    EXPECT_EQ(japanese.album, nullptr);
    EXPECT_NE(japanese.qt, nullptr) << "Qt's Japanese catalogue (qt6-translations-l10n) is not installed";
    EXPECT_EQ(texts::mainCaption(), japaneseCaption);
    translation::remove(japanese);

    // English without its catalogue: the texts stay Japanese, and Qt's windows with them.
    QTemporaryDir empty;
    translation::Installed missing = translation::install(app, Language::English, empty.path());
    // The result names the language in effect, not the one asked for. With no English catalogue in
    // the folder both sets of texts are Japanese, so the windows do not mix languages.
    EXPECT_EQ(missing.language, Language::Japanese);
    EXPECT_EQ(missing.album, nullptr);
    EXPECT_NE(missing.qt, nullptr);
    translation::remove(missing);
}

TEST(InterfaceLanguage, TheCatalogueIsFoundBesideTheBuiltAndTheInstalledProgram)
{
    // In the build tree the translations folder lies directly in the folder passed in.
    EXPECT_EQ(translation::catalogueFolder(QStringLiteral(KESTROV_BINARY_DIR)),
              QStringLiteral(KESTROV_BINARY_DIR "/translations"));
    // Builds an installed tree in miniature, with bin and share side by side under one prefix and
    // a real catalogue copied to its place.
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/kestrov-album/translations")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESTROV_BINARY_DIR "/translations/kestrov-album_en.qm"),
                            prefix.filePath(QStringLiteral("share/kestrov-album/translations/kestrov-album_en.qm"))));
    // The search starts at bin and has to go up to the prefix and down into share. canonicalPath()
    // gives the expected folder without .. steps or symbolic links, so the result must be resolved
    // in the same way.
    EXPECT_EQ(translation::catalogueFolder(prefix.filePath(QStringLiteral("bin"))),
              QDir(prefix.filePath(QStringLiteral("share/kestrov-album/translations"))).canonicalPath());
}

} // namespace
