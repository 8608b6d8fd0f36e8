/*
 * Grabs the primary screen and stores it as a JPEG in one go: capture, match to the expected pixel
 * size, encode into a temporary file, commit. A step that fails up to the commit leaves through
 * fail, which fills the caller's error when there is one, and a file already at the target stays
 * as it was until the commit.
 */
#include "ScreenCapture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>

namespace velmora::desktop {

int screenCopyQuality(int quality) {
    if (quality >= 10)
        return quality;
    return quality == 0 ? 95 : 50;
}

QString proposedScreenCopyName(const QDateTime& when) {
    return QStringLiteral("ScreenCopy_") + when.toString(QStringLiteral("ddMMyyyy_HHmm")) +
           QStringLiteral(".jpg");
}

bool SaveScreenCopy(int quality, const QString& fileName, QString* error) {
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false; // an older file of that name is no proof of this capture
    };
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return fail(QStringLiteral("Нет экрана для снимка"));

    // geometry() counts device-independent pixels: 1280x720 at a ratio of 1.5 gives 1920x1080.
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    QImage image = screen->grabWindow(0).toImage();
    if (image.isNull())
        return fail(QStringLiteral("Не удалось получить изображение экрана"));
    if (image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // JPEG has no alpha channel, so it is dropped before encoding.
    image = image.convertToFormat(QImage::Format_RGB32);

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QImageWriter writer(&file, "jpg");
    writer.setQuality(screenCopyQuality(quality));
    writer.setProgressiveScanWrite(false); // baseline
    writer.setOptimizedWrite(false);
    if (!writer.write(image)) {
        // Gives up what was partly encoded, so that it cannot replace the old file.
        file.cancelWriting();
        return fail(writer.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return QFileInfo::exists(fileName);
}

} // namespace velmora::desktop
