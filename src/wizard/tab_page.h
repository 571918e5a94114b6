// The frame of a wizard tab: a header strip with a bold one-line instruction,
// a side panel with a picture and a short title, and the tab's content.
#pragma once

#include <QWidget>

class QBoxLayout;

namespace tapetra {

class TabPage : public QWidget {
    Q_OBJECT
public:
    TabPage(const QString& instruction, const QString& sideTitle, const QString& sideImage, QWidget* parent = nullptr);
    // The area for the tab's own controls.
    QWidget* Content() const { return content_; }

private:
    QWidget* content_;
};

// A tab whose work arrives later: its frame and a note saying what will be there.
TabPage* MakeComingTab(const QString& instruction, const QString& sideTitle, const QString& sideImage,
                       const QString& note, QWidget* parent);

// A picture for the side panels and buttons, rendered from an SVG resource.
QPixmap RenderImage(const QString& resource, int size);

} // namespace tapetra
