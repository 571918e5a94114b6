/*
 * Keeps one persistent index and scrolls the view back to it after every row insertion, row
 * removal, layout change or reset of the model. The index is cleared by any scroll bar action the
 * user triggers, and by mouse presses, wheel turns and key presses on the view or its viewport.
 * Once it is cleared, scroll does nothing.
 */
#include "keep_in_view.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>

namespace tapetra {

KeepInView::KeepInView(QAbstractItemView* view) : QObject(view), view_(view)
{
    QAbstractItemModel* model = view->model();
    // Queued: the view lays the moved rows out first.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &KeepInView::scroll, Qt::QueuedConnection);
    connect(model, &QAbstractItemModel::layoutChanged, this, &KeepInView::scroll, Qt::QueuedConnection);
    connect(model, &QAbstractItemModel::modelReset, this, &KeepInView::scroll, Qt::QueuedConnection);
    // Scroll bar actions are the user's (setting the value from code is none).
    for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { item_ = QPersistentModelIndex(); });
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

void KeepInView::Follow(const QModelIndex& index)
{
    item_ = index;
    scroll();
}

void KeepInView::scroll()
{
    // A persistent index follows its row as the model moves it and turns invalid when the row is
    // removed, which also ends following.
    if (item_.isValid())
        view_->scrollTo(item_);
}

bool KeepInView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        item_ = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tapetra
