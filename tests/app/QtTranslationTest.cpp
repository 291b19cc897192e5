#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Texts of Qt's own windows that the album opens: the file and folder dialogs of the save,
// rename, move and open commands, and the printer button's page setup.
struct QtText {
    const char* context;
    const char* english;
};
constexpr QtText kQtTexts[] = {
    {"QFileDialog", "Look in:"},
    {"QFileDialog", "File &name:"},
    {"QFileDialog", "Files of type:"},
    {"QPageSetupWidget", "Portrait"},
    {"QPageSetupWidget", "Landscape"},
};

TEST(QtJapanese, QtsOwnWindowsSpeakJapanese)
{
    QTranslator* translator = qtjapanese::install(*QCoreApplication::instance(), {});
    ASSERT_NE(translator, nullptr) << "Qt's Japanese catalogue (qt6-translations-l10n) is not installed";
    for (const QtText& t : kQtTexts) {
        const QString shown = QCoreApplication::translate(t.context, t.english);
        EXPECT_NE(shown, QString::fromLatin1(t.english)) << t.context << " / " << t.english;
    }
    // The other tests compare Qt's English texts where they meet them.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

TEST(QtJapanese, MissingCatalogueLeavesQtAsItIs)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_EQ(qtjapanese::install(*QCoreApplication::instance(), empty.path()), nullptr);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

} // namespace
