#pragma once
// Helpers shared by the tests.

#include <QString>
#include <functional>

class QWidget;

namespace testsupport {

// Saves a picture of the widget to build/screenshots/<name>.png; returns the path.
QString saveScreenshot(QWidget* widget, const QString& name);

// Processes events until the condition holds or the timeout passes; returns the condition.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// A path under the shared corpus folder.
QString corpusPath(const QString& relative);

} // namespace testsupport
