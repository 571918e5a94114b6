// PageControl1: the tool options of the pages "Optionen" and "Pinselspitze".
// Each list box and spin edit shows one control of EditorControls and is
// named after it; what the user chooses goes to the editor's handlers, and
// Sync() shows the controls' values, visibility and the active page.
#pragma once

#include "document/editor_shell.h"

#include <QTabWidget>

#include <map>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tapetra {

class OptionPages : public QTabWidget {
    Q_OBJECT
public:
    OptionPages(EditorShell& shell, QWidget* parent = nullptr);
    void Sync();

signals:
    void loadPatternClicked();

private:
    QWidget* buildPage(const std::vector<std::string>& controls, bool withPatternButton);

    EditorShell& shell_;
    std::map<std::string, QComboBox*> combos_;
    std::map<std::string, QSpinBox*> spins_;
    std::map<std::string, QLabel*> labels_;
    QPushButton* loadPattern_ = nullptr;
    bool syncing_ = false;
};

} // namespace tapetra
