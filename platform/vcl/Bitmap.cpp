// Bitmaps in memory and PNG pictures.
#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/SysUtils.h"

namespace {

QString ToQString(const String& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool HasPngExtension(const String& fileName)
{
    if (fileName.size() < 4)
        return false;
    String ext = fileName.substr(fileName.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

// Compression levels 0..9 as zlib has them. Qt's PNG writer takes a quality q instead and uses the level
// (100 - q) * 9 / 91, so the level is turned into the highest quality that gives it.
// The picture is made in memory and written by the class library's writer, whose failure leaves the system's
// reason in errno; Qt's file writer loses it. A picture that cannot be made leaves errno 0.
bool WritePng(const QImage& image, const String& fileName, int compressionLevel)
{
    const int level = std::clamp(compressionLevel, 0, 9);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(100 - (level * 91 + 8) / 9);
    if (!writer.write(image)) {
        errno = 0;
        return false;
    }
    return WriteFileAtomically(fileName, String(bytes.constData(), static_cast<size_t>(bytes.size())));
}

QImage ReadImage(const String& fileName)
{
    QImage image;
    if (!image.load(ToQString(fileName)))
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TBitmap::TBitmap()
    : FImage(std::make_unique<TBitmapImage>()), FCanvas(std::make_unique<TQtCanvas>(&FImage->Image)),
      Canvas(FCanvas.get())
{
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height)
{
    Width = width;
    Height = height;
}

// A new size keeps the pixels of the old top-left part and makes the rest white.
void TBitmap::Changed()
{
    const QSize size(std::max<int>(Width, 0), std::max<int>(Height, 0));
    QImage& image = FImage->Image;
    if (image.size() != size) {
        QImage resized;
        if (!size.isEmpty()) {
            resized = QImage(size, QImage::Format_RGB32);
            resized.fill(Qt::white);
            if (!image.isNull()) {
                QPainter painter(&resized);
                painter.drawImage(0, 0, image);
            }
        }
        image = resized;
    }
    TGraphicsObject::Changed();
}

void TBitmap::Assign(const TBitmap& source)
{
    // The size first: each size change reshapes the image, which the copy then replaces.
    SetSize(source.Width, source.Height);
    PixelFormat = source.PixelFormat;
    FImage->Image = source.FImage->Image;
    // The new pixels are a change too: a button shows its glyph again.
    Changed();
}

bool TBitmap::SaveToFile(const String& fileName) const
{
    const QImage& image = FImage->Image;
    if (image.isNull())
        return false;
    const QImage saved = PixelFormat == pf24bit ? image.convertToFormat(QImage::Format_RGB888) : image;
    if (HasPngExtension(fileName))
        return WritePng(saved, fileName, 9);
    return saved.save(ToQString(fileName), "BMP");
}

bool TBitmap::LoadFromFile(const String& fileName)
{
    const QImage image = ReadImage(fileName);
    if (image.isNull())
        return false;
    SetSize(image.width(), image.height());
    FImage->Image = image;
    return true;
}

TPngImage::TPngImage() : FImage(std::make_unique<TBitmapImage>()) {}

TPngImage::~TPngImage() = default;

void TPngImage::Assign(const TBitmap* bitmap)
{
    if (!bitmap) {
        FImage->Image = QImage();
        return;
    }
    const QImage& image = BitmapImage(*bitmap);
    FImage->Image = bitmap->PixelFormat == pf24bit ? image.convertToFormat(QImage::Format_RGB888) : image;
}

bool TPngImage::SaveToFile(const String& fileName) const
{
    if (FImage->Image.isNull()) {
        errno = 0;
        return false;
    }
    return WritePng(FImage->Image, fileName, CompressionLevel);
}

bool TPngImage::LoadFromFile(const String& fileName)
{
    const QImage image = ReadImage(fileName);
    if (image.isNull())
        return false;
    FImage->Image = image;
    return true;
}

void TPngImage::AssignTo(TBitmap* bitmap) const
{
    if (!bitmap)
        return;
    bitmap->SetSize(FImage->Image.width(), FImage->Image.height());
    BitmapImage(*bitmap) = FImage->Image.convertToFormat(QImage::Format_RGB32);
}

int TPngImage::Width() const
{
    return FImage->Image.width();
}

int TPngImage::Height() const
{
    return FImage->Image.height();
}
