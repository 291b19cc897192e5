// The wizard's album print: the pictures of the wizard list in cells 0.. of one A5 sheet,
// whatever their place on the wizard's sheet, which stays as it was.

#include "catalogue/AlbumPrint.h"
#include "catalogue/CatalogueSheet.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/RecordingPrinter.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/Faces.h"
#include "resources/PictureBox.h"
#include "resources/PictureButton.h"
#include "state/SharedState.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowFixture.h"
#include "wizard/LayoutWizard.h"
#include "wizard/WizardList.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using catalogue::SheetFurniture;
using platform::fake::PrintCall;

namespace {

class AlbumPrintWizard : public LayoutWizardFixture {
protected:
    QString picture(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(qHash(name) % 360), 180, 200));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    LayoutWizard& open()
    {
        wizardWindow = new LayoutWizard(state, services, list, LayoutWizard::MainWindowLink{nullptr, [] {}});
        // Installed as the application installs it.
        album = std::make_unique<catalogue::AlbumPrint>(services, faces::storedPicture(0));
        wizardWindow->albumPrint = [this] { album->printAlbum(wizardWindow, list.entries(), state.currentFolder); };
        wizardWindow->load();
        wizardWindow->show();
        EXPECT_TRUE(testsupport::waitUntil([&] { return !wizardWindow->loading(); }));
        return *wizardWindow;
    }

    std::unique_ptr<catalogue::AlbumPrint> album;
};

TEST_F(AlbumPrintWizard, SevenPicturesGoIntoCellsZeroToSixAndTheWizardKeepsItsLayout)
{
    for (int i = 0; i < 7; ++i)
        list.append(picture(QStringLiteral("a%1.jpg").arg(i), i == 2 ? QSize(60, 120) : QSize(120, 60)));
    // The third one is deleted after it was sent.
    LayoutWizard& w = open();
    ASSERT_TRUE(QFile::remove(list.entries().at(3)));
    // The first one placed and enlarged on the wizard's sheet.
    drag(0, {2, 2}, {40, 60});
    QTest::mousePress(w.slotBoxes[0], Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(w.slotBoxes[0], Qt::RightButton, {}, QPoint(45, 5));
    const QRect placed = w.slotBoxes[0]->geometry();
    const QString fieldsBefore = w.fieldEdits[0]->text() + w.fieldEdits[1]->text() + w.fieldEdits[2]->text();

    QTest::mouseClick(w.albumPrintButton, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 1u);
    const auto& doc = printing.last();
    EXPECT_EQ(doc.request.paper, platform::PaperSize::A5);
    EXPECT_EQ(doc.request.orientation, platform::Orientation::Landscape);
    const auto drawn = doc.callsOf(PrintCall::Kind::Picture);
    ASSERT_EQ(drawn.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const QSizeF expected = i == 2 ? QSizeF(13, 26) : i == 3 ? QSizeF(26, 26) : QSizeF(26, 13);
        EXPECT_EQ(drawn[std::size_t(i)].rect, QRectF(SheetFurniture::cell(i).topLeft(), expected)) << i;
    }
    // The file that went away prints as the placeholder.
    EXPECT_EQ(drawn[3].pictureSize, QSize(100, 100));
    EXPECT_EQ(doc.callsOf(PrintCall::Kind::Rectangle).size(), 20u);
    // No names and no heading.
    EXPECT_EQ(doc.texts().size(), 5);

    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.slotBoxes[0]->geometry(), placed);
    EXPECT_EQ(w.fieldEdits[0]->text() + w.fieldEdits[1]->text() + w.fieldEdits[2]->text(), fieldsBefore);
}

} // namespace
