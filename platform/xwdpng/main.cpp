// xwdpng: an X window dump (as Xvfb keeps its screens with -fbdir) to PNG.
//   xwdpng IN.xwd OUT.png
// The PNG is written beside OUT and renamed over it, so a viewer never sees
// half a picture. True-colour ZPixmap dumps of 16, 24 or 32 bits a pixel.
#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <cstdint>
#include <cstdio>

namespace {

// The header's words, big-endian on file.
enum EField {
    X_HEADER_SIZE, X_FILE_VERSION, X_PIXMAP_FORMAT, X_PIXMAP_DEPTH, X_WIDTH, X_HEIGHT, X_XOFFSET, X_BYTE_ORDER, X_BITMAP_UNIT,
    X_BIT_ORDER, X_BITMAP_PAD, X_BITS_PER_PIXEL, X_BYTES_PER_LINE, X_VISUAL_CLASS, X_RED_MASK, X_GREEN_MASK, X_BLUE_MASK,
    X_BITS_PER_RGB, X_COLORMAP_ENTRIES, X_NCOLORS, X_FIELDS = 25
};
// Of the pixmap formats only this one is accepted; bConvert reads each pixel as consecutive whole
// bytes.
constexpr uint32_t I_ZPIXMAP = 2;
constexpr uint32_t I_TRUE_COLOR = 4;
// The colour-map entries are never read; their size only serves to step over them to the pixels.
constexpr uint32_t I_COLOR_BYTES = 12;
// Keeps the casts to int and the 32-bit column offset in range: 16384 pixels of 4 bytes make 65536
// bytes a row.
constexpr uint32_t I_MAX_SIDE = 16384;

// The shift falls as i rises, so i = 0 is the most significant byte; for the other order the index
// is mirrored, not the shift. Bytes 12 34 (hex) give 0x1234 with bMsbFirst and 0x3412 without.
// iBytes may be at most 4, the size of the result.
uint32_t uiWord(const uchar* puc, bool bMsbFirst, int iBytes)
{
    uint32_t ui = 0;
    for (int i = 0; i < iBytes; ++i)
        ui |= static_cast<uint32_t>(puc[bMsbFirst ? i : iBytes - 1 - i]) << (8 * (iBytes - 1 - i));
    return ui;
}

// The mask's value scaled to 0..255.
int iChannel(uint32_t uiPixel, uint32_t uiMask)
{
    // A mask without a set bit would give the loop below no end and the division a zero divisor.
    if (uiMask == 0)
        return 0;
    int iShift = 0;
    while (((uiMask >> iShift) & 1u) == 0)
        ++iShift;
    // The mask moved down to bit 0 is the channel's largest value; adding half of it rounds the
    // division to nearest. Mask 0xF800 gives shift 11 and maximum 31, so a field of 16 becomes
    // (4080 + 15) / 31 = 132.
    const uint32_t uiMax = uiMask >> iShift;
    return static_cast<int>((((uiPixel & uiMask) >> iShift) * 255u + uiMax / 2) / uiMax);
}

// All checks come before the image is made, so on false rclImage is untouched and rpcError points
// to a string literal.
bool bConvert(const QByteArray& clFile, QImage& rclImage, const char*& rpcError)
{
    const auto* puc = reinterpret_cast<const uchar*>(clFile.constData());
    const auto uiSize = static_cast<uint64_t>(clFile.size());
    if (uiSize < X_FIELDS * 4u) {
        rpcError = "too short for a header";
        return false;
    }
    uint32_t aui[X_FIELDS];
    for (int i = 0; i < X_FIELDS; ++i)
        aui[i] = uiWord(puc + 4 * i, true, 4);
    const uint32_t uiBpp = aui[X_BITS_PER_PIXEL];
    if (aui[X_FILE_VERSION] != 7 || aui[X_PIXMAP_FORMAT] != I_ZPIXMAP || aui[X_VISUAL_CLASS] != I_TRUE_COLOR ||
        (uiBpp != 16 && uiBpp != 24 && uiBpp != 32)) {
        rpcError = "not a true-colour ZPixmap dump of 16, 24 or 32 bits a pixel";
        return false;
    }
    const uint32_t uiWidth = aui[X_WIDTH], uiHeight = aui[X_HEIGHT], uiLine = aui[X_BYTES_PER_LINE];
    // The pixels follow the header, which may be longer than the 25 words, and the colour map. In
    // 64 bits the sum cannot wrap to a small offset that would pass the check below.
    const uint64_t uiData = static_cast<uint64_t>(aui[X_HEADER_SIZE]) + uint64_t{aui[X_NCOLORS]} * I_COLOR_BYTES;
    // A row may be longer than its pixels (padding) but not shorter: 100 pixels of 24 bits need
    // 300 bytes. The last term puts the end of the last row inside the file, so the loops below
    // need no bounds checks.
    if (uiWidth == 0 || uiHeight == 0 || uiWidth > I_MAX_SIDE || uiHeight > I_MAX_SIDE ||
        uint64_t{uiLine} < uint64_t{uiWidth} * uiBpp / 8 || aui[X_HEADER_SIZE] < X_FIELDS * 4u ||
        uiData + uint64_t{uiLine} * uiHeight > uiSize) {
        rpcError = "sizes that do not fit the file";
        return false;
    }
    const bool bMsbFirst = aui[X_BYTE_ORDER] != 0;
    const int iBytes = static_cast<int>(uiBpp / 8);
    rclImage = QImage(static_cast<int>(uiWidth), static_cast<int>(uiHeight), QImage::Format_RGB32);
    for (uint32_t y = 0; y < uiHeight; ++y) {
        const uchar* pucRow = puc + uiData + uint64_t{uiLine} * y;
        auto* puiOut = reinterpret_cast<QRgb*>(rclImage.scanLine(static_cast<int>(y)));
        for (uint32_t x = 0; x < uiWidth; ++x) {
            const uint32_t ui = uiWord(pucRow + x * static_cast<uint32_t>(iBytes), bMsbFirst, iBytes);
            puiOut[x] = qRgb(iChannel(ui, aui[X_RED_MASK]), iChannel(ui, aui[X_GREEN_MASK]), iChannel(ui, aui[X_BLUE_MASK]));
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: xwdpng IN.xwd OUT.png\n", stderr);
        return 2;
    }
    QFile clIn(QString::fromLocal8Bit(argv[1]));
    if (!clIn.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "xwdpng: cannot read %s\n", argv[1]);
        return 1;
    }
    QImage clImage;
    const char* pcError = "";
    if (!bConvert(clIn.readAll(), clImage, pcError)) {
        std::fprintf(stderr, "xwdpng: %s: %s\n", argv[1], pcError);
        return 1;
    }
    QSaveFile clOut(QString::fromLocal8Bit(argv[2]));
    // The chain stops at the first failure; a QSaveFile destroyed without its commit leaves an
    // existing OUT as it was.
    if (!clOut.open(QIODevice::WriteOnly) || !clImage.save(&clOut, "PNG") || !clOut.commit()) {
        std::fprintf(stderr, "xwdpng: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
