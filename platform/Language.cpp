/*
 * Chooses Japanese or English from the locale variables and an optional setting. A copy of the
 * environment goes in, locale names are cut down to their language part and matched, and a setting
 * that names a language overrides the result. Nothing is kept between calls, and every
 * unrecognised case ends in Japanese.
 */
#include "Language.h"

#include <QList>

#include <cstdlib>

namespace platform {

namespace {

QByteArray variable(const char* name)
{
    // Unset and empty variables both come out as an empty array, so later code need only ask
    // isEmpty().
    const char* value = std::getenv(name);
    return value ? QByteArray(value) : QByteArray();
}

// "ja", "ja_JP", "ja_JP.UTF-8", "ja@…": the language part, before "_", "." and "@".
QByteArray languagePart(const QByteArray& locale)
{
    qsizetype end = locale.size();
    // The earliest stop wins whatever the order tried: in "ja_JP.UTF-8" "_" is at 2 and "." at 5,
    // so "ja" remains.
    for (char stop : {'_', '.', '@'}) {
        const qsizetype at = locale.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    return locale.left(end).toLower();
}

std::optional<Language> knownLanguage(const QByteArray& locale)
{
    const QByteArray part = languagePart(locale);
    if (part == "ja")
        return Language::Japanese;
    if (part == "en")
        return Language::English;
    return std::nullopt;
}

bool untranslatedLocale(const QByteArray& locale)
{
    const QByteArray part = languagePart(locale);
    return part.isEmpty() || part == "c" || part == "posix";
}

} // namespace

LocaleEnvironment LocaleEnvironment::current()
{
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

Language languageOfLocale(const LocaleEnvironment& e)
{
    QByteArray locale;
    for (const QByteArray* v : {&e.lcAll, &e.lcMessages, &e.lang}) {
        if (!v->isEmpty()) {
            locale = *v;
            break;
        }
    }
    // This comes before LANGUAGE is read: LC_ALL=C with LANGUAGE=en still gives Japanese.
    if (untranslatedLocale(locale))
        return Language::Japanese;
    // With LANGUAGE set, its list alone counts: a list of languages the album has no catalogue
    // for leaves the texts as they are written.
    if (!e.language.trimmed().isEmpty()) {
        // "de:en_GB:en" passes over "de" and settles on English at "en_GB".
        for (const QByteArray& entry : e.language.split(':')) {
            if (const auto known = knownLanguage(entry.trimmed()))
                return *known;
        }
        return Language::Japanese;
    }
    return knownLanguage(locale).value_or(Language::Japanese);
}

// Matches the whole text, unlike a locale: "en_US" names nothing here.
std::optional<Language> languageNamed(const QString& setting)
{
    const QString name = setting.trimmed().toLower();
    if (name == QLatin1String("ja"))
        return Language::Japanese;
    if (name == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

Language interfaceLanguage(const LocaleEnvironment& environment, std::optional<Language> setting)
{
    return setting ? *setting : languageOfLocale(environment);
}

} // namespace platform
