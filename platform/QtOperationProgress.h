#pragma once
// The progress window of long file operations over QProgressDialog. It appears only when the
// work takes longer than half a second and keeps every window painted meanwhile.

#include "ShellFileOperation.h"

#include <QElapsedTimer>

#include <memory>

class QProgressDialog;

namespace platform {

class QtOperationProgress final : public OperationProgress {
public:
    QtOperationProgress();
    ~QtOperationProgress() override;
    void begin(QWidget* owner, const QString& title, qint64 totalBytes) override;
    bool update(const QString& label, qint64 doneBytes) override;
    void end() override;

private:
    std::unique_ptr<QProgressDialog> dialog_;
    qint64 total_ = 0;
    QElapsedTimer sinceRepaint_;
};

} // namespace platform
