#pragma once
// The program's own small properties window, shown when no desktop file manager answers.
// It is modeless and deletes itself when closed.

#include "FileProperties.h"

#include <QDialog>

namespace platform {

class FilePropertiesDialog final : public QDialog {
    Q_OBJECT
public:
    FilePropertiesDialog(QWidget* owner, const FileProperties& properties);
};

} // namespace platform
