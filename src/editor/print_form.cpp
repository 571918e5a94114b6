/*
 * Builds the print dialog around a PrintPercentages object that holds the width and height
 * percentages and the check states. A small preview draws the page and the placed picture from
 * them. Each spin change first copies the checks into the choice and lets PrintPercentages adjust
 * the percentages. It then writes the results back into the spin boxes with their signals blocked,
 * and repaints. The page size is fetched from the page_ callback on every request, so a printer
 * change made through setup_ shows up after SetPage.
 */
#include "print_form.h"

#include "platform/painter_device.h"
#include "raster/device/drawdib.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

namespace {

// Side of the square preview in pixels; the page rectangle is fitted into this square.
constexpr int kPreviewSize = 190;

// PrintPaintBox.
class PrintPaintBox : public QWidget {
public:
    explicit PrintPaintBox(TPrintForm& form) : form_(form)
    {
        setObjectName("PrintPaintBox");
        setFixedSize(kPreviewSize, kPreviewSize);
    }

protected:
    // The box is filled grey and the page rectangle white. The whole picture is then drawn
    // stretched into the rectangle computed for it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        const Rect page = form_.PreviewPageRect();
        p.fillRect(QRect(page.left, page.top, page.width(), page.height()), Qt::white);
        const Rect r = form_.PreviewPictureRect();
        PainterDevice dc(p, PainterDevice::CapsOf(*this, Technology::Display));
        const TDib& picture = form_.Picture();
        DrawDib(dc, r.left, r.top, r.width(), r.height(), picture, 0, 0, DibWidth(picture), DibHeight(picture), true,
                SRCCOPY, true, nullptr);
    }

private:
    TPrintForm& form_;
};

} // namespace

// page_ is called twice while percentages_ is initialised. This works only because percentages_ is
// declared after page_, so page_ already holds the moved-in callback.
TPrintForm::TPrintForm(const TDib& picture, std::function<PrinterQuantities()> page, std::function<void()> setup,
                       QWidget* parent)
    : QDialog(parent), picture_(picture), page_(std::move(page)), setup_(std::move(setup)),
      percentages_(DibWidth(picture), DibHeight(picture), page_().PageWidth, page_().PageHeight)
{
    setObjectName("PrintForm");
    setWindowTitle("Bild drucken...");
    auto* row = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Vorschau:"));
    preview_ = new PrintPaintBox(*this);
    left->addWidget(preview_);
    left->addStretch(1);
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* size = new QGroupBox("Druckgröße");
    auto* sizeForm = new QFormLayout(size);
    useFull_ = new QRadioButton("Seite voll nutzen");
    useFull_->setObjectName("UseFullCheck");
    useFull_->setChecked(true);
    userdef_ = new QRadioButton("Benutzerdefiniert");
    userdef_->setObjectName("UserdefCheck");
    breit_ = new QSpinBox;
    breit_->setObjectName("BreitEdit");
    breit_->setRange(1, 100);
    // The full page is the default; the percentage spins start at 50 %.
    breit_->setValue(50);
    hoch_ = new QSpinBox;
    hoch_->setObjectName("HochEdit");
    hoch_->setRange(1, 100);
    hoch_->setValue(50);
    sizeForm->addRow(useFull_);
    sizeForm->addRow(userdef_);
    sizeForm->addRow("Breite in %:", breit_);
    sizeForm->addRow("Höhe in %:", hoch_);
    right->addWidget(size);
    auto* options = new QGroupBox("Druckoptionen");
    auto* optionsColumn = new QVBoxLayout(options);
    sverh_ = new QCheckBox("Seitenverhältnis beibehalten");
    sverh_->setObjectName("SverhCheck");
    sverh_->setChecked(true);
    zentr_ = new QCheckBox("Zentrierte Ausgabe");
    zentr_->setObjectName("ZentrCheck");
    zentr_->setChecked(true);
    optionsColumn->addWidget(sverh_);
    optionsColumn->addWidget(zentr_);
    right->addWidget(options);

    auto* buttons = new QDialogButtonBox;
    auto* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("OkBitBtn1");
    ok->setDefault(true);
    auto* setupBtn = buttons->addButton("Drucker &einrichten...", QDialogButtonBox::ActionRole);
    setupBtn->setObjectName("PrintSetupBtn");
    auto* cancel = buttons->addButton("A&bbrechen", QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelBitBtn2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(setupBtn, &QPushButton::clicked, this, [this] { PrintSetupBtnClick(); });
    right->addWidget(buttons);
    right->addStretch(1);
    row->addLayout(right);

    // Radio and check clicks only copy the states into the choice and repaint; the percentages are
    // not recomputed.
    connect(useFull_, &QRadioButton::clicked, this, [this] {
        readChecks();
        preview_->update();
    });
    connect(userdef_, &QRadioButton::clicked, this, [this] { UserdefCheckClick(); });
    connect(sverh_, &QCheckBox::clicked, this, [this] {
        readChecks();
        preview_->update();
    });
    connect(zentr_, &QCheckBox::clicked, this, [this] {
        readChecks();
        preview_->update();
    });
    // valueChanged fires on every step. showValues blocks the spins, so writing back the adjusted
    // values does not re-enter these handlers.
    connect(breit_, &QSpinBox::valueChanged, this, [this] { BreitEditChange(); });
    connect(hoch_, &QSpinBox::valueChanged, this, [this] { HochEditChange(); });
}

Rect TPrintForm::PreviewPageRect() const
{
    const PrinterQuantities q = page_();
    // The printer's page size is read on each call, so the preview follows a setup change.
    return PreviewPage(kPreviewSize, kPreviewSize, q.PageWidth, q.PageHeight);
}

Rect TPrintForm::PreviewPictureRect() const
{
    const Rect page = PreviewPageRect();
    Rect r = PlacePicture(percentages_.Choice(), page.width(), page.height(), DibWidth(picture_),
                          DibHeight(picture_));
    // PlacePicture works relative to the page, so the page's offset inside the preview is added
    // back. A page at left 20 and a picture at 10..50 gives 30..70.
    return {r.left + page.left, r.top + page.top, r.right + page.left, r.bottom + page.top};
}

void TPrintForm::readChecks()
{
    PrintChoice& c = percentages_.Choice();
    c.useFull = useFull_->isChecked();
    c.keepAspect = sverh_->isChecked();
    c.centre = zentr_->isChecked();
}

void TPrintForm::showValues()
{
    // Blocks both spins so the writes below do not call BreitEditChange or HochEditChange again.
    const QSignalBlocker b1(breit_), b2(hoch_);
    breit_->setValue(percentages_.Choice().breit);
    hoch_->setValue(percentages_.Choice().hoch);
    preview_->update();
}

void TPrintForm::BreitEditChange()
{
    readChecks();
    percentages_.BreitEditChange(breit_->value());
    showValues();
}

void TPrintForm::HochEditChange()
{
    readChecks();
    percentages_.HochEditChange(hoch_->value());
    showValues();
}

void TPrintForm::UserdefCheckClick()
{
    readChecks();
    if (userdef_->isChecked())
        percentages_.CoupleFromWidth();
    showValues();
}

void TPrintForm::PrintSetupBtnClick()
{
    // setup_ may be empty; the page size is read again either way and handed to the percentages.
    if (setup_)
        setup_();
    const PrinterQuantities q = page_();
    percentages_.SetPage(q.PageWidth, q.PageHeight);
    preview_->update();
}

void TPrintForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    readChecks();
    // On every show, the checks are read and the percentages coupled before the spins are filled,
    // so the dialog opens consistent with the current page.
    percentages_.CoupleFromWidth();
    showValues();
}

} // namespace tapetra
