/*
 * Moves editor clipboard blocks to and from the system clipboard as MIME data. The packed bitmap
 * travels as a BMP file, made by putting a 14-byte file header in front of it. The selection shape
 * travels as raw bytes under its own type. On reading, a BMP's file header is stripped again, and
 * any other image is converted into a packed 24-bit bitmap.
 */
#include "qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>

namespace tapetra {

namespace {

constexpr const char* kBmpType = "image/bmp";

// Appends v least significant byte first, as BMP headers store numbers: 0x12345678 gives 78 56 34
// 12.
void Le32(QByteArray& a, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        a.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A BMP file of the packed bitmap: the file header points at the pixels
// behind the header and colour table.
QByteArray BmpFile(const std::vector<std::uint8_t>& dib)
{
    // The info header's size is taken from its first four bytes and the bit count from offset 14.
    // A colour table of 2^bits entries is counted only for 8 bits or fewer.
    std::uint32_t headerSize = 0, bits = 0, colours = 0;
    std::memcpy(&headerSize, dib.data(), 4);
    bits = static_cast<std::uint32_t>(dib[14] | (dib[15] << 8));
    colours = bits <= 8 ? (1u << bits) : 0u;
    QByteArray file("BM");
    Le32(file, static_cast<std::uint32_t>(14 + dib.size()));
    Le32(file, 0);
    // Pixel offset is file header plus info header plus 4 bytes per colour. A 40-byte header at 8
    // bits gives 14 + 40 + 1024 = 1078.
    Le32(file, 14 + headerSize + 4 * colours);
    file.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
    return file;
}

// Copies from the offset up to the end of the array.
std::vector<std::uint8_t> Bytes(const QByteArray& a, qsizetype from = 0)
{
    return std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(a.constData()) + from,
                                     reinterpret_cast<const std::uint8_t*>(a.constData()) + a.size());
}

// Qt's image as a packed 24-bit bitmap.
std::vector<std::uint8_t> DibOf(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int w = image.width(), h = image.height();
    // Rows are padded to a multiple of four bytes: width 5 gives (120 + 31) / 32 * 4 = 16 bytes.
    const std::size_t row = static_cast<std::size_t>((w * 24 + 31) / 32 * 4);
    std::vector<std::uint8_t> dib(40 + row * static_cast<std::size_t>(h), 0);
    // Header words in order: size 40, width, positive height (rows stored bottom-up), planes 1 and
    // 24 bits in one word, no compression, image size, and zeros for the rest.
    const std::uint32_t head[10] = {40, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 1u | (24u << 16), 0,
                                    static_cast<std::uint32_t>(row * static_cast<std::size_t>(h)), 0, 0, 0, 0};
    std::memcpy(dib.data(), head, 40);
    for (int y = 0; y < h; ++y) {
        const uchar* src = image.constScanLine(y);
        // Source row y goes to row h-1-y, and each pixel's RGB bytes are reversed to BGR.
        std::uint8_t* dst = dib.data() + 40 + static_cast<std::size_t>(h - 1 - y) * row;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return dib;
}

} // namespace

bool QtClipboard::Put(const ClipboardBlocks& blocks)
{
    auto* data = new QMimeData; // the clipboard takes it
    // Blocks shorter than a 40-byte info header are not offered as a picture.
    if (blocks.dib.size() >= 40)
        data->setData(kBmpType, BmpFile(blocks.dib));
    if (blocks.selection)
        data->setData(QString::fromUtf8(kSelectionMimeType.data(), static_cast<qsizetype>(kSelectionMimeType.size())),
                      QByteArray(reinterpret_cast<const char*>(blocks.selection->data()),
                                 static_cast<qsizetype>(blocks.selection->size())));
    // setMimeData replaces everything the clipboard held before.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

std::optional<ClipboardBlocks> QtClipboard::Get()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ClipboardBlocks blocks;
    // Get never returns nullopt here; when the clipboard has no data, the blocks come back empty.
    if (!data)
        return blocks;
    if (data->hasFormat(kBmpType)) {
        const QByteArray bmp = data->data(kBmpType);
        // The 14-byte file header is stripped only when the data starts with "BM" and is at least
        // that long. Otherwise all bytes are taken as a packed bitmap.
        blocks.dib = Bytes(bmp, bmp.startsWith("BM") && bmp.size() >= 14 ? 14 : 0);
    } else if (data->hasImage()) {
        // Images of other formats go through Qt and come back as 24 bits.
        blocks.dib = DibOf(qvariant_cast<QImage>(data->imageData()));
    }
    const QString shape = QString::fromUtf8(kSelectionMimeType.data(), static_cast<qsizetype>(kSelectionMimeType.size()));
    if (data->hasFormat(shape))
        blocks.selection = Bytes(data->data(shape));
    return blocks;
}

bool QtClipboard::Empty()
{
    QGuiApplication::clipboard()->clear();
    return true;
}

bool QtClipboard::HasPicture()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Checks the formats only; the data itself is not parsed.
    return data && (data->hasFormat(kBmpType) || data->hasImage());
}

} // namespace tapetra
