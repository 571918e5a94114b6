/*
 * Decides at start which printer and paper to use, and suggests PDF file names.
 * ResolvePrinterChoice keeps a remembered queue that is still listed, or the PDF printer;
 * otherwise it falls back to the default queue when that is listed, else to the PDF printer.
 * ResolvePaper picks a paper key with the same keep-or-fall-back pattern.
 */
#include "printer_choice.h"

#include <algorithm>

namespace tapetra {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The picture file's name without folder and extension, "-" and `what`; only `what` without a name.
std::string pdfName(const std::string& pictureFile, const std::string& what)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept.
    std::string name = pictureFile.substr(pictureFile.find_last_of('/') + 1);
    // "urlaub.jpg" loses its extension; ".bashrc"-like names keep their dot.
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    // An empty picture file gives "poster.pdf"; "/fotos/urlaub.jpg" gives "urlaub-poster.pdf".
    return name.empty() ? what + ".pdf" : name + "-" + what + ".pdf";
}

} // namespace

ResolvedPrinter ResolvePrinterChoice(const std::optional<PrinterChoice>& remembered,
                                     const PrintersAvailable& available)
{
    // A default queue counts only when it is among the listed queues.
    const bool haveDefault = !available.defaultQueue.empty() && contains(available.queues, available.defaultQueue);
    const std::string fallback = haveDefault ? available.defaultQueue : std::string(kPdfPrinterName);
    ResolvedPrinter r;
    // An empty remembered printer is treated like nothing remembered, so no note is produced.
    if (!remembered || remembered->printer.empty()) {
        r.choice.printer = fallback;
        return r;
    }
    // Copying the whole choice keeps paper and orientation when only the printer gets replaced.
    r.choice = *remembered;
    // The PDF printer is always available, whatever the queues are.
    if (remembered->IsPdf() || contains(available.queues, remembered->printer))
        return r;
    r.choice.printer = fallback;
    r.note = "Der Drucker \"" + remembered->printer + "\" ist nicht mehr vorhanden; " +
             (haveDefault ? "es wird der Standarddrucker \"" + fallback + "\" verwendet."
                          : std::string("es wird in eine PDF-Datei gedruckt."));
    return r;
}

std::string ResolvePaper(const std::string& wanted, const std::vector<std::string>& keys,
                         const std::string& defaultKey)
{
    if (!wanted.empty() && contains(keys, wanted))
        return wanted;
    if (!defaultKey.empty() && contains(keys, defaultKey))
        return defaultKey;
    return keys.empty() ? std::string() : keys.front();
}

std::string PosterPdfName(const std::string& pictureFile) { return pdfName(pictureFile, "poster"); }
std::string PassportPdfName(const std::string& pictureFile) { return pdfName(pictureFile, "passbilder"); }

} // namespace tapetra
