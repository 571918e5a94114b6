// TRenderSizeForm: the size in pixels at which a vector drawing becomes a
// picture. Width and height are coupled by the drawing's aspect ratio;
// "Größer" and "Kleiner" change the width by 10 % (the rules are in
// intake/render_size.h; the model binds them to the two fields).
#pragma once

#include "poster/controls.h"

#include <QDialog>

#include <cstdint>

class QSpinBox;

namespace tapetra {

// The dialog's values without widgets.
class RenderSizeModel {
public:
    RenderSizeModel();
    RenderSizeModel(const RenderSizeModel&) = delete;
    RenderSizeModel& operator=(const RenderSizeModel&) = delete;

    SpinValue BreitEdit{1, 32767, 1, 0, 1};
    SpinValue HochEdit{1, 32767, 1, 0, 1};

    // Stores the drawing's size and puts it into the fields. A drawing larger
    // than a picture can be is offered at the largest size that keeps its
    // aspect ratio.
    void SetSourceSize(std::int64_t width, std::int64_t height);
    std::int64_t SourceWidth() const { return sourceWidth_; }
    std::int64_t SourceHeight() const { return sourceHeight_; }

    void BreitEditChange();
    void HochEditChange();
    void SpeedButton1Click(); // "Größer"
    void SpeedButton2Click(); // "Kleiner"

private:
    std::int64_t sourceWidth_ = 1, sourceHeight_ = 1;
    // Set while one handler writes the other field, so that the change does
    // not come back. Cleared right after the write: it suppresses exactly
    // that one echo, also when the write changed nothing.
    bool coupling_ = false;
};

class TRenderSizeForm : public QDialog {
    Q_OBJECT
public:
    explicit TRenderSizeForm(QWidget* parent = nullptr);

    void SetSourceSize(std::int64_t width, std::int64_t height) { model_.SetSourceSize(width, height); }
    int ChosenWidth() const { return static_cast<int>(model_.BreitEdit.Value()); }
    int ChosenHeight() const { return static_cast<int>(model_.HochEdit.Value()); }
    RenderSizeModel& Model() { return model_; }

private:
    RenderSizeModel model_;
};

} // namespace tapetra
