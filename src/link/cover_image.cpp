/*
 * Tells by a file's opening bytes whether it holds a picture, and hands out its contents only when
 * it does.
 */
#include "link/cover_image.h"

#include "link/cover_file.h"

#include <array>
#include <cstdint>

namespace {

bool starts_with(QByteArrayView bytes, QByteArrayView prefix) {
    return bytes.size() >= prefix.size() && bytes.first(prefix.size()) == prefix;
}

std::uint32_t u32_le(QByteArrayView bytes, qsizetype at) {
    std::uint32_t value = 0;
    // Runs from the highest byte down, so the bytes 28 00 00 00 end up as 40.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

// "BM" alone is two letters any text may begin with: the header's own size
// field must name one of the bitmap headers too.
bool is_bmp(QByteArrayView bytes) {
    // Offset 14 plus 12, the smallest header listed below, makes 26; this also keeps the four-byte
    // read at 14 in bounds.
    if (!starts_with(bytes, "BM") || bytes.size() < 26)
        return false;
    constexpr std::array<std::uint32_t, 6> headers{12, 40, 52, 56, 108, 124};
    const std::uint32_t header = u32_le(bytes, 14);
    for (std::uint32_t size : headers)
        if (header == size)
            return true;
    return false;
}

} // namespace

bool is_cover_image(QByteArrayView bytes) {
    if (bytes.size() > MAX_COVER_BYTES)
        return false;
    if (starts_with(bytes, "\xFF\xD8\xFF"))
        return true; // JPEG
    if (starts_with(bytes, "\x89PNG\r\n\x1A\n"))
        return true;
    if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a"))
        return true;
    // The length is tested first because sliced(8, 4) needs 12 bytes. Bytes 4 to 7 hold a size
    // that varies, so they are not compared.
    if (bytes.size() >= 12 && starts_with(bytes, "RIFF") && bytes.sliced(8, 4) == "WEBP")
        return true;
    return is_bmp(bytes);
}

std::optional<QByteArray> read_cover_image(const QString &path) {
    std::optional<QByteArray> bytes = read_cover_file(path, MAX_COVER_BYTES);
    if (!bytes || !is_cover_image(*bytes))
        return std::nullopt;
    return bytes;
}
