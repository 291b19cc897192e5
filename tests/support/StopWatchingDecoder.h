#pragma once
// A decoder for the thumbnail pipeline that reads until the decode running on its thread is asked
// to stop (five seconds at the most), counting its decodes and the stops it saw. What it returns
// is a small picture, as a read that was not stopped would give.

#include "browse/ThumbnailPipeline.h"
#include "platform/DecoderPlugin.h"

#include <QThread>
#include <atomic>

namespace testsupport {

struct StopWatchingDecoder {
    std::atomic<int> decodes{0};
    std::atomic<int> stopsSeen{0};

    thumbs::DecodeFunction function()
    {
        return [this](const QString&, bool, int) {
            ++decodes;
            for (int i = 0; i < 1000; ++i) {
                if (platform::DecodeCancelScope::requested()) {
                    ++stopsSeen;
                    break;
                }
                QThread::msleep(5);
            }
            return thumbs::Decoded{QImage(4, 4, QImage::Format_RGB32), QSize(4, 4), true};
        };
    }
};

} // namespace testsupport
