/*
 * Binds Qt widgets to model values. Each Bind shows the model in the widget and, for editable
 * widgets, connects the widget's change signal to the model's setter. It also chains a refresher
 * onto the model's OnShow hook, so changes the program makes reach the widget. Refreshes run under
 * QSignalBlocker, so showing a value never writes it back into the model. Models are captured by
 * reference and must outlive the widgets' connections.
 */
#include "model_binding.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace tapetra {

namespace {

// Chains a view refresh onto whatever refresh the model already has.
void addShow(std::function<void()>& hook, std::function<void()> show)
{
    // Copying the old hook keeps every earlier binding of the same model refreshed; the older
    // views are refreshed first.
    if (hook) {
        auto previous = hook;
        hook = [previous, show] {
            previous();
            show();
        };
    } else {
        hook = std::move(show);
    }
}

template <typename Box>
void showSpin(Box* box, const SpinValue& model)
{
    const QSignalBlocker block(box);
    box->setRange(model.Min(), model.Max());
    box->setSingleStep(model.Step());
    // An unchanged value is not set again, so a refresh does not rewrite the box while it is
    // shown.
    if (std::abs(box->value() - model.Value()) > 1e-12)
        box->setValue(model.Value());
    box->setEnabled(model.Enabled());
}

} // namespace

void Bind(QDoubleSpinBox* box, SpinValue& model)
{
    box->setDecimals(model.Decimals());
    // With keyboard tracking the model receives each value as it is typed, not only when editing
    // ends.
    box->setKeyboardTracking(true);
    showSpin(box, model);
    QObject::connect(box, &QDoubleSpinBox::valueChanged, box, [&model, box](double v) {
        model.SetValue(v);
        showSpin(box, model); // the program may have changed what it shows
    });
    addShow(model.OnShow, [box, &model] { showSpin(box, model); });
}

void Bind(QSpinBox* box, SpinValue& model)
{
    {
        const QSignalBlocker block(box);
        // The int box truncates the model's range, step and value; e.g. 2.7 shows as 2.
        box->setRange(static_cast<int>(model.Min()), static_cast<int>(model.Max()));
        box->setSingleStep(static_cast<int>(model.Step()));
        box->setValue(static_cast<int>(model.Value()));
        box->setEnabled(model.Enabled());
    }
    QObject::connect(box, &QSpinBox::valueChanged, box, [&model](int v) { model.SetValue(v); });
    addShow(model.OnShow, [box, &model] {
        const QSignalBlocker block(box);
        box->setValue(static_cast<int>(model.Value()));
        box->setEnabled(model.Enabled());
    });
}

void Bind(QCheckBox* box, CheckValue& model)
{
    {
        const QSignalBlocker block(box);
        box->setChecked(model.Checked());
        box->setEnabled(model.Enabled());
    }
    QObject::connect(box, &QCheckBox::toggled, box, [&model](bool on) { model.SetChecked(on); });
    addShow(model.OnShow, [box, &model] {
        const QSignalBlocker block(box);
        box->setChecked(model.Checked());
        box->setEnabled(model.Enabled());
    });
}

void Bind(QLineEdit* edit, TextValue& model)
{
    // The text only flows from model to widget: the field is read-only and no signal is connected.
    edit->setReadOnly(true);
    edit->setText(QString::fromStdString(model.Text()));
    edit->setEnabled(model.Enabled());
    addShow(model.OnShow, [edit, &model] {
        edit->setText(QString::fromStdString(model.Text()));
        edit->setEnabled(model.Enabled());
    });
}

void Bind(QLabel* label, TextValue& model)
{
    label->setText(QString::fromStdString(model.Text()));
    addShow(model.OnShow, [label, &model] { label->setText(QString::fromStdString(model.Text())); });
}

void Bind(const std::vector<QRadioButton*>& buttons, RadioGroup& model)
{
    auto show = [buttons, &model] {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const QSignalBlocker block(buttons[i]);
            buttons[i]->setAutoExclusive(false); // a group may have no button checked
            buttons[i]->setChecked(model.Checked(static_cast<int>(i)));
        }
    };
    show();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        QObject::connect(buttons[i], &QRadioButton::clicked, buttons[i], [&model, i, show] {
            model.SetChecked(static_cast<int>(i), true);
            show();
        });
    addShow(model.OnShow, show);
}

} // namespace tapetra
