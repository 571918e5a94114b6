/*
 * A modal dialog that collects the text, font, alignment and colour for the text tool. The font is
 * a copy kept in font_ and returned through Chosen(). The colour is written straight into the
 * caller's TextColour as soon as the colour dialog is accepted, even if this dialog is later
 * cancelled. FontPaintBox rebuilds its preview from Chosen() and the shared colours each time the
 * font, the colour or the text changes. Chosen() reads the widgets, so it needs all of them to
 * have been built.
 */
#include "add_text_form.h"

#include "document/tools/text_tool.h"
#include "platform/dialog_buttons.h"
#include "raster/picture/rastra.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tapetra {

namespace {

// FontPaintBox: the first line in the dialog's font and the foreground
// colour, two-level as it will be placed.
class FontPaintBox : public QWidget {
public:
    // Holds references to the form and the colours. The form creates the box as one of its own
    // child widgets, so it does not outlive them.
    FontPaintBox(const TAddTextForm& form, const TextColour& colours) : form_(form), colours_(colours)
    {
        setObjectName("FontPaintBox");
    }
    void refresh()
    {
        TextChoice first = form_.Chosen();
        // Keeps at most the first line; empty text stays an empty list. The line is drawn
        // left-aligned because it is the only one shown.
        first.lines.resize(std::min<std::size_t>(first.lines.size(), 1));
        first.align = TextAlign::Left;
        const TextMask m = RenderTextMask(first);
        image_ = QImage();
        // When the mask is empty, for example because there is no text, image_ stays null and
        // nothing is painted.
        if (m.mask.Bits) {
            const COLORREF c = colours_.Foreground();
            // COLORREF keeps red in its low byte, then green, then blue, so 0x0000FF becomes pure
            // red.
            const QRgb ink = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                  static_cast<int>((c >> 16) & 0xFF));
            image_ = QImage(DibWidth(m.mask), DibHeight(m.mask), QImage::Format_ARGB32);
            image_.fill(Qt::transparent);
            for (int y = 0; y < image_.height(); ++y)
                for (int x = 0; x < image_.width(); ++x)
                    if (getpixel(m.mask, x, y))
                        image_.setPixel(x, y, ink);
        }
        // At least 1×1, so the scroll area still has a widget size when there is no image. The
        // scroll area does not resize the box, so a long line scrolls.
        setMinimumSize(std::max(image_.width(), 1), std::max(image_.height(), 1));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    const TAddTextForm& form_;
    const TextColour& colours_;
    QImage image_;
};

} // namespace

// The widgets are created before the textChanged connection and before showFont(), because
// refresh() calls Chosen(), which reads txtMemo_ and the radio buttons.
TAddTextForm::TAddTextForm(const TextChoice& start, TextColour& colours, QWidget* parent)
    : QDialog(parent), colours_(colours), font_(start.font)
{
    setObjectName("AddTextForm");
    setWindowTitle("Text hinzufügen");
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(new QLabel("Gewählte Schriftart:"));
    fntLabel_ = new QLineEdit;
    fntLabel_->setObjectName("FntLabel");
    fntLabel_->setReadOnly(true);
    fntLabel_->setMinimumWidth(240);
    fontRow->addWidget(fntLabel_, 1);
    column->addLayout(fontRow);
    auto* buttons = new QHBoxLayout;
    auto* selFont = new QPushButton("Schriftart &wählen...");
    selFont->setObjectName("SelFont");
    auto* colour = new QPushButton("&Farbe wählen...");
    colour->setObjectName("ColourBtn");
    buttons->addWidget(selFont);
    buttons->addWidget(colour);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* group = new QGroupBox("Ausrichtung");
    group->setObjectName("RadioGroup1");
    auto* radios = new QHBoxLayout(group);
    leftb_ = new QRadioButton("Linksbündig");
    leftb_->setObjectName("Leftb");
    zentr_ = new QRadioButton("Zentriert");
    zentr_->setObjectName("Zentr");
    rightb_ = new QRadioButton("Rechtsbündig");
    rightb_->setObjectName("Rightb");
    radios->addWidget(leftb_);
    radios->addWidget(zentr_);
    radios->addWidget(rightb_);
    (start.align == TextAlign::Right ? rightb_ : start.align == TextAlign::Center ? zentr_ : leftb_)->setChecked(true);
    column->addWidget(group);

    column->addWidget(new QLabel("Vorschau:"));
    auto* scroll = new QScrollArea;
    scroll->setObjectName("ScrollBox1");
    scroll->setFixedHeight(90);
    auto* preview = new FontPaintBox(*this, colours_);
    preview_ = preview;
    scroll->setWidget(preview_);
    scroll->setWidgetResizable(false);
    column->addWidget(scroll);

    column->addWidget(new QLabel("Hinzuzufügender Text:"));
    txtMemo_ = new QPlainTextEdit;
    txtMemo_->setObjectName("TxtMemo");
    txtMemo_->setPlainText(QString::fromStdString(JoinLines(start.lines)));
    txtMemo_->setFixedHeight(110);
    column->addWidget(txtMemo_);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));

    connect(selFont, &QPushButton::clicked, this, [this] { SelFontClick(); });
    connect(colour, &QPushButton::clicked, this, [this] { ColourClick(); });
    connect(txtMemo_, &QPlainTextEdit::textChanged, this, [this] { TxtMemoChange(); });
    showFont();
}

TextChoice TAddTextForm::Chosen() const
{
    TextChoice c;
    c.font = font_;
    const QString text = txtMemo_->toPlainText();
    // Empty text gives no lines without calling SplitLines.
    c.lines = text.isEmpty() ? std::vector<std::string>{} : SplitLines(text.toStdString());
    c.align = rightb_->isChecked() ? TextAlign::Right : zentr_->isChecked() ? TextAlign::Center : TextAlign::Left;
    return c;
}

void TAddTextForm::showFont()
{
    fntLabel_->setText(QString::fromStdString(FontLabelText(font_)));
    // preview_ is always the FontPaintBox built in the constructor, so the cast holds.
    static_cast<FontPaintBox*>(preview_)->refresh();
}

void TAddTextForm::SelFontClick()
{
    // Builds the current font so that the dialog opens with it preselected.
    QFont start(QString::fromStdString(font_.family));
    start.setPixelSize(font_.pixelHeight);
    start.setBold(font_.bold);
    start.setItalic(font_.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, this, "Schriftart");
    if (!ok)
        return;
    font_.family = chosen.family().toStdString();
    // Points at 96 pixels per inch, as the label shows them.
    font_.pixelHeight = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                               : std::max(1, static_cast<int>(std::lround(chosen.pointSizeF() * 96 / 72)));
    font_.bold = chosen.bold();
    font_.italic = chosen.italic();
    showFont();
}

void TAddTextForm::ColourClick()
{
    const COLORREF c = colours_.Foreground();
    const QColor start(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
    // Cancelling returns an invalid colour, and the foreground is then left unchanged.
    const QColor chosen = QColorDialog::getColor(start, this, "Farbe");
    if (!chosen.isValid())
        return;
    // This changes the shared foreground at once, not at the dialog's OK.
    colours_.SetForeground(RGB(chosen.red(), chosen.green(), chosen.blue()));
    static_cast<FontPaintBox*>(preview_)->refresh();
}

void TAddTextForm::TxtMemoChange() { static_cast<FontPaintBox*>(preview_)->refresh(); }

} // namespace tapetra
