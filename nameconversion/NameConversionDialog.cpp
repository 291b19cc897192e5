/*
 * Asks the user to confirm a plan of renamings and to choose whether sub-folders take part. The
 * dialog makes no plan itself: a callback from the caller turns the state of the check box into a
 * summary, from which the question, the list, the refusal and the OK button are refilled. This
 * happens once during construction and again at each toggle, so the plan on show matches the box.
 * The static entry point runs the dialog modally and hands back the final state of the box.
 */
#include "NameConversionDialog.h"
#include "resources/TabOrder.h"

#include "ConversionTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

NameConversionDialog::NameConversionDialog(QWidget* owner, Summarize summarize)
    : QDialog(owner), summarize_(std::move(summarize))
{
    setObjectName(QStringLiteral("nameConversionDialog"));
    setWindowTitle(conversiontexts::title());
    auto* layout = new QVBoxLayout(this);
    question_ = new QLabel(this);
    question_->setWordWrap(true);
    layout->addWidget(question_);
    list_ = new QPlainTextEdit(this);
    list_->setObjectName(QStringLiteral("conversionList"));
    list_->setReadOnly(true);
    // Tab leaves the list for the next control, as in any read-only field.
    list_->setTabChangesFocus(true);
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    list_->setMinimumSize(460, 220);
    layout->addWidget(list_);
    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("conversionRefusal"));
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(refusal_);
    subFoldersCheck = new QCheckBox(conversiontexts::subFoldersCheck(), this);
    subFoldersCheck->setObjectName(QStringLiteral("subFoldersCheck"));
    layout->addWidget(subFoldersCheck);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(subFoldersCheck, &QCheckBox::toggled, this, [this] { showSummary(); });
    // The first fill is explicit, since toggled() fires only on a change. It uses the widgets made
    // above, so it has to come after them.
    showSummary();
    setReadingTabOrder(this);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

void NameConversionDialog::showSummary()
{
    const ConversionSummary s = summarize_(subFoldersCheck->isChecked());
    question_->setText(conversiontexts::question(s.count));
    QStringList lines = s.renamings;
    // The summary may list fewer names than it counts: with a count of 120 and 50 renamings
    // listed, the last line speaks of 70 more.
    if (s.count > s.renamings.size())
        lines << conversiontexts::moreEntries(s.count - int(s.renamings.size()));
    if (s.undecodableCount > 0) {
        lines << QString() << conversiontexts::undecodableHeader(s.undecodableCount);
        lines << s.undecodable;
        if (s.undecodableCount > s.undecodable.size())
            lines << conversiontexts::moreEntries(s.undecodableCount - int(s.undecodable.size()));
    }
    list_->setPlainText(lines.join(QLatin1Char('\n')));
    refusal_->setText(s.refusal);
    refusal_->setVisible(!s.refusal.isEmpty());
    // A plan without renamings leaves OK disabled even when no refusal is given, for instance when
    // all names found are undecodable.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(s.refusal.isEmpty() && s.count > 0);
}

std::optional<bool> NameConversionDialog::ask(QWidget* owner, Summarize summarize)
{
    NameConversionDialog dialog(owner, std::move(summarize));
    // Cancelling gives nullopt, which callers must tell apart from false, an accepted plan without
    // sub-folders.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.subFoldersCheck->isChecked();
}
