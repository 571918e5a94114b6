// RightSidePanel: the colour panel at the right edge of the editor. Its upper
// part Panel2 holds the foreground and background squares Shape1 over Shape2,
// the swap button, the labels of the colour under the mouse and the sample
// strip AColShape; below it the scrollable colour box PalPaintBox shows the
// palette's swatches or the colour field. Every event goes to the editor's
// handlers; Sync() and the paints show the editor's state.
#pragma once

#include "document/editor_shell.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;

namespace tapetra {

class ColourPanelWidget : public QWidget {
    Q_OBJECT
public:
    ColourPanelWidget(EditorShell& shell, QWidget* parent = nullptr);

    // The swatches, the labels and the colour box show the editor's state.
    void SyncSwatches();
    void SyncLabels();
    void SyncColourBox();
    void SetColourBoxCursor(const QCursor& cursor);
    QWidget* Panel2() const { return panel2_; }
    QWidget* ColourBox() const { return box_; }
    QWidget* Squares() const { return squares_; }

private:
    EditorShell& shell_;
    QWidget* panel2_ = nullptr;
    QWidget* squares_ = nullptr;
    QToolButton* swap_ = nullptr;
    QLabel* red_ = nullptr;
    QLabel* green_ = nullptr;
    QLabel* blue_ = nullptr;
    QLabel* index_ = nullptr;
    QWidget* sample_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* box_ = nullptr;
};

} // namespace tapetra
