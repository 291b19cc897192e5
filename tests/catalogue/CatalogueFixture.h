#pragma once
// The catalogue print window opened on its own over a folder of pictures, as the main window's
// button opens it: the folder's file list, the page shown and a stand-in main window.

#include "browse/FileList.h"
#include "catalogue/CatalogueWindow.h"
#include "resources/Faces.h"
#include "state/SharedState.h"
#include "tests/support/WindowFixture.h"

#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <memory>

class CatalogueFixture : public ScriptedServicesTest {
protected:
    void SetUp() override
    {
        ScriptedServicesTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        fileList.setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
        fileList.setPath(dir.path());
    }
    // The main window's page model after a render of the folder, on the page.
    void showPage(int page)
    {
        fileList.forget();
        fileList.refresh();
        state.pageCount = std::max(1, (fileList.listCount() + 19) / 20);
        state.currentPage = page;
        state.currentFolder = fileList.path();
    }
    // The window loaded and shown on the page shown.
    std::unique_ptr<CatalogueWindow> open()
    {
        auto w = std::make_unique<CatalogueWindow>(
            state, services, CatalogueWindow::MainWindowLink{&mainWindow, &fileList, faces::storedPicture(0)});
        w->load();
        w->show();
        return w;
    }
    // A job title no other test run uses, to find this test's jobs on a shared queue.
    static QString uniqueMark() { return QStringLiteral("c") + QUuid::createUuid().toString(QUuid::Id128).left(12); }

    QTemporaryDir dir;
    SharedState state;
    FileList fileList;
    QWidget mainWindow;
};
