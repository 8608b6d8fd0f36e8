#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstring>

// How a protected secret is told apart from other bytes, whichever system made it. Each system
// opens only its own form; the other's is recognised so that it fails cleanly instead of being
// read as a password in the older, unprotected form.
namespace velmora::platform::secretforms {

// A value sealed on Linux: "VLM" + "S"(ecret), then one byte of format version.
inline constexpr char kSealedMagic[] = {'V', 'L', 'M', 'S'};

// A blob of the Windows per-user data protection starts with its version (1, a little-endian
// DWORD) and the 16 bytes that name its provider: Windows' only provider
// {df9d8cd0-1501-11d1-8c7a-00c04fc297eb} in little-endian layout, or the marker Wine writes there.
inline constexpr unsigned char kWindowsBlobVersion[] = {0x01, 0x00, 0x00, 0x00};
inline constexpr unsigned char kWindowsProvider[] = {
    0xd0, 0x8c, 0x9d, 0xdf, 0x01, 0x15, 0xd1, 0x11, 0x8c, 0x7a, 0x00, 0xc0, 0x4f, 0xc2, 0x97, 0xeb};
inline constexpr char kWineProvider[] = {'W', 'i', 'n', 'e', ' ', 'C', 'r', 'y',
                                         'p', 't', '3', '2', ' ', 'o', 'k', '\0'};

inline bool startsWith(const QByteArray& bytes, const void* prefix, std::size_t size) {
    return std::size_t(bytes.size()) >= size && std::memcmp(bytes.constData(), prefix, size) == 0;
}

inline bool isSealedOnLinux(const QByteArray& bytes) {
    return startsWith(bytes, kSealedMagic, sizeof(kSealedMagic));
}

inline bool isWindowsProtected(const QByteArray& bytes) {
    if (!startsWith(bytes, kWindowsBlobVersion, sizeof(kWindowsBlobVersion)))
        return false;
    const QByteArray provider = bytes.mid(int(sizeof(kWindowsBlobVersion)));
    return startsWith(provider, kWindowsProvider, sizeof(kWindowsProvider)) ||
           startsWith(provider, kWineProvider, sizeof(kWineProvider));
}

} // namespace velmora::platform::secretforms
