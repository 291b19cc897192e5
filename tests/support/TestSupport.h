#pragma once
// Helpers shared by the tests.

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace testsupport {

// Saves a picture of the widget to build/screenshots/<name>.png; returns the path.
QString saveScreenshot(QWidget* widget, const QString& name);

// Processes events until the condition holds or the timeout passes; returns the condition.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// How much this process's peak resident memory grew while fn ran, in bytes; -1 when the system
// cannot tell (no writable /proc/self/clear_refs). Copies above 32 MiB are always fresh pages, so
// they show in full.
qint64 peakMemoryGrowth(const std::function<void()>& fn);

// The shared picture corpus: ../shared/corpus beside the project, or the folder that
// KESTROV_CORPUS_DIR names (a missing one stands for a clone without ../shared).
QString corpusDir();
// A path under the corpus folder.
QString corpusPath(const QString& relative);
// Whether the corpus holds the file or folder.
bool corpusHas(const QString& relative);

} // namespace testsupport

// Skips the test, saying why, when the corpus lacks what it needs.
#define REQUIRE_CORPUS(relative)                                                              \
    if (!testsupport::corpusHas(relative))                                                   \
    GTEST_SKIP() << "needs the picture corpus: " << testsupport::corpusPath(relative).toStdString() \
                 << " is missing (clone the project beside ../shared, or set KESTROV_CORPUS_DIR)"

namespace testsupport {

} // namespace testsupport
