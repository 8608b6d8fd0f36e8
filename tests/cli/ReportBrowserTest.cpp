// The HTML report as a real browser shows it: Debian's Chromium, headless, renders the page of a
// sandbox catalogue to an image that must hold the page's colours and both bar colours, and its
// document must hold one table row per infobase. Skipped only where Chromium is not installed.
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using velmora::test::CatalogueBuilder;
using velmora::test::Generation;
using velmora::test::Sandbox;

namespace {

const QString kChromium = "/usr/bin/chromium";
constexpr int kInfobases = 14;

struct BrowserRun {
    bool finished = false;
    int code = -1;
    QByteArray out;
    QString err;
};

// One headless run with everything that would reach the network or the user's profile off. Each
// run has a profile of its own: a browser still closing would otherwise be handed the next page.
BrowserRun chromium(const QString& profile, const QStringList& arguments) {
    QProcess p;
    p.start(kChromium, QStringList{"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                                   "--no-first-run", "--disable-background-networking",
                                   "--disable-component-update", "--disable-sync",
                                   "--user-data-dir=" + profile} +
                           arguments);
    BrowserRun r;
    r.finished = p.waitForFinished(20000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) <= 6 &&
           std::abs(qGreen(pixel) - colour.green()) <= 6 &&
           std::abs(qBlue(pixel) - colour.blue()) <= 6;
}

} // namespace

TEST(ReportBrowser, RendersTheReportWithItsBarsAndEveryRow) {
    if (!QFileInfo(kChromium).isExecutable())
        GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
    Sandbox box;
    CatalogueBuilder list;
    for (int i = 1; i <= kInfobases; ++i) {
        const QString id = QStringLiteral("cccccccc-0000-0000-0000-%1").arg(i, 12, 10, QChar('0'));
        box.writeFile(QStringLiteral("bases/b%1/1Cv8.1CD").arg(i), QByteArray(i * 4096, 'x'));
        box.writeFile("~/.1cv8/1C/1cv8/" + id + "/f.bin",
                      QByteArray((kInfobases - i + 1) * 512, 'x'));
        list.infobase(i == 1 ? QStringLiteral("<script>document.body.remove()</script> & \"1\"")
                             : QStringLiteral("База №%1").arg(i),
                      id)
            .file(box.path(QStringLiteral("bases/b%1").arg(i)));
    }
    list.write(box, Generation::V83);
    const QString page = box.path("report.html");
    const auto made = velmora::test::runVelmora({"report", "--html", page});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();

    const QString url = QUrl::fromLocalFile(page).toString();
    const BrowserRun dom = chromium(box.makeDir("profile-dom"), {"--dump-dom", url});
    ASSERT_TRUE(dom.finished) << "Chromium did not end within 20 s";
    ASSERT_EQ(dom.code, 0) << dom.err.toStdString();
    EXPECT_EQ(dom.out.count("<tr class=\"row"), kInfobases) << "the hostile name made no markup";
    EXPECT_EQ(dom.out.count("class=\"bar\""), 20);
    EXPECT_TRUE(dom.out.contains("&lt;script&gt;document.body.remove()&lt;/script&gt; &amp;"));

    const QString png = box.path("report.png");
    const BrowserRun shot =
        chromium(box.makeDir("profile-shot"),
                 {"--screenshot=" + png, "--window-size=1200,1600", "--hide-scrollbars", url});
    ASSERT_TRUE(shot.finished) << "Chromium did not end within 20 s";
    ASSERT_EQ(shot.code, 0) << shot.err.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull()) << "no image at " << png.toStdString();
    EXPECT_EQ(image.size(), QSize(1200, 1600));

    QSet<QRgb> colours;
    int databaseBar = 0, cacheBar = 0;
    const QColor databaseColour("#1f6fb4"), cacheColour("#d9730d");
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel & 0xffffff);
            databaseBar += near(pixel, databaseColour);
            cacheBar += near(pixel, cacheColour);
        }
    EXPECT_GT(colours.size(), 20) << "a blank or single-colour page";
    // Ten bars of each chart, the largest 560 units wide: thousands of pixels of each colour.
    EXPECT_GT(databaseBar, 2000);
    EXPECT_GT(cacheBar, 2000);
}
