#include "Application.h"

#include "Form1.h"
#include "platform/DisplaySettings.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

Application::Application(const platform::Services& services) : services_(services) {}

Application::~Application() = default;

Form1& Application::form1()
{
    if (!form1_) {
        form1_ = std::make_unique<Form1>(state_, services_);
        form1_->Form_Load();
    }
    return *form1_;
}

void Application::StartUp()
{
    // 1.-3. Switch the display to 24 bits per pixel at the same resolution when it runs at
    // another depth; remember what to restore.
    state_.DisplayModeChanged = false;
    if (services_.display) {
        state_.SavedDisplayMode = services_.display->current();
        if (state_.SavedDisplayMode.bitsPerPixel != 24) {
            for (int n = 0;; ++n) {
                const std::optional<platform::DisplayMode> mode = services_.display->mode(n);
                if (!mode)
                    break;
                if (mode->width == state_.SavedDisplayMode.width
                    && mode->height == state_.SavedDisplayMode.height && mode->bitsPerPixel == 24) {
                    const std::optional<platform::DisplayMode> again = services_.display->mode(n);
                    state_.DisplayModeChanged = true;
                    services_.display->changeDynamic(again.value_or(*mode));
                    break;
                }
            }
        }
    }
    // 4.
    state_.CurrentPage = 1;
    state_.ResizeCount = 0;
    // 5. The first use of the main window creates, lays out and shows it.
    form1().List2->clear();
    // 6.
    state_.FileManagerModeActive = false;
    state_.RenameModeActive = false;
    // 7. Keep the window within the screen.
    Form1& f = form1();
    const QSize screen = f.screenSize();
    const QRect frame = f.frameGeometry();
    const int frameExtraW = frame.width() - f.width();
    const int frameExtraH = frame.height() - f.height();
    if (frame.width() > screen.width())
        f.resize(screen.width() - frameExtraW, f.height());
    if (f.frameGeometry().height() > screen.height())
        f.resize(f.width(), screen.height() - frameExtraH);
}
