/*
 * Shows one printer's print-position correction and lets the user replace it. The order is print,
 * measure, save: the sheet goes out with the correction in force, and the typed measurement is
 * turned into a new correction relative to that one. The printing service holds the stored value,
 * so saving and resetting both write there first, then reset the fields and read the label's text
 * back.
 */
#include "PrintCorrectionWindow.h"
#include "resources/TabOrder.h"

#include "platform/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace calibration;

// The last three calls need every control in place: two write into the fields and labels, and the
// tab order covers the finished window. The printer stays the same for the window's whole life.
PrintCorrectionWindow::PrintCorrectionWindow(const platform::Services& services, const QString& printer,
                                             QWidget* parent)
    : QDialog(parent), services_(services), printer_(printer)
{
    setObjectName(QStringLiteral("PrintCorrectionWindow"));
    setWindowTitle(texts::windowTitle());
    auto* layout = new QVBoxLayout(this);
    printerLabel = new QLabel(texts::printerLabel(printer), this);
    currentLabel = new QLabel(this);
    layout->addWidget(printerLabel);
    layout->addWidget(currentLabel);

    auto* intro = new QLabel(texts::introduction(), this);
    layout->addWidget(intro);
    printSheet = new QPushButton(texts::printSheetButton(), this);
    printSheet->setObjectName(QStringLiteral("printSheet"));
    layout->addWidget(printSheet, 0, Qt::AlignLeft);

    auto* form = new QFormLayout;
    const auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(90);
        return edit;
    };
    rulerX = field("rulerX");
    rulerY = field("rulerY");
    crossX = field("crossX");
    crossY = field("crossY");
    form->addRow(texts::rulerXField(), rulerX);
    form->addRow(texts::rulerYField(), rulerY);
    form->addRow(texts::crossXField(), crossX);
    form->addRow(texts::crossYField(), crossY);
    layout->addLayout(form);

    statusLabel = new QLabel(this);
    layout->addWidget(statusLabel);
    auto* buttons = new QHBoxLayout;
    save = new QPushButton(texts::saveButton(), this);
    reset = new QPushButton(texts::resetButton(), this);
    closeButton = new QPushButton(texts::closeButton(), this);
    save->setObjectName(QStringLiteral("save"));
    reset->setObjectName(QStringLiteral("reset"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(save);
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    save->setDefault(true);

    connect(printSheet, &QPushButton::clicked, this, [this] { printCalibrationSheet(); });
    connect(save, &QPushButton::clicked, this, [this] { saveCorrection(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetCorrection(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    clearMeasurement();
    showCurrent();
    setReadingTabOrder(this);
}

// Asks the service anew each time, so it has to run after setCorrection(), or the label would
// still show the old correction.
void PrintCorrectionWindow::showCurrent()
{
    currentLabel->setText(texts::currentCorrection(services_.printing->correction(printer_)));
}

// These are the readings of a perfect sheet, so saving them untouched keeps the correction as it
// is. The two 150s must match kRulerLengthMm.
void PrintCorrectionWindow::clearMeasurement()
{
    rulerX->setText(QStringLiteral("150"));
    rulerY->setText(QStringLiteral("150"));
    crossX->setText(QStringLiteral("0"));
    crossY->setText(QStringLiteral("0"));
}

void PrintCorrectionWindow::printCalibrationSheet()
{
    platform::PrintRequest request;
    request.paper = platform::PaperSize::A4;
    request.orientation = platform::Orientation::Portrait;
    request.jobTitle = texts::sheetJobTitle();
    const QString name = printer_;
    platform::printDocument(services_, this, request,
                            [name](platform::Printer& p) { drawCalibrationSheet(p, name); });
}

bool PrintCorrectionWindow::saveCorrection()
{
    struct Field {
        QLineEdit* edit;
        QString label;
        double* into;
    };
    Measurement m;
    // Each row ties a field to its name in the error message and to the member of m it fills.
    const Field fields[] = {
        {rulerX, texts::rulerXName(), &m.rulerXMm},
        {rulerY, texts::rulerYName(), &m.rulerYMm},
        {crossX, texts::crossXName(), &m.crossOffXMm},
        {crossY, texts::crossYName(), &m.crossOffYMm},
    };
    // Stops at the first field that is no number. With 149.5 and then abc typed, only the local m
    // has changed: the message names the left ruler, its text is selected for retyping, and the
    // stored correction stays.
    for (const Field& f : fields) {
        const std::optional<double> value = parseMillimetres(f.edit->text());
        if (!value) {
            services_.dialogs->message(this, platform::errorMessage(texts::notANumber(f.label), texts::windowTitle()));
            f.edit->setFocus();
            f.edit->selectAll();
            return false;
        }
        *f.into = *value;
    }
    // The correction read here must be the one the sheet was printed with. If that was neutral, a
    // top ruler measuring 147 mm means a scale of 147 / 150 = 0.98, which the new correction has
    // to undo.
    const std::optional<platform::PrintCorrection> corrected =
        correctionFrom(m, services_.printing->correction(printer_));
    // A ruler length of zero or less gives no correction and gets the same message as one beyond
    // the limits; the typed values stay for another try.
    if (!corrected || !platform::isValidCorrection(*corrected)) {
        services_.dialogs->message(this, platform::errorMessage(texts::outOfRange(), texts::windowTitle()));
        return false;
    }
    services_.printing->setCorrection(printer_, *corrected);
    // The measurement belonged to the sheet printed before; a new sheet is measured afresh.
    clearMeasurement();
    showCurrent();
    statusLabel->setText(texts::saved());
    return true;
}

void PrintCorrectionWindow::resetCorrection()
{
    services_.printing->setCorrection(printer_, platform::PrintCorrection{});
    clearMeasurement();
    showCurrent();
    statusLabel->setText(texts::removed());
}
