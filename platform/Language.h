#pragma once
// The language of the album's own texts: Japanese, which the texts are written in, or English
// from the catalogue beside the program. It follows the desktop's locale the way programs that
// use gettext do, and the settings file may fix it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

enum class Language { Japanese, English };

// The locale variables that decide the language, as the process has them.
struct LocaleEnvironment {
    QByteArray language;    // LANGUAGE: a list of languages, such as "en_GB:en"
    QByteArray lcAll;       // LC_ALL
    QByteArray lcMessages;  // LC_MESSAGES
    QByteArray lang;        // LANG

    static LocaleEnvironment current();
};

// The locale for messages is the first of LC_ALL, LC_MESSAGES and LANG that is set. LANGUAGE's
// list is read first, but not under the C or POSIX locale, where programs stay untranslated:
// the first of its entries that is Japanese or English decides, and a list of neither keeps the
// texts as they are written. Without it, English for an "en" locale, Japanese for "ja" and for
// everything else.
Language languageOfLocale(const LocaleEnvironment& environment);

// The language a setting names: "ja" or "en" (case and surrounding blanks aside); nothing for
// anything else.
std::optional<Language> languageNamed(const QString& setting);

// The setting when it names a language, else the locale's.
Language interfaceLanguage(const LocaleEnvironment& environment, std::optional<Language> setting);

} // namespace platform
