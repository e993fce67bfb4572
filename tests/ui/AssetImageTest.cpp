/*
 * Tests components::assetImage, which finds a named picture among a bundle's resources, prefers an
 * SVG over a PNG of the same name, and draws SVGs at the given pixel ratio while keeping their
 * point size. Missing or unreadable files give an empty result. bundleWith writes each case's
 * files into a bundle layout under a temporary folder, and the tests then load them by name
 * without extension. AssetImageDrawing is checked against assetImage: it is created first, taken
 * after the main thread has done text work, yields the same picture, and hands it over at most
 * once.
 */
#include "components/AssetImage.h"
#include "support/TestFolders.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A bundle folder whose resources are the given files.
kit::Bundle bundleWith(const std::vector<std::pair<std::string, std::string>>& files) {
    const auto bundle = testing_support::makeTemporaryFolder("assets") / "Sample.app";
    // Contents/Resources is where pictures must sit for assetImage to find them by name.
    fs::create_directories(bundle / "Contents/Resources");
    for (const auto& [name, bytes] : files) {
        // Binary mode writes the bytes unchanged. The unnamed stream closes at the end of the
        // statement, so each file is complete before the bundle is read.
        std::ofstream(bundle / "Contents/Resources" / name, std::ios::binary) << bytes;
    }
    return kit::Bundle(bundle);
}

// A 20 × 10 point drawing filled entirely with opaque red, so every pixel, corners included, reads
// pure red.
const std::string redSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                              R"(<rect width="20" height="10" fill="#ff0000"/></svg>)";

// A 6 × 4 opaque blue PNG, encoded in memory, used as the pixel alternative to an SVG.
QByteArray bluePng() {
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(AssetImage, DrawingIsSharpAtTheScreensPixelRatio) {
    const auto bundle = bundleWith({{"Square.svg", redSquare}});
    // The ratio 1.5 checks rounding: 20 × 1.5 = 30 pixels wide, while the device-independent size
    // stays 20 × 10 at every ratio.
    for (const qreal ratio : {1.0, 2.0, 1.5}) {
        const auto picture = components::assetImage(bundle, "Square", ratio);
        ASSERT_TRUE(picture) << ratio;
        EXPECT_EQ(picture->deviceIndependentSize(), QSizeF(20, 10)) << ratio;
        EXPECT_EQ(picture->width(), int(std::ceil(20 * ratio))) << ratio;
        EXPECT_EQ(picture->toImage().pixelColor(picture->width() / 2, picture->height() / 2),
                  QColor(255, 0, 0))
            << ratio;
    }
}

// When a name exists in both formats, the red SVG is chosen over the blue PNG. On its own, the PNG
// keeps its 6 × 4 pixels even at ratio 2, so bitmaps are not resized to the ratio.
TEST(AssetImage, DrawingWinsOverPixelsAndPixelsServeWithoutOne) {
    const auto png = bluePng().toStdString();
    const auto both = bundleWith({{"Mark.svg", redSquare}, {"Mark.png", png}});
    EXPECT_EQ(components::assetImage(both, "Mark", 1)->toImage().pixelColor(1, 1),
              QColor(255, 0, 0));
    const auto pixelsOnly = bundleWith({{"Mark.png", png}});
    const auto picture = components::assetImage(pixelsOnly, "Mark", 2);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(6, 4));
    EXPECT_EQ(picture->toImage().pixelColor(1, 1), QColor(0, 0, 255));
}

TEST(AssetImage, MissingOrBrokenPicturesAreAbsent) {
    // The cases are no file at all, an SVG that does not parse, an SVG with no size, and a PNG
    // that holds text. Each must give an empty result.
    const auto bundle = bundleWith({{"Broken.svg", "<svg"},
                                    {"Empty.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"},
                                    {"Garbage.png", "not a picture"}});
    for (const char* name : {"Nothing", "Broken", "Empty", "Garbage"}) {
        EXPECT_FALSE(components::assetImage(bundle, name, 1)) << name;
    }
}

TEST(AssetImage, TheInstallersOwnPicturesDraw) {
    const kit::Bundle resources = bundleWith({});
    // Copies the shipped asset folder so the real Background and AppLogo files are checked for
    // loading, size and shape.
    for (const auto& entry : fs::directory_iterator(fs::path(TAVO_RESOURCES_DIR) / "assets")) {
        fs::copy_file(entry.path(), resources.resourcesPath() / entry.path().filename());
    }
    const auto background = components::assetImage(resources, "Background", 2);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->deviceIndependentSize(), QSizeF(560, 400));
    const auto logo = components::assetImage(resources, "AppLogo", 2);
    ASSERT_TRUE(logo);
    // The tile is opaque in the middle and the corners of the rounded tile are clear.
    const auto image = logo->toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
    // Pixel (1, 1) lies in a corner cut off by the rounded tile, so it must be fully transparent.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
}

TEST(AssetImage, DrawingOnAThreadGivesTheSamePictureOnce) {
    const auto png = bluePng().toStdString();
    const auto bundle = bundleWith({{"Square.svg", redSquare}, {"Mark.png", png}});
    fs::copy_file(fs::path(TAVO_RESOURCES_DIR) / "assets/Background.svg",
                  bundle.resourcesPath() / "Background.svg");
    for (const auto& [name, ratio] :
         std::vector<std::pair<std::string, qreal>>{{"Square", 1.0},
                                                    {"Square", 2.0},
                                                    {"Square", 1.5},
                                                    {"Mark", 1.0},
                                                    {"Background", 1.0},
                                                    {"Background", 2.0}}) {
        // The drawing is created before the font work below and taken after it. It must match a
        // direct assetImage call for the same name and ratio, pixel for pixel.
        components::AssetImageDrawing drawing(bundle, name, ratio);
        // Meanwhile the main thread sets up text, as the window does.
        QFont font;
        font.setPointSizeF(9 + ratio);
        EXPECT_GT(QFontMetricsF(font).horizontalAdvance("Empower Your PDFs"), 0);
        const auto drawn = drawing.take();
        const auto direct = components::assetImage(bundle, name, ratio);
        ASSERT_TRUE(drawn && direct) << name << " " << ratio;
        EXPECT_EQ(drawn->deviceIndependentSize(), direct->deviceIndependentSize()) << name;
        EXPECT_EQ(drawn->toImage(), direct->toImage()) << name << " " << ratio;
        // A second take() is empty, because the picture is handed over only once.
        EXPECT_FALSE(drawing.take()) << "handed over twice: " << name;
    }
    components::AssetImageDrawing missing(bundle, "Nothing", 1);
    EXPECT_FALSE(missing.take());
}

TEST(AssetImage, AnOpaqueDrawingComesWithoutAlphaAndATransparentOneKeepsIt) {
    const std::string halfSquare =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
        R"(<rect width="10" height="10" fill="#00ff00"/></svg>)";
    const auto bundle = bundleWith({{"Square.svg", redSquare}, {"Half.svg", halfSquare}});
    for (const qreal ratio : {1.0, 2.0}) {
        // The red square covers the whole canvas, so it comes without an alpha channel. The half
        // square leaves its right half empty, so it keeps alpha and its last column is
        // transparent.
        const auto opaque = components::AssetImageDrawing(bundle, "Square", ratio).take();
        ASSERT_TRUE(opaque);
        EXPECT_FALSE(opaque->hasAlphaChannel()) << ratio;
        EXPECT_EQ(opaque->toImage().pixelColor(0, 0), QColor(255, 0, 0)) << ratio;

        const auto half = components::assetImage(bundle, "Half", ratio);
        ASSERT_TRUE(half);
        EXPECT_TRUE(half->hasAlphaChannel()) << ratio;
        const QImage pixels = half->toImage();
        EXPECT_EQ(pixels.pixelColor(1, 1), QColor(0, 255, 0)) << ratio;
        EXPECT_EQ(pixels.pixelColor(pixels.width() - 1, 1).alpha(), 0) << ratio;
    }
}
