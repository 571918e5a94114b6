// The printer choice at start: what a remembered choice becomes on the
// printers there are now, the paper on the chosen printer, and the PDF
// file name suggested for a picture.
#include "poster/printer_choice.h"

#include <gtest/gtest.h>

using namespace tapetra;

TEST(PrinterChoice, RememberedChoiceMeetsThePrintersThereAreNow)
{
    // Each PrinterChoice holds a printer name, a paper key and a landscape flag.
    const PrinterChoice laserA3{"laser", "A3", true};
    const PrinterChoice pdfLetter{kPdfPrinterName, "Letter", true};
    // PrintersAvailable holds the list of queues and the name of the default queue.
    const PrintersAvailable laserAndInk{{"ink", "laser"}, "ink"};
    const PrintersAvailable inkWithoutDefault{{"ink"}, ""};
    const PrintersAvailable none{};
    const struct {
        const char* what;
        std::optional<PrinterChoice> remembered;
        PrintersAvailable available;
        PrinterChoice expected;
        std::string note;
    } cases[] = {
        {"first start: the default queue", std::nullopt, laserAndInk, {"ink", "", false}, ""},
        {"first start without a default queue: PDF", std::nullopt, inkWithoutDefault, {kPdfPrinterName, "", false}, ""},
        {"first start without queues: PDF", std::nullopt, none, {kPdfPrinterName, "", false}, ""},
        {"a remembered queue that is there", laserA3, laserAndInk, laserA3, ""},
        {"the PDF printer is always there", pdfLetter, none, pdfLetter, ""},
        {"a vanished queue: the default queue, paper and orientation kept", laserA3, PrintersAvailable{{"ink"}, "ink"},
         {"ink", "A3", true},
         "Der Drucker \"laser\" ist nicht mehr vorhanden; es wird der Standarddrucker \"ink\" verwendet."},
        {"a vanished queue without a default queue: PDF", laserA3, inkWithoutDefault, {kPdfPrinterName, "A3", true},
         "Der Drucker \"laser\" ist nicht mehr vorhanden; es wird in eine PDF-Datei gedruckt."},
        {"a default queue that is not among the queues counts as none", laserA3, PrintersAvailable{{}, "gone"},
         {kPdfPrinterName, "A3", true},
         "Der Drucker \"laser\" ist nicht mehr vorhanden; es wird in eine PDF-Datei gedruckt."},
        {"an empty remembered name is nothing remembered", PrinterChoice{"", "A5", true}, laserAndInk,
         {"ink", "", false}, ""},
    };
    for (const auto& c : cases) {
        const ResolvedPrinter r = ResolvePrinterChoice(c.remembered, c.available);
        EXPECT_EQ(r.choice.printer, c.expected.printer) << c.what;
        EXPECT_EQ(r.choice.paper, c.expected.paper) << c.what;
        EXPECT_EQ(r.choice.landscape, c.expected.landscape) << c.what;
        EXPECT_EQ(r.note, c.note) << c.what;
    }
}

TEST(PrinterChoice, PaperOnThePrinter)
{
    const std::vector<std::string> keys{"A4", "A3", "Letter"};
    // ResolvePaper returns the wanted key if the printer lists it, otherwise the printer's default
    // if listed, otherwise the first key. With an empty list it returns an empty string.
    EXPECT_EQ(ResolvePaper("A3", keys, "A4"), "A3");
    EXPECT_EQ(ResolvePaper("A5", keys, "Letter"), "Letter"); // not there: the printer's default
    EXPECT_EQ(ResolvePaper("", keys, "A4"), "A4");
    EXPECT_EQ(ResolvePaper("A5", keys, "Tabloid"), "A4");    // a default it does not list: the first
    EXPECT_EQ(ResolvePaper("A4", {}, "A4"), "");
}

TEST(PrinterChoice, PdfNameOfThePicture)
{
    const struct {
        const char* picture;
        const char* name;
    } cases[] = {
        {"/home/anna/Bilder/urlaub.jpg", "urlaub-poster.pdf"},
        {"urlaub.jpg", "urlaub-poster.pdf"},
        {"/pics/a.b.png", "a.b-poster.pdf"},
        {"/pics/ohne", "ohne-poster.pdf"},
        {"/pics/.versteckt", ".versteckt-poster.pdf"},
        {"/pics.d/ohne", "ohne-poster.pdf"},
        {"", "poster.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosterPdfName(c.picture), c.name) << c.picture;
}
