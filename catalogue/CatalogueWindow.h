#pragma once
// The catalogue print window: a small modal window that prints the page shown in the main
// window, or every page of its folder, as A5 catalogue sheets, or writes them as one PDF.

#include "platform/Services.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <memory>

class FileList;
class PictureButton;
class QLabel;
class QRadioButton;
class FrameBox;
struct SharedState;

namespace platform {
class FileSystem;
}
namespace thumbs {
class Pipeline;
}

namespace catalogue {
struct CataloguePage;
}

class CatalogueWindow : public QDialog {
    Q_OBJECT
public:
    // What the catalogue print uses of the main window.
    struct MainWindowLink {
        QWidget* window = nullptr;
        const FileList* fileList = nullptr;
        // The read-failure picture for paper.
        QImage placeholder;
    };

    CatalogueWindow(SharedState& state, const platform::Services& services, MainWindowLink main, QWidget* parent = nullptr);
    ~CatalogueWindow() override;

    // The main window's catalogue button: shows the window modally; returns when it closed.
    static void openModal(SharedState& state, const platform::Services& services, const MainWindowLink& main);

    // Places the window and chooses the shown page.
    void load();
    void choosePages(int index);
    // Prints the chosen pages, each sheet a print job of its own, then closes the window.
    void print();
    // Writes the chosen pages as one PDF file chosen in a save dialog, then closes the window.
    void saveAsPdf();
    // Prints the sheet of currentPage.
    void printCataloguePage();

    // The title each sheet's job carries in the queue; the page number is added to it.
    QString printJobTitle;
    // The file system the PDF is written through (tests make single steps fail).
    void setFileSystem(platform::FileSystem* fs) { fs_ = fs; }
    bool printing() const { return printing_; }

    FrameBox* pagesFrame = nullptr;        // the shown page or every page
    std::array<QRadioButton*, 2> pageOptions{};
    QLabel* messageLabel = nullptr;
    PictureButton* printButton = nullptr;  // カタログ印刷
    PictureButton* pdfButton = nullptr;    // PDFで保存

signals:
    // A sheet starts printing (or writing into the PDF).
    void pageStarted(int page, int pageCount);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void createControls();
    catalogue::CataloguePage currentSheet();
    void setBusy(bool busy);
    void showProgress(const QString& text);
    double screenDpi() const;

    SharedState& state_;
    platform::Services services_;
    MainWindowLink main_;
    platform::FileSystem* fs_ = nullptr;
    std::unique_ptr<thumbs::Pipeline> pipeline_;
    struct Ahead;
    std::unique_ptr<Ahead> ahead_;
    // The page after the one printing now, when all pages print.
    int nextPage_ = 0;
    bool printing_ = false;
    // Whether the last sheet reached the printer.
    bool lastPrinted_ = false;
};
