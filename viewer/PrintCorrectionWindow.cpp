#include "PrintCorrectionWindow.h"

#include "platform/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace calibration;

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

    auto* intro = new QLabel(QStringLiteral("補正用紙を印刷し、定規と十字を測って入力してください。\n"
                                            "（右と下へのずれはプラス、左と上へのずれはマイナス）"),
                             this);
    layout->addWidget(intro);
    printSheet = new QPushButton(QStringLiteral("補正用紙を印刷"), this);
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
    form->addRow(QStringLiteral("上の定規（150 mm）の長さ（mm）"), rulerX);
    form->addRow(QStringLiteral("左の定規（150 mm）の長さ（mm）"), rulerY);
    form->addRow(QStringLiteral("十字の横のずれ（mm）"), crossX);
    form->addRow(QStringLiteral("十字の縦のずれ（mm）"), crossY);
    layout->addLayout(form);

    statusLabel = new QLabel(this);
    layout->addWidget(statusLabel);
    auto* buttons = new QHBoxLayout;
    save = new QPushButton(QStringLiteral("補正を保存"), this);
    reset = new QPushButton(QStringLiteral("補正なしに戻す"), this);
    closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    save->setObjectName(QStringLiteral("save"));
    reset->setObjectName(QStringLiteral("reset"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(save);
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    save->setDefault(true);

    connect(printSheet, &QPushButton::clicked, this, [this] { printSheet_Click(); });
    connect(save, &QPushButton::clicked, this, [this] { save_Click(); });
    connect(reset, &QPushButton::clicked, this, [this] { reset_Click(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    clearMeasurement();
    showCurrent();
}

void PrintCorrectionWindow::showCurrent()
{
    currentLabel->setText(texts::currentCorrection(services_.printing->correction(printer_)));
}

void PrintCorrectionWindow::clearMeasurement()
{
    rulerX->setText(QStringLiteral("150"));
    rulerY->setText(QStringLiteral("150"));
    crossX->setText(QStringLiteral("0"));
    crossY->setText(QStringLiteral("0"));
}

void PrintCorrectionWindow::printSheet_Click()
{
    platform::PrintRequest request;
    request.paper = platform::PaperSize::A4;
    request.orientation = platform::Orientation::Portrait;
    request.jobTitle = texts::sheetJobTitle();
    const QString name = printer_;
    platform::printDocument(services_, this, request,
                            [name](platform::Printer& p) { drawCalibrationSheet(p, name); });
}

bool PrintCorrectionWindow::save_Click()
{
    struct Field {
        QLineEdit* edit;
        QString label;
        double* into;
    };
    Measurement m;
    const Field fields[] = {
        {rulerX, QStringLiteral("上の定規の長さ"), &m.rulerXMm},
        {rulerY, QStringLiteral("左の定規の長さ"), &m.rulerYMm},
        {crossX, QStringLiteral("十字の横のずれ"), &m.crossOffXMm},
        {crossY, QStringLiteral("十字の縦のずれ"), &m.crossOffYMm},
    };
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
    const std::optional<platform::PrintCorrection> corrected =
        correctionFrom(m, services_.printing->correction(printer_));
    if (!corrected || !platform::isValidCorrection(*corrected)) {
        services_.dialogs->message(this, platform::errorMessage(texts::outOfRange(), texts::windowTitle()));
        return false;
    }
    services_.printing->setCorrection(printer_, *corrected);
    // The measurement belonged to the sheet printed before; a new sheet is measured afresh.
    clearMeasurement();
    showCurrent();
    statusLabel->setText(QStringLiteral("補正を保存しました。次の印刷から使われます。"));
    return true;
}

void PrintCorrectionWindow::reset_Click()
{
    services_.printing->setCorrection(printer_, platform::PrintCorrection{});
    clearMeasurement();
    showCurrent();
    statusLabel->setText(QStringLiteral("補正をなくしました。"));
}
