#pragma once
// A frame with a caption set into its top edge, holding controls placed by hand.

#include <QString>
#include <QWidget>

class FrameBox : public QWidget {
    Q_OBJECT
public:
    explicit FrameBox(const QString& caption, QWidget* parent = nullptr);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    QString caption_;
};
