/*
 * Builds a modeless window from properties already read: a form of captions and selectable values
 * above a close button. The values are copied into labels at construction, so later changes to the
 * file do not show.
 */
#include "FilePropertiesDialog.h"

#include "ShellTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

namespace st = shelltexts;

FilePropertiesDialog::FilePropertiesDialog(QWidget* owner, const FileProperties& p)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FilePropertiesDialog"));
    setWindowTitle(st::propertiesTitle(p.name));
    // Closing deletes the dialog, so it must be created with new and no pointer to it may be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* form = new QFormLayout;
    // Adds one row; the object name lets a value label be found by findChild whatever its caption
    // says.
    auto add = [&](const QString& caption, const QString& value, const char* name) {
        auto* label = new QLabel(value, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, label);
    };
    add(st::propertiesName(), p.name, "name");
    add(st::propertiesFolder(), p.folder, "folder");
    add(st::propertiesSize(), st::propertiesBytes(p.size), "size");
    // Without a pixel size the row stays and says that the picture cannot be read.
    add(st::propertiesPixelSize(),
        p.pixelSize ? st::propertiesPixels(p.pixelSize->width(), p.pixelSize->height())
                    : st::propertiesUnreadablePicture(),
        "pixels");
    add(st::propertiesModified(), p.modified.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), "modified");
    add(st::propertiesReadOnly(), p.readOnly ? st::propertiesYes() : st::propertiesNo(), "readOnly");

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(st::propertiesClose(), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

} // namespace platform
