#pragma once
// What the thumbnail path's fuzz target and its seeds agree on: the first byte of an input and
// the keys of the picture that the cache files stand for.

#include <cstdint>

namespace thumbfuzz {

// The first byte: the kind of the rest in its two low bits, the cache folder in the next, the
// cell's size (100, 160, 250) in the bits above.
enum Kind : uint8_t { Jpeg = 0, Bmp = 1, Gif = 2, CacheFile = 3 };
constexpr uint8_t LargeFolder = 4;
constexpr uint8_t cellChoice(int n) { return uint8_t(n << 3); }

constexpr const char* CachedUri = "file:///kestrov-fuzz/cached.jpg";
constexpr long long CachedMTime = 1000000000;
constexpr long long CachedSize = 4242;

} // namespace thumbfuzz
