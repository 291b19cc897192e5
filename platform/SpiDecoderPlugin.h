#pragma once
// The decoder plug-in ifjpeg.spi, loaded at run time from a shared library file.

#include "DecoderPlugin.h"

#include <mutex>

namespace platform {

class SpiDecoderPlugin final : public DecoderPlugin {
public:
    // The plug-in file beside the running program: <folder of the executable>/ifjpeg.spi.
    static QString besideProgram();
    // Where the program finds its plug-in: beside itself (the build folder), else in the
    // installed library folder <prefix>/lib/kestrov-album/ifjpeg.spi; the first that exists.
    // programFolder is the folder of the running program unless given.
    static QString locate(const QString& programFolder = {});

    explicit SpiDecoderPlugin(QString libraryPath = locate());
    // Unloads the library; no decode may be running then.
    ~SpiDecoderPlugin() override;
    SpiDecoderPlugin(const SpiDecoderPlugin&) = delete;
    SpiDecoderPlugin& operator=(const SpiDecoderPlugin&) = delete;

    QString libraryPath() const { return path_; }
    bool available() const override;
    PluginPicture preview(const QString& path, int minLongSide = 0) const override;
    // Whether the plug-in offers reduced-scale previews (loads it on first use).
    bool offersReducedPreviews() const;

private:
    void load() const;

    QString path_;
    mutable std::once_flag loaded_;
    mutable void* handle_ = nullptr;
    mutable void* getPreview_ = nullptr;
    mutable void* getPictureInfo_ = nullptr;
    mutable void* setMinLongSide_ = nullptr;
};

} // namespace platform
