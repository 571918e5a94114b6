// PDF files for tests: pages of given sizes and colours drawn with Qt, and a
// hand-written file whose encryption no password opens.
#pragma once

#include <QColor>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace tapetra::test {

struct PdfPage {
    double widthPt, heightPt;
    QColor colour;
};

// One page per entry, each filled with its colour.
inline bool WritePdf(const std::string& path, const std::vector<PdfPage>& pages)
{
    QPdfWriter pdf(QString::fromStdString(path));
    pdf.setResolution(72); // painter units are points
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto pageSize = [](const PdfPage& p) {
        return QPageSize(QSizeF(p.widthPt, p.heightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
    };
    pdf.setPageSize(pageSize(pages.front()));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            pdf.setPageSize(pageSize(pages[i]));
            pdf.newPage();
        }
        painter.fillRect(QRectF(0, 0, pages[i].widthPt, pages[i].heightPt), pages[i].colour);
    }
    return painter.end();
}

// A one-page PDF of 144 x 72 points (or the given media box), written
// object by object, with a red
// square of 72 points at the lower left; turned by `rotate` degrees when
// shown. With `encrypted` its trailer names a standard security handler
// whose keys fit no password.
inline std::string HandWrittenPdf(bool encrypted, int rotate = 0, const std::string& mediaBox = "0 0 144 72")
{
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] /Rotate " + std::to_string(rotate) +
            " /Contents 4 0 R >>",
        "<< /Length 23 >>\nstream\n1 0 0 rg 0 0 72 72 re f\nendstream",
    };
    if (encrypted)
        objects.push_back("<< /Filter /Standard /V 1 /R 2 /O <" + std::string(64, '1') + "> /U <" +
                          std::string(64, '2') + "> /P -4 >>");
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        std::string n = std::to_string(o);
        out += std::string(10 - n.size(), '0') + n + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R";
    if (encrypted)
        out += " /Encrypt 5 0 R /ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>]";
    out += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace tapetra::test
