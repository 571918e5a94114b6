// The printer as the poster geometry sees it: the printable page, the whole
// paper, the unprintable offsets and the resolution, all in printer pixels.
#pragma once

#include <optional>
#include <string>

namespace tapetra {

struct PrinterQuantities {
    int PageWidth = 0, PageHeight = 0; // printable area
    int PhysW = 0, PhysH = 0;          // whole paper
    int OffX = 0, OffY = 0;            // unprintable left and top margins
    int dpiX = 0, dpiY = 0;
    bool operator==(const PrinterQuantities&) const = default;
};

// The current printer and paper. The values are read each time they are needed.
class PrinterSource {
public:
    virtual ~PrinterSource() = default;
    virtual PrinterQuantities Quantities() const = 0;
    virtual bool Landscape() const = 0;
    virtual void SetLandscape(bool landscape) = 0;
};

// A printer given by its quantities in portrait orientation; landscape swaps
// the horizontal and vertical quantities.
class FixedPrinter : public PrinterSource {
public:
    explicit FixedPrinter(const PrinterQuantities& portrait) : portrait_(portrait) {}
    PrinterQuantities Quantities() const override;
    bool Landscape() const override { return landscape_; }
    void SetLandscape(bool landscape) override { landscape_ = landscape; }

private:
    PrinterQuantities portrait_;
    bool landscape_ = false;
};

// Quantities of a named paper (A5, A4, A3, Letter, Legal; case-insensitive)
// at a resolution, with the same unprintable margin on every side.
std::optional<PrinterQuantities> NamedPaper(const std::string& name, int dpi, double marginMm);

} // namespace tapetra
