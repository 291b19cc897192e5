// The printer and web buttons and the print-position correction: the correction computed from
// a measured calibration sheet, the correction window, the printer dialog and the web page.

#include "platform/Services.h"
#include "platform/fake/RecordingPrinter.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "tests/support/TestSupport.h"
#include "viewer/PrintCalibration.h"
#include "viewer/PrintCorrectionWindow.h"
#include "viewer/PrinterButtons.h"
#include "viewer/WebPage.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using platform::fake::PrintCall;

namespace {

// Stands in for the browser: receives every https and http address the program opens.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class PrinterButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogs.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        fileDialogs.onFailure = dialogs.onFailure;
        services.dialogs = &dialogs;
        services.fileDialogs = &fileDialogs;
        services.printing = &printing;
        printing.defaultPrinter = QStringLiteral("居間のプリンター");
        window.resize(200, 100);
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        fileDialogs.verifyAllUsed();
    }

    fake::ScriptedDialogs dialogs;
    fake::ScriptedFileDialogs fileDialogs;
    fake::FakePrintSystem printing;
    Services services;
    QWidget window;
    QTemporaryDir settings;
};

void expectCorrection(const PrintCorrection& got, const PrintCorrection& want)
{
    EXPECT_NEAR(got.offsetXMm, want.offsetXMm, 0.011);
    EXPECT_NEAR(got.offsetYMm, want.offsetYMm, 0.011);
    EXPECT_NEAR(got.scaleX, want.scaleX, 0.0002);
    EXPECT_NEAR(got.scaleY, want.scaleY, 0.0002);
}

// What a printer whose paper shows e + s·c for a commanded c measures on the sheet.
calibration::Measurement measureOn(double ex, double sx, double ey, double sy, const PrintCorrection& printedWith)
{
    const auto ruler = [](double s, double scale) { return s * 150.0 * scale; };
    const auto cross = [](double e, double s, double offset, double scale) {
        return e + s * (offset + 100.0 * scale) - 100.0;
    };
    return {ruler(sx, printedWith.scaleX), ruler(sy, printedWith.scaleY),
            cross(ex, sx, printedWith.offsetXMm, printedWith.scaleX),
            cross(ey, sy, printedWith.offsetYMm, printedWith.scaleY)};
}

} // namespace

TEST(PrintCalibration, CorrectionFromTheMeasuredSheet)
{
    using calibration::correctionFrom;
    // A true printer measures 150 mm and no offset: no correction.
    expectCorrection(*correctionFrom({}, {}), {});
    // A printer 1 mm right, 0.5 mm up and 2 % large across: the correction puts every placement back.
    const std::optional<PrintCorrection> first = correctionFrom(measureOn(1.0, 1.02, -0.5, 1.0, {}), {});
    ASSERT_TRUE(first);
    expectCorrection(*first, {-1.0 / 1.02, 0.5, 1.0 / 1.02, 1.0});
    for (double x : {0.0, 55.0, 150.0})
        EXPECT_NEAR(1.0 + 1.02 * (first->offsetXMm + x * first->scaleX), x, 0.02);
    // The sheet printed again with that correction measures true and keeps the correction.
    expectCorrection(*correctionFrom(measureOn(1.0, 1.02, -0.5, 1.0, *first), *first), *first);
    // A further drift measured on a corrected sheet adds to it.
    const std::optional<PrintCorrection> second = correctionFrom(measureOn(2.0, 1.02, -0.5, 0.99, *first), *first);
    for (double y : {0.0, 100.0})
        EXPECT_NEAR(-0.5 + 0.99 * (second->offsetYMm + y * second->scaleY), y, 0.02);
    EXPECT_NEAR(2.0 + 1.02 * (second->offsetXMm + 100 * second->scaleX), 100, 0.02);
    // A ruler of no length gives nothing.
    EXPECT_FALSE(correctionFrom({0.0, 150, 0, 0}, {}));
    EXPECT_FALSE(correctionFrom({150, -3, 0, 0}, {}));
}

TEST(PrintCalibration, TypedNumbers)
{
    struct Case {
        QString text;
        std::optional<double> value;
    } cases[] = {
        {QStringLiteral("150"), 150.0},       {QStringLiteral(" 148.5 "), 148.5},
        {QStringLiteral("１４８．５"), 148.5}, {QStringLiteral("－２"), -2.0},
        {QStringLiteral("+0.3"), 0.3},        {QStringLiteral(".5"), 0.5},
        {QStringLiteral(""), std::nullopt},   {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("1e3"), std::nullopt}, {QStringLiteral("1.2.3"), std::nullopt},
        {QStringLiteral("2 mm"), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = calibration::parseMillimetres(c.text);
        EXPECT_EQ(got.has_value(), c.value.has_value()) << c.text.toStdString();
        if (got && c.value)
            EXPECT_DOUBLE_EQ(*got, *c.value) << c.text.toStdString();
    }
}

TEST(PrintCalibration, SheetHasTheRulersAndTheCrossFromThePrintableCorner)
{
    fake::RecordingPrinter printer;
    calibration::drawCalibrationSheet(printer, QStringLiteral("居間"));
    const fake::RecordedDocument& doc = printer.document();
    const std::vector<PrintCall> lines = doc.callsOf(PrintCall::Kind::Line);
    const auto has = [&](QPointF a, QPointF b) {
        return std::any_of(lines.begin(), lines.end(), [&](const PrintCall& l) { return l.at == a && l.to == b; });
    };
    EXPECT_TRUE(has({0, 0}, {150, 0}));
    EXPECT_TRUE(has({0, 0}, {0, 150}));
    EXPECT_TRUE(has({90, 100}, {110, 100}));
    EXPECT_TRUE(has({100, 90}, {100, 110}));
    EXPECT_TRUE(has({150, 0}, {150, 6}));  // the last tick, a long one
    EXPECT_TRUE(doc.texts().contains(QStringLiteral("150")));
    EXPECT_TRUE(doc.texts().join(QString()).contains(QStringLiteral("居間")));
}

TEST_F(PrinterButtonsTest, CorrectionWindowKeepsWhatWasMeasuredAndRefusesTheRest)
{
    PrinterButtons buttons(&window, nullptr, nullptr, services);
    buttons.showCorrectionWindow();
    PrintCorrectionWindow* w = buttons.correctionWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("印刷位置の補正"));
    EXPECT_EQ(w->printerLabel->text(), QStringLiteral("プリンター：居間のプリンター"));

    // Printing the sheet goes to the default printer on A4.
    QTest::mouseClick(w->printSheet, Qt::LeftButton);
    ASSERT_EQ(printing.documents.size(), 1u);
    EXPECT_EQ(printing.last().request.paper, PaperSize::A4);
    EXPECT_EQ(printing.last().request.jobTitle, QStringLiteral("印刷位置の補正用紙"));

    // The sheet measured 153 mm across (2 % large) with the cross 3 mm right.
    w->rulerX->setText(QStringLiteral("153"));
    w->crossX->setText(QStringLiteral("３"));
    w->crossY->setText(QStringLiteral("-0.5"));
    QTest::mouseClick(w->save, Qt::LeftButton);
    expectCorrection(printing.corrections.value(QStringLiteral("居間のプリンター")),
                     {-1.0 / 1.02, 0.5, 1.0 / 1.02, 1.0});
    EXPECT_EQ(w->rulerX->text(), QStringLiteral("150"));
    EXPECT_TRUE(w->currentLabel->text().contains(QStringLiteral("-0.98")));
    w->adjustSize();
    testsupport::saveScreenshot(w, QStringLiteral("print-correction-window"));

    // A measurement that needs more than 10 mm or a scale beyond 0.9..1.1 is refused.
    const PrintCorrection kept = printing.corrections.value(QStringLiteral("居間のプリンター"));
    for (const auto& [field, text] : {std::pair{w->crossY, QStringLiteral("12")}, std::pair{w->rulerX, QStringLiteral("130")}}) {
        w->rulerX->setText(QStringLiteral("150"));
        w->crossY->setText(QStringLiteral("0"));
        field->setText(text);
        dialogs.expectMessage(Answer::Ok, calibration::texts::outOfRange());
        EXPECT_FALSE(w->saveCorrection());
        EXPECT_EQ(printing.corrections.value(QStringLiteral("居間のプリンター")), kept);
    }
    w->crossY->setText(QStringLiteral("x"));
    dialogs.expectMessage(Answer::Ok, calibration::texts::notANumber(QStringLiteral("十字の縦のずれ")));
    EXPECT_FALSE(w->saveCorrection());
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(dialogs.messages().back().request.icon, Icon::Exclamation);

    QTest::mouseClick(w->reset, Qt::LeftButton);
    EXPECT_EQ(printing.corrections.value(QStringLiteral("居間のプリンター")), PrintCorrection{});
}

TEST_F(PrinterButtonsTest, PrinterButtonOpensTheDialogOrSaysThereIsNoPrinter)
{
    QPushButton printerButton(&window), webButton(&window);
    PrinterButtons buttons(&window, &printerButton, &webButton, services);
    QTest::mouseClick(&printerButton, Qt::LeftButton);
    EXPECT_EQ(printing.dialogsShown, QStringList{QStringLiteral("居間のプリンター")});

    // The button's menu: the same dialog, and the correction window.
    const QList<QAction*> actions = buttons.printerMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    actions[1]->trigger();
    ASSERT_NE(buttons.correctionWindow(), nullptr);
    EXPECT_TRUE(buttons.correctionWindow()->isVisible());

    printing.defaultPrinter.clear();
    dialogs.expectMessage(Answer::Ok, calibration::texts::noPrinter());
    QTest::mouseClick(&printerButton, Qt::LeftButton);
    dialogs.expectMessage(Answer::Ok, calibration::texts::noPrinter());
    actions[1]->trigger();
    EXPECT_EQ(printing.dialogsShown.size(), 1);
    EXPECT_EQ(dialogs.messages()[0].request.title, QStringLiteral("プリンター設定"));
    // The print system names no default printer: whether one is installed is not known, and
    // the message says what the print commands say in the same state.
    EXPECT_EQ(dialogs.messages()[0].request.text,
              QStringLiteral("プリンターが見つかりません。\n"
                             "プリンターが設定されているか、印刷システムが動いているかを確かめてください。"));

    // A print system that does not answer is given up on after its time-out, and the message says
    // it does not answer, as a print command says, not that there is no printer.
    printing.defaultPrinter = QStringLiteral("居間のプリンター");
    printing.stopAnswering();
    printing.answerTimeoutMs = 300;
    dialogs.expectMessage(Answer::Ok, printtexts::failureReason(PrintFailure::NoAnswer, QString()));
    QElapsedTimer waited;
    waited.start();
    QTest::mouseClick(&printerButton, Qt::LeftButton);
    EXPECT_LT(waited.elapsed(), 3000);
    EXPECT_EQ(printing.dialogsShown.size(), 1);

    // One that names the printer and then stops answering: no dialog, and the words a print
    // command has for a print system that does not answer.
    printing.answer();
    printing.dialogFailure = PrintFailure::NoAnswer;
    dialogs.expectMessage(Answer::Ok, printtexts::failureReason(PrintFailure::NoAnswer, QStringLiteral("居間のプリンター")));
    QTest::mouseClick(&printerButton, Qt::LeftButton);
    EXPECT_EQ(printing.dialogsShown.size(), 1);
    EXPECT_EQ(dialogs.messages().back().request.title, QStringLiteral("プリンター設定"));
}

TEST_F(PrinterButtonsTest, WebButtonOpensTheOneAddressOrTheSettingsFilesWebAddress)
{
    UrlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
    const QString path = settings.filePath(QStringLiteral("settings.ini"));
    QPushButton webButton(&window);
    PrinterButtons buttons(&window, nullptr, &webButton, services, path);

    QTest::mouseClick(&webButton, Qt::LeftButton);
    struct Case {
        QString stored;
        QUrl opened;
    } cases[] = {
        {QStringLiteral("http://photo.example.jp/kestrov"), QUrl(QStringLiteral("http://photo.example.jp/kestrov"))},
        {QStringLiteral("file:///usr/bin/xterm"), QUrl(QString::fromUtf16(webpage::kDefaultAddress))},
        {QStringLiteral("/usr/bin/xterm"), QUrl(QString::fromUtf16(webpage::kDefaultAddress))},
    };
    for (const Case& c : cases) {
        QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("WebPage/address"), c.stored);
        QTest::mouseClick(&webButton, Qt::LeftButton);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(browser.opened.size(), 4);
    EXPECT_EQ(browser.opened[0], QUrl(QString::fromUtf16(webpage::kDefaultAddress)));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(browser.opened[i + 1], cases[i].opened) << cases[i].stored.toStdString();
}

#include "PrinterButtonsTest.moc"
