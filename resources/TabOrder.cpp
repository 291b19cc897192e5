#include "TabOrder.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// The direct children of parent in reading order. Two controls share a row when the middle of
// each lies within the height of the other: a label beside a field, or a button a few pixels
// lower than its neighbour, still read left to right, while a tall box beside two rows of
// buttons takes only the row level with its middle.
std::vector<QWidget*> inReadingOrder(QWidget* parent)
{
    std::vector<QWidget*> children;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            children.push_back(w);
    std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    std::vector<QWidget*> ordered;
    for (std::size_t start = 0; start < children.size();) {
        const QRect head = children[start]->geometry();
        std::size_t end = start + 1;
        auto level = [&head](const QRect& r) {
            return r.center().y() >= head.top() && r.center().y() <= head.bottom() && head.center().y() >= r.top()
                && head.center().y() <= r.bottom();
        };
        while (end < children.size() && level(children[end]->geometry()))
            ++end;
        std::stable_sort(children.begin() + std::ptrdiff_t(start), children.begin() + std::ptrdiff_t(end),
                         [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        ordered.insert(ordered.end(), children.begin() + std::ptrdiff_t(start), children.begin() + std::ptrdiff_t(end));
        start = end;
    }
    return ordered;
}

// The controls Tab stops at under parent: a control that takes the focus itself stands for its
// inner widgets (a combo box's line edit, a scroll area's viewport).
void collect(QWidget* parent, std::vector<QWidget*>& out)
{
    for (QWidget* w : inReadingOrder(parent)) {
        if (w->focusPolicy() & Qt::TabFocus)
            out.push_back(w);
        else
            collect(w, out);
    }
}

class CoveredControls : public QObject {
public:
    explicit CoveredControls(QWidget* cover) : QObject(cover), cover_(cover)
    {
        cover->installEventFilter(this);
        if (cover->isVisible())
            takeOut();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == cover_) {
            if (event->type() == QEvent::Show)
                takeOut();
            else if (event->type() == QEvent::Hide)
                giveBack();
        }
        return false;
    }

private:
    void takeOut()
    {
        giveBack();
        QWidget* parent = cover_->parentWidget();
        if (!parent)
            return;
        const QRect area = cover_->geometry();
        for (QWidget* w : parent->findChildren<QWidget*>()) {
            if (w == cover_ || cover_->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            const QRect placed(w->parentWidget()->mapTo(parent, w->pos()), w->size());
            if (!area.contains(placed))
                continue;
            taken_.push_back({w, w->focusPolicy()});
            w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
        }
    }
    void giveBack()
    {
        for (const auto& [w, policy] : taken_)
            if (w)
                w->setFocusPolicy(policy);
        taken_.clear();
    }

    QWidget* cover_;
    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> taken_;
};

} // namespace

void keepCoveredOutOfTabOrder(QWidget* cover)
{
    new CoveredControls(cover);
}

void setReadingTabOrder(QWidget* container, QWidget* first)
{
    // Controls placed by a layout have their places once it has run.
    if (QLayout* layout = container->layout())
        layout->activate();
    std::vector<QWidget*> order;
    collect(container, order);
    QWidget* previous = first;
    for (QWidget* w : order) {
        if (w == first)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}
