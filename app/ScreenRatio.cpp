/*
 * Watches the main window for events that can change its pixel ratio, and redraws what depends on
 * it when the ratio really differs from the one last drawn. The filter leads to follow, which
 * replaces the stored pictures, then the button's face, then the page, in that order because the
 * later steps use the new pictures.
 */
#include "ScreenRatio.h"

#include "MainWindow.h"
#include "modepanel/ModePanel.h"
#include "resources/Faces.h"
#include "resources/PictureButton.h"
#include "state/SharedState.h"

#include <QEvent>

void drawScreenPictures(MainWindow& window, qreal ratio)
{
    for (int i = 0; i < 3; ++i) {
        window.storedPictures[std::size_t(i)] = faces::storedPicture(i, i == 0 ? 1.0 : ratio);
        window.menuButtonFaces[std::size_t(i)] = faces::menuButtonFace(i, ratio);
    }
}

ScreenRatio::ScreenRatio(MainWindow& window, const SharedState& state, ModePanel* fileManager, ModePanel* rename)
    : QObject(&window), window_(window), state_(state), fileManager_(fileManager), rename_(rename),
      drawnAt_(window.storedPictures[1].devicePixelRatio())
{
    screenRatio = [this] { return window_.devicePixelRatioF(); };
    window_.installEventFilter(this);
}

bool ScreenRatio::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    const QEvent::Type t = event->type();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (t == QEvent::DevicePixelRatioChange)
        follow();
#endif
    if (t == QEvent::ScreenChangeInternal)
        follow();
    // False lets the window handle the event itself as well.
    return false;
}

void ScreenRatio::follow()
{
    const qreal ratio = screenRatio();
    // One move can send both events; the second ends here.
    if (ratio == drawnAt_)
        return;
    drawnAt_ = ratio;
    // The album-index button shows whichever of its faces it showed, drawn afresh.
    const QImage shown = window_.menuFolderButton->faceImage();
    int face = -1;
    // The face is recognised by its cache key, which copies of an image share. This has to come
    // before the redraw, which replaces the faces and their keys. With no match, face stays -1 and
    // the button is left alone.
    for (int i = 0; i < 3; ++i)
        if (shown.cacheKey() == window_.menuButtonFaces[std::size_t(i)].cacheKey())
            face = i;
    drawScreenPictures(window_, ratio);
    if (face >= 0)
        window_.menuFolderButton->setFaceImage(window_.menuButtonFaces[std::size_t(face)]);
    // The page shown, drawn again in its mode.
    ModePanel* panel = state_.fileManagerModeActive ? fileManager_ : state_.renameModeActive ? rename_ : nullptr;
    if (panel)
        panel->redrawPage(window_.storedPictures[1]);
    else if (!state_.currentFolder.isEmpty())
        window_.renderPage();
}
