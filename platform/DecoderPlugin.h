#pragma once
// The JPEG decoder plug-in, as the album uses it: one call that decodes a file into a picture.

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstddef>

namespace platform {

struct PluginPicture {
    enum class Status {
        Ok,
        Missing,    // the plug-in file or its entry point was not found
        Failed,     // the entry point returned a non-zero result (in code)
        BadBlocks,  // the blocks it returned do not form a picture
    };
    Status status = Status::Missing;
    int code = 0;        // the entry point's result
    QImage image;        // smaller than naturalSize after a reduced-scale decode
    QSize naturalSize;   // the file's full size in pixels
    bool ok() const { return status == Status::Ok; }
};

// A stop request for the decodes that run on this thread while the scope lives: long reads
// (a plug-in's, the platform loader's) look at it between two reads and give up when it is set.
class DecodeCancelScope {
public:
    explicit DecodeCancelScope(const std::atomic<bool>* stop);
    ~DecodeCancelScope();
    DecodeCancelScope(const DecodeCancelScope&) = delete;
    DecodeCancelScope& operator=(const DecodeCancelScope&) = delete;
    // Whether the decode running on this thread has been asked to stop.
    static bool requested();
    static bool active();

private:
    const std::atomic<bool>* previous_;
};

class DecoderPlugin {
public:
    virtual ~DecoderPlugin() = default;
    // Whether the plug-in can be called (loads it on first use).
    virtual bool available() const = 0;
    // Decodes the file through the plug-in's preview entry point. With minLongSide > 0 the
    // picture may come smaller, its long side still at least minLongSide, when the plug-in
    // offers that; naturalSize is always the file's own size. Safe to call from several
    // threads at once.
    virtual PluginPicture preview(const QString& path, int minLongSide = 0) const = 0;
};

// Copies a device-independent bitmap (a bitmap information header with its colour table, and
// the pixel rows padded to 4 bytes, bottom row first for a positive height) into a picture.
// infoSize and bitsSize are the sizes of the two blocks; nothing beyond them is read. Handles
// 8 bits with a colour table (an indexed picture), 24 bits (blue, green, red) and 32 bits,
// uncompressed; anything else gives a null picture.
QImage imageFromDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize);

} // namespace platform
