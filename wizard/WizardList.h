#pragma once
// The pictures sent to the layout print wizard: up to 20 full paths in the order they were
// sent (the same path may come more than once). The main window shows the list in its
// hidden list wizardEntryList and the count in its label wizardCountLabel.

#include <QString>
#include <QStringList>
#include <functional>

class WizardList {
public:
    static constexpr int Capacity = 20;

    // Called after every change, so the main window can show the list and the count.
    std::function<void()> changed;

    const QStringList& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    bool isFull() const { return count() >= Capacity; }

    // Appends a path; refuses (returns false) when the list already holds 20.
    bool append(const QString& path);
    void clear();

    // The counter's text, "↑選択済画像数 n/20".
    QString currentCounterText() const { return counterText(count()); }
    static QString counterText(int count);

    // Whether some entry is this path. The main window compares without regard to case; the
    // viewer's delete compares exactly.
    bool WizardHoldsFile(const QString& path, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
    // Whether some entry lies directly in this folder (given without a trailing separator),
    // compared without regard to case. The separator that ends an entry's folder part is
    // looked for among the entry's last 100 characters only, so an entry with a file name
    // of 100 characters or more lies in no folder.
    bool WizardHoldsFolder(const QString& folder) const;

private:
    void notify();

    QStringList entries_;
};
