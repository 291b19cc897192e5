#pragma once
// A one-line label whose text is drawn in a smaller font when it would not fit the label's
// width (as the button faces shrink theirs), so that no part of it is cut off: a count of
// 9000 pictures on 450 pages is shown whole in the side column.

#include <QLabel>

class FittingLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The font the text is drawn in: the label's own, or a smaller one that fits.
    QFont fittedFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
