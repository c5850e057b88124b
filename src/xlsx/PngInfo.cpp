/*
 * Reads a PNG picture's pixel size from its first 24 bytes, without decoding the image.
 */
#include "xlsx/PngInfo.h"

namespace xlsx::detail {

namespace {

quint32 bigEndian32(const QByteArray& data, int at)
{
    quint32 value = 0;
    // The quint8 cast keeps bytes above 127 from being sign-extended; 00 00 02 80 gives 640.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(data[at + i]);
    return value;
}

} // namespace

bool pngSize(const QByteArray& data, int& width, int& height)
{
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height.
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (data.size() < 24 || !data.startsWith(signature) || data.mid(12, 4) != QByteArray("IHDR"))
        return false;
    const quint32 w = bigEndian32(data, 16);
    const quint32 h = bigEndian32(data, 20);
    // The upper limit keeps the casts to int in range; on failure width and height stay untouched.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

} // namespace xlsx::detail
