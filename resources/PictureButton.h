#pragma once
// A command button whose face is a stored picture instead of a caption.

#include "Faces.h"

#include <QAbstractButton>
#include <QImage>

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(const faces::Face& face, QWidget* parent = nullptr);

    const faces::Face& face() const { return face_; }
    void setFace(const faces::Face& face);
    // Shows a stored picture (drawn at its own size, centred) in place of the drawn face.
    void setFaceImage(const QImage& image);
    const QImage& faceImage() const { return image_; }

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    faces::Face face_;
    QImage image_;
};
