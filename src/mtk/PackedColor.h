#ifndef MTK_PACKEDCOLOR_H
#define MTK_PACKEDCOLOR_H

// The "Color" properties hold RGB packed into 32 bits: red in bits 0-7, green in
// bits 8-15, blue in bits 16-23.

namespace Orvanta {
namespace mtk {

inline constexpr unsigned int packColor(unsigned char r, unsigned char g, unsigned char b)
{
  return static_cast<unsigned int>(r) | (static_cast<unsigned int>(g) << 8) | (static_cast<unsigned int>(b) << 16);
}

inline constexpr unsigned char colorRed(unsigned int c) { return static_cast<unsigned char>(c & 0xffu); }
inline constexpr unsigned char colorGreen(unsigned int c) { return static_cast<unsigned char>((c >> 8) & 0xffu); }
inline constexpr unsigned char colorBlue(unsigned int c) { return static_cast<unsigned char>((c >> 16) & 0xffu); }

/// Channel in [0, 1] (channel / 255).
inline constexpr float colorChannel(unsigned char c) { return static_cast<float>(c) / 255.0f; }

} // namespace mtk
} // namespace Orvanta

#endif
