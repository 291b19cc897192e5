#include "QtDialogs.h"

#include "ShellTexts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace platform {

namespace {

// The width a dialog needs for the window manager to show its whole title: the title in the
// bold face title bars commonly use, beside the window's icon and three buttons of about the
// bar's height each, with the bar's margins.
int widthForTitle(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar = metrics.height() + 12;
    return metrics.horizontalAdvance(title) + 4 * bar + 24;
}

QString buttonText(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("OK");
    case Answer::Cancel:
        return shelltexts::cancelButton();
    case Answer::Yes:
        return shelltexts::yesButton();
    case Answer::No:
        return shelltexts::noButton();
    }
    return {};
}

QMessageBox::ButtonRole roleOf(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::AcceptRole;
    case Answer::Yes:
        return QMessageBox::YesRole;
    case Answer::No:
        return QMessageBox::NoRole;
    case Answer::Cancel:
        return QMessageBox::RejectRole;
    }
    return QMessageBox::RejectRole;
}

} // namespace

Answer QtDialogs::message(QWidget* owner, const MessageRequest& request)
{
    QMessageBox box(owner);
    box.setWindowTitle(request.title);
    box.setText(request.text);
    box.setIcon(request.icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    const std::vector<Answer> answers = answersOf(request.buttons);
    std::vector<QPushButton*> buttons;
    for (Answer a : answers)
        buttons.push_back(box.addButton(buttonText(a), roleOf(a)));
    const int def = (request.defaultButton >= 0 && request.defaultButton < int(buttons.size()))
        ? request.defaultButton : 0;
    box.setDefaultButton(buttons[def]);
    // Closing the box with the window's close button or Escape counts as Cancel where there is one.
    const auto cancel = std::find(answers.begin(), answers.end(), Answer::Cancel);
    if (cancel != answers.end())
        box.setEscapeButton(buttons[cancel - answers.begin()]);
    else
        box.setEscapeButton(buttons.back());
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return answers[i];
    return cancel != answers.end() ? Answer::Cancel : answers.back();
}

InputResult QtDialogs::input(QWidget* owner, const InputRequest& request)
{
    QInputDialog dialog(owner);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(shelltexts::cancelButton());
    // Sized by its prompt and field alone it is narrower than its title, which the window
    // manager then cuts. Its layout sets its least size from its controls, so the field asks
    // for the width, less the layout's margins.
    if (auto* field = dialog.findChild<QLineEdit*>()) {
        const int margins = dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin)
            + dialog.style()->pixelMetric(QStyle::PM_LayoutRightMargin);
        field->setMinimumWidth(widthForTitle(request.title) - margins);
    }
    const bool ok = dialog.exec() == QDialog::Accepted;
    return InputResult{ok, ok ? dialog.textValue() : QString()};
}

} // namespace platform
