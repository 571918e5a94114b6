// A PDF file written directly: objects with their byte offsets, streams
// (compressed while they are written, so no page image is ever held twice),
// pages, pictures and the cross-reference table at the end.
//
// Pictures are image objects. A picture the document keeps (KeepPicture) is
// written once, on its first use, and every page that shows a part of it
// refers to that one object; pictures only seen in a drawing call are
// written for that call. A kept picture that is exactly what was decoded
// from a JPEG file can carry that file, which then goes in unchanged.
#pragma once

#include "raster/picture/dib_types.h"
#include "raster/picture/tdib.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tapetra {

class DibRows;

// What a JPEG file's headers say, as far as an embedding needs it.
struct JpegFrame {
    int width = 0, height = 0;
    int components = 0;     // 1 grey, 3 colour, 4 CMYK or YCCK
    bool adobe = false;     // carries Adobe's APP14 marker (inverted CMYK)
    bool embeddable = false; // baseline or progressive Huffman, 8 bits: every PDF reader decodes it
};
// Reads the frame header of a JPEG file; nullopt when it is no JPEG file or
// its headers are damaged.
std::optional<JpegFrame> InspectJpeg(std::span<const std::uint8_t> bytes);
// True when the JPEG file can stand in a PDF for `picture` as it is: every
// reader decodes it, and its size and kind (grey for an 8-bit picture, else
// colour or CMYK for a 24-bit one) are the picture's.
bool JpegFitsPicture(std::span<const std::uint8_t> bytes, const TDib& picture);

// A number for PDF content: at most four decimals, no trailing zeros, and a
// point whatever the locale says.
void AppendPdfNumber(std::string& out, double value);

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Starts the document in the (existing, empty) file `path`. Returns an
    // empty string on success, else the German error text.
    std::string Open(const std::string& path);
    // False after the first failed write; Error() tells why.
    bool ok() const;
    std::string Error() const;

    void SetTitle(const std::string& utf8) { title_ = utf8; }

    // The document keeps `picture` (sharing its storage) until it is closed,
    // so that pages can refer to one copy of it.
    void KeepPicture(const TDib& picture);
    // Keeps `picture` and notes the JPEG file it was decoded from. Refused
    // (false) when the file cannot go into a PDF unchanged or does not fit
    // the picture; the picture is then kept all the same and written from
    // its pixels.
    bool KeepPictureWithJpeg(const TDib& picture, std::vector<std::uint8_t> jpegFile);

    // The image object of a kept picture given as bits and header, written
    // now when this is its first use; nullopt when the bits belong to no
    // kept picture. Sets `ok` false on a write error.
    std::optional<int> KeptImage(const void* bits, const BITMAPINFO* info);
    // Writes the rectangle (x, top, w, h) of a picture (top counted from the
    // top row; all within the picture and within the rows `rows` holds) as
    // a new image object and returns its number, 0 after a write error.
    // Rows the caller did not hand over are black. Large true-colour
    // pictures go in as JPEG when `jpegAllowed`, everything else deflated.
    int WriteImage(const DibRows& rows, int numScans, int x, int top, int w, int h, bool jpegAllowed = true);

    // Adds a page of widthPt x heightPt points with its content (drawing
    // operators) and the resources the content names: image objects as
    // /Im<number>, and the font as /F1 when `usesFont`.
    void AddPage(double widthPt, double heightPt, std::string_view content, const std::vector<int>& images,
                 bool usesFont);
    int PageCount() const { return static_cast<int>(pages_.size()); }

    // Writes the page tree, catalogue, information and cross-reference
    // table and closes the file. Returns an empty string on success, else the
    // error text. The document cannot be used afterwards.
    std::string Close();

    // Pictures of at least this many pixels that are written only once
    // (pages rendered completely by the program) are compressed as JPEG.
    static constexpr std::int64_t kJpegPixels = 1'000'000;
    static constexpr int kJpegQuality = 90;

private:
    class Output;
    struct Kept {
        TDib picture;
        std::vector<std::uint8_t> jpeg;
        std::optional<JpegFrame> frame;
        int object = 0;
    };

    int newObject();
    void beginObject(int number);
    void endObject();
    void writeNull(int number);
    // Writes a stream object: dictionary entries, then the data produced by
    // `body`, which writes through the given sink. The length goes into a
    // separate object written right after.
    template <typename Body>
    void writeStream(int number, std::string_view dictionary, Body body);
    int writeJpegFile(const Kept& kept);
    int writeKeptPicture(const TDib& picture);
    void fail(const std::string& text);
    const std::uint8_t* blankRow(std::size_t bytes);

    std::unique_ptr<Output> out_;
    std::string error_;
    std::string title_;
    std::vector<std::uint64_t> offsets_; // per object number (index 0 unused); 0 = not yet written
    std::vector<int> pages_;
    std::vector<Kept> kept_;
    std::vector<std::uint8_t> blank_;
    int catalogObject_ = 0, pagesObject_ = 0, fontObject_ = 0;
};

} // namespace tapetra
