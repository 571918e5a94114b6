// TConfigBars "ConfigBars": which tool bars the editor shows.
#pragma once

#include "document/editor_window.h"

#include <QDialog>

class QListWidget;

namespace tapetra {

class TConfigBars : public QDialog {
    Q_OBJECT
public:
    TConfigBars(const ToolbarChoice& current, QWidget* parent = nullptr);
    ToolbarChoice Chosen() const;

private:
    QListWidget* list_;
};

} // namespace tapetra
