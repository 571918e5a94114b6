// Keeps one item of a view in sight while the view's model is still filling
// and sorting itself: the file system models read folders in the background
// and insert and sort rows long after an item was scrolled to, which moves it
// out of sight again. Following ends as soon as the user scrolls, clicks or
// types in the view, or another item is followed.
#pragma once

#include <QObject>
#include <QPersistentModelIndex>

class QAbstractItemView;

namespace tapetra {

class KeepInView : public QObject {
public:
    // Watches `view` and its model (set before); a child of the view.
    explicit KeepInView(QAbstractItemView* view);

    // Scrolls to `index` now and whenever the model moves its rows.
    void Follow(const QModelIndex& index);
    bool Following() const { return item_.isValid(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scroll();
    QAbstractItemView* view_;
    QPersistentModelIndex item_;
};

} // namespace tapetra
