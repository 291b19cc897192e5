#pragma once
// The one question of the conversion: the plan (old name → new name, the first entries and the
// count), the names left alone, a check box for the sub-folders' contents (the plan is made
// again when it changes), OK as the default button.

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

// What the question shows for one state of the check box.
struct ConversionSummary {
    int count = 0;              // names to convert
    QStringList renamings;      // "old → new", the first ones
    QStringList undecodable;    // names left alone, the first ones
    int undecodableCount = 0;
    QString refusal;            // why the plan cannot run; OK is then disabled
};

class NameConversionDialog : public QDialog {
    Q_OBJECT
public:
    using Summarize = std::function<ConversionSummary(bool subFolders)>;

    NameConversionDialog(QWidget* owner, Summarize summarize);

    // The answer: whether sub-folders are included, or nothing when cancelled.
    static std::optional<bool> ask(QWidget* owner, Summarize summarize);

    QCheckBox* subFoldersCheck = nullptr;
    QDialogButtonBox* buttons = nullptr;

private:
    void showSummary();

    Summarize summarize_;
    QLabel* question_ = nullptr;
    QPlainTextEdit* list_ = nullptr;
    QLabel* refusal_ = nullptr;
};
