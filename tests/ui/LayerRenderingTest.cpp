/*
 * Draws layer trees with kit::LayerRenderer into Qt images and checks colours at chosen points,
 * each within a tolerance. Each test sets its layer properties while a Still is alive, renders
 * through the fixture's render helper at a device pixel ratio, and saves the picture with keep. It
 * then samples pixels with at, which turns positions in points into device pixels. near compares
 * all four channels of two colours. darkness reduces a colour to one number, so that shadows can
 * be measured as how much they darken the backdrop.
 */
#include "kit/ui/GradientLayer.h"
#include "kit/ui/Layer.h"
#include "kit/ui/LayerRenderer.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/TextLayer.h"
#include "kit/ui/Transaction.h"

#include <QDir>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using kit::Layer;

namespace {

// The time each render uses unless another is passed, and the fixture clock's starting value. The
// sweep test renders at start + 0.9 to look half way through its 1.8-second animation.
constexpr double start = 1000.0;

// Renders layer trees at a given device pixel ratio over an opaque backdrop,
// keeps each picture in the build folder, and reads pixels by their position
// in points.
class LayerRenderingTest : public testing::Test {
protected:
    // The image holds points times ratio pixels, so 160 by 120 points at ratio 2 gives 320 by 240
    // pixels. Setting the device pixel ratio lets the renderer draw in points. Filling with the
    // backdrop first means anything the layers leave undrawn reads back as the backdrop.
    QImage render(const Layer& root, QSizeF points, double ratio = 2.0,
                  QColor backdrop = QColor(200, 200, 200), double time = start) {
        QImage image((points * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(backdrop);
        QPainter painter(&image);
        kit::LayerRenderer().render(painter, root, time);
        // Ends painting before the image is copied out as the return value, so no painter is still
        // active on it.
        painter.end();
        return image;
    }

    // Creates the output folder if needed and writes name.png there. The result of save is
    // ignored, so a picture that fails to save never fails a test.
    void keep(const QImage& image, const std::string& name) {
        QDir().mkpath(TAVO_RENDER_OUTPUT_DIR);
        image.save(QString(TAVO_RENDER_OUTPUT_DIR "/%1.png").arg(QString::fromStdString(name)));
    }

    // Multiplies by the image's own ratio and floors. At ratio 2, the point 33.3 becomes pixel 66
    // (33.0 to 33.5) and 33.6 becomes pixel 67 (33.5 to 34.0), which lets a probe pick a pixel on
    // either side of an edge at half a point.
    static QColor at(const QImage& image, QPointF point) {
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(static_cast<int>(std::floor(point.x() * ratio)),
                                static_cast<int>(std::floor(point.y() * ratio)));
    }

    kit::ManualAnimationClock clock{start};
};

// Builds layers without implicit animations, as a view builds its tree.
struct Still {
    kit::Transaction transaction;
    // Every property change made while this object lives skips implicit animations. Layer setup
    // therefore sits inside a block or lambda that holds a Still.
    Still() { transaction.setDisableActions(true); }
};

// Fails on the first channel, alpha included, whose difference exceeds the tolerance, and reports
// both colours. A difference equal to the tolerance passes, so (217, 3, 0) against red (220, 0, 0)
// passes at the default of 3.
testing::AssertionResult near(QColor actual, QColor expected, int tolerance = 3) {
    const int differences[] = {actual.red() - expected.red(), actual.green() - expected.green(),
                               actual.blue() - expected.blue(), actual.alpha() - expected.alpha()};
    for (const int difference : differences) {
        if (std::abs(difference) > tolerance) {
            return testing::AssertionFailure()
                   << "rgba(" << actual.red() << ", " << actual.green() << ", " << actual.blue()
                   << ", " << actual.alpha() << ") instead of rgba(" << expected.red() << ", "
                   << expected.green() << ", " << expected.blue() << ", " << expected.alpha()
                   << ")";
        }
    }
    return testing::AssertionSuccess();
}

// Alpha is ignored. White gives 0, black gives 765, and the backdrop (200, 200, 200) gives 165.
int darkness(QColor color) {
    return 255 * 3 - color.red() - color.green() - color.blue();
}

// Matches render's default backdrop, so darkness(backdrop) is the baseline that shadow darkness is
// measured against.
const QColor backdrop(200, 200, 200);
const QColor red(220, 0, 0);
const QColor white(255, 255, 255);

} // namespace

TEST_F(LayerRenderingTest, RoundedBorderedShadowedLayer) {
    auto card = std::make_shared<Layer>();
    auto root = std::make_shared<Layer>();
    {
        Still still;
        root->setFrame(QRectF(0, 0, 160, 120));
        card->setFrame(QRectF(30, 20, 100, 60));
        card->setBackgroundColor(white);
        card->setBorderColor(red);
        // The inner edge of the border at half a point: sharp only when drawn
        // at the device's resolution.
        card->setBorderWidth(3.5);
        card->setCornerRadius(12);
        card->setShadowOpacity(0.6);
        card->setShadowRadius(6);
        card->setShadowOffset(QSizeF(0, 6));
        root->addSublayer(card);
    }
    // The card spans 30 to 130 across and 20 to 80 down. With a border of 3.5, the left border
    // covers 30 to 33.5, the right border 126.5 to 130, the top 20 to 23.5 and the bottom 76.5 to
    // 80.
    const QImage image = render(*root, QSizeF(160, 120));
    keep(image, "rounded_bordered_shadowed");

    struct Probe {
        const char* where;
        QPointF point;
        QColor expected;
    };
    const Probe probes[] = {
        {"middle", {80, 50}, white},
        {"left border", {31, 50}, red},
        {"last pixel of the border", {33.3, 50}, red},
        {"first pixel inside", {33.6, 50}, white},
        {"right border", {129, 50}, red},
        {"top border", {80, 21}, red},
        {"bottom border", {80, 79}, red},
        // Along the diagonal from the corner's centre (42, 32): 10 points out
        // lies on the border ring (8.5 to 12), 14 points out beyond the corner.
        {"rounded corner's ring", {42 - 7.07, 32 - 7.07}, red},
        {"inside the rounded corner", {42 - 4.0, 32 - 4.0}, white},
        {"far from the card", {5, 5}, backdrop},
        {"far below the card", {80, 115}, backdrop},
    };
    for (const Probe& probe : probes) {
        // A tolerance of 6 allows for the slight blending along antialiased edges.
        EXPECT_TRUE(near(at(image, probe.point), probe.expected, 6)) << probe.where;
    }
    // 9.9 along each axis is about 14 points from the corner's centre, beyond the radius of 12.
    // The card must not paint there, and darkness may only rise above the backdrop's through the
    // shadow.
    const QColor cutCorner = at(image, {42 - 9.9, 32 - 9.9});
    EXPECT_FALSE(near(cutCorner, red, 60)) << "the corner is rounded off";
    EXPECT_GE(darkness(cutCorner), darkness(backdrop)) << "only shadow shows there";

    // The shadow falls below, and evenly to both sides.
    const int below = darkness(at(image, {80, 84})) - darkness(backdrop);
    const int above = darkness(at(image, {80, 16})) - darkness(backdrop);
    EXPECT_GT(below, 60);
    EXPECT_LT(above, below / 4);
    EXPECT_GE(above, 0);
    for (const double y : {40.0, 60.0, 78.0}) {
        // Pixels as far from the card's left edge as from its right edge.
        const QColor left = at(image, {26, y});
        // At ratio 2, x = 26 reads the pixel centred at 26.25, which is 3.75 points left of the
        // edge at 30. x = 133.5 reads the pixel centred at 133.75, which is 3.75 points right of
        // the edge at 130.
        const QColor right = at(image, {133.5, y});
        EXPECT_GT(darkness(left), darkness(backdrop)) << y;
        EXPECT_NEAR(darkness(left), darkness(right), 6) << y;
    }
    // A blur, not a hard edge: the shadow fades out below the card.
    EXPECT_GT(darkness(at(image, {80, 84})), darkness(at(image, {80, 90})));
    EXPECT_GT(darkness(at(image, {80, 90})), darkness(at(image, {80, 96})));
}

TEST_F(LayerRenderingTest, GradientPlacesItsColoursAtTheirLocations) {
    // The progress bar's fill: the first colour alone over the left fifth,
    // then blending into the second towards the right end.
    const QColor first(43, 179, 255);
    const QColor second(121, 126, 254);
    auto gradient = std::make_shared<kit::GradientLayer>();
    {
        Still still;
        // With locations 0.2 and 1.0 over 200 points, x from 0 to 40 is the first colour alone,
        // and from 40 to 200 the colours blend.
        gradient->setFrame(QRectF(0, 0, 200, 20));
        gradient->setColors({first, second});
        gradient->setLocations({0.2, 1.0});
        gradient->setStartPoint({0, 0.5});
        gradient->setEndPoint({1, 0.5});
    }
    const QImage image = render(*gradient, QSizeF(200, 20));
    keep(image, "gradient_progress");
    // Linear interpolation of each channel from first at t = 0 to second at t = 1. The result is
    // opaque.
    const auto mix = [&](double t) {
        return QColor::fromRgbF(first.redF() + (second.redF() - first.redF()) * t,
                                first.greenF() + (second.greenF() - first.greenF()) * t,
                                first.blueF() + (second.blueF() - first.blueF()) * t);
    };
    const struct {
        double x;
        QColor expected;
    } probes[] = {{1, first}, {39.5, first}, {120, mix(0.5)}, {80, mix(0.25)}, {199.75, second}};
    for (const auto& probe : probes) {
        // Three rows across the height check that a horizontal gradient does not change from top
        // to bottom.
        for (const double y : {1.0, 10.0, 19.0}) {
            EXPECT_TRUE(near(at(image, {probe.x, y}), probe.expected)) << probe.x << ", " << y;
        }
    }
}

TEST_F(LayerRenderingTest, GradientLocationsOutsideTheLayerAndInMotion) {
    // The shimmer's mask: a dim band between opaque black, swept across by
    // animating the locations.
    const QColor opaque(0, 0, 0);
    const QColor dim(0, 0, 0, 26);
    auto band = std::make_shared<kit::GradientLayer>();
    {
        Still still;
        band->setFrame(QRectF(0, 0, 200, 10));
        band->setColors({opaque, dim, opaque});
        // Every location lies past the end point, so across the whole layer the gradient shows
        // only its first colour, opaque black.
        band->setLocations({1.1, 1.2, 1.3});
        band->setStartPoint({0, 0.5});
        band->setEndPoint({1, 0.5});
    }
    // A transparent backdrop leaves the pixel alpha equal to the gradient's own alpha. A ratio of
    // 1 makes each point one pixel.
    const QColor clear(0, 0, 0, 0);
    const QImage resting = render(*band, QSizeF(200, 10), 1.0, clear);
    keep(resting, "gradient_band_resting");
    for (const double x : {0.5, 100.0, 199.5}) {
        EXPECT_TRUE(near(at(resting, {x, 5}), opaque)) << "nothing dimmed at " << x;
    }

    kit::BasicAnimation sweep("locations");
    sweep.setFromValue(kit::NumberList{0.0, 0.1, 0.2});
    sweep.setToValue(kit::NumberList{1.1, 1.2, 1.3});
    sweep.setDuration(1.8);
    // ASSERT stops the test here if the animation is not added, since the checks on the moving
    // picture depend on it.
    ASSERT_TRUE(band->add(sweep, "locations"));
    // Half way the locations are 0.55, 0.65, 0.75: the band's dimmest point
    // is at 130 of 200.
    const QImage moving = render(*band, QSizeF(200, 10), 1.0, clear, start + 0.9);
    keep(moving, "gradient_band_moving");
    EXPECT_TRUE(near(at(moving, {130, 5}), dim, 4));
    EXPECT_TRUE(near(at(moving, {105, 5}), opaque));
    EXPECT_TRUE(near(at(moving, {155, 5}), opaque));
    int dimmest = 0;
    // Scans row 5 for the lowest alpha. The strict comparison keeps the first pixel among equal
    // minima.
    for (int x = 1; x < 200; ++x) {
        if (moving.pixelColor(x, 5).alpha() < moving.pixelColor(dimmest, 5).alpha()) {
            dimmest = x;
        }
    }
    EXPECT_NEAR(dimmest, 130, 1);
}

TEST_F(LayerRenderingTest, MaskedTextShowsOnlyThroughTheMask) {
    // Each call builds a fresh tree, so the plain and masked labels share no layers. The Still
    // lasts for the whole body, including the setup of the mask.
    const auto label = [&](bool masked) {
        auto root = std::make_shared<Layer>();
        auto text = std::make_shared<kit::TextLayer>();
        Still still;
        root->setFrame(QRectF(0, 0, 240, 40));
        root->setBackgroundColor(white);
        text->setFrame(QRectF(10, 5, 220, 30));
        text->setString("Installing Tavo");
        text->setFont(QFont("DejaVu Sans"));
        text->setFontSize(22);
        text->setForegroundColor(QColor(0, 0, 0));
        root->addSublayer(text);
        if (masked) {
            // Opaque over the left half, a tenth over the right half: the
            // text shows fully on the left and faintly on the right.
            auto mask = std::make_shared<kit::GradientLayer>();
            mask->setFrame(QRectF(0, 0, 220, 30));
            mask->setColors(
                {QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0, 26), QColor(0, 0, 0, 26)});
            // The repeated location 0.5 makes a hard step halfway across the text layer: at x =
            // 110 inside it, which is x = 120 in the root. Alpha 26 is about a tenth of 255.
            mask->setLocations({0.0, 0.5, 0.5, 1.0});
            mask->setStartPoint({0, 0.5});
            mask->setEndPoint({1, 0.5});
            text->setMask(mask);
        }
        return root;
    };
    const QImage plain = render(*label(false), QSizeF(240, 40));
    const QImage masked = render(*label(true), QSizeF(240, 40));
    keep(plain, "text_plain");
    keep(masked, "text_masked");

    // Ink of the plain text on each side of the mask's edge (x = 120).
    int leftInk = 0;
    int rightInk = 0;
    int leftDifference = 0;
    int rightFaintest = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const int ink = darkness(plain.pixelColor(x, y));
            const int maskedInk = darkness(masked.pixelColor(x, y));
            // Device pixels at ratio 2. Columns below 236 are points before 118 and columns above
            // 244 are points after 122. The four points around the mask's edge at 120 are left
            // out, where antialiasing blends the two sides.
            if (x < 2 * 118) {
                leftInk += ink;
                leftDifference += std::abs(ink - maskedInk);
            } else if (x > 2 * 122) {
                rightInk += ink;
                rightFaintest = std::max(rightFaintest, maskedInk);
                // Text drawn over white through a mask of about a tenth should carry about a tenth
                // of the plain text's ink at each pixel.
                EXPECT_NEAR(maskedInk, ink * 0.1, 8) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(leftInk, 50'000) << "there is text on the left";
    EXPECT_GT(rightInk, 50'000) << "there is text on the right";
    EXPECT_LT(leftDifference, leftInk / 100) << "the opaque part of the mask changes nothing";
    EXPECT_GT(rightFaintest, 40) << "the faint text is still there";
    // The point (5, 5) lies in the root's white background, outside the text layer, so only the
    // text layer's drawing may be masked.
    EXPECT_TRUE(near(at(masked, {5, 5}), white)) << "the mask cuts the text layer only";
}

TEST_F(LayerRenderingTest, OpacityAppliesToALayerAndItsSublayersAsOnePicture) {
    auto group = std::make_shared<Layer>();
    auto under = std::make_shared<Layer>();
    auto over = std::make_shared<Layer>();
    {
        Still still;
        group->setFrame(QRectF(0, 0, 60, 20));
        group->setOpacity(0.5);
        under->setFrame(QRectF(0, 0, 40, 20));
        under->setBackgroundColor(QColor(255, 0, 0));
        over->setFrame(QRectF(20, 0, 40, 20));
        over->setBackgroundColor(QColor(0, 0, 255));
        group->addSublayer(under);
        group->addSublayer(over);
    }
    // Over white, the group at half opacity should give white halfway to each colour. Fading each
    // sublayer on its own would instead put half blue over half red where they overlap, giving
    // about (128, 64, 192) rather than (128, 128, 255).
    const QImage image = render(*group, QSizeF(60, 20), 1.0, white);
    keep(image, "opacity_group");
    // Where the two overlap only the upper one shows, at half strength.
    EXPECT_TRUE(near(at(image, {30, 10}), QColor(128, 128, 255)));
    EXPECT_TRUE(near(at(image, {10, 10}), QColor(255, 128, 128)));
    EXPECT_TRUE(near(at(image, {50, 10}), QColor(128, 128, 255)));
}

TEST_F(LayerRenderingTest, MaskingToRoundedBoundsClipsSublayersSmoothly) {
    auto clip = std::make_shared<Layer>();
    auto inside = std::make_shared<Layer>();
    {
        Still still;
        clip->setFrame(QRectF(10, 10, 80, 40));
        // A radius of 20 is half the height of 40, so both ends of the clip are semicircles. The
        // top-left arc is centred at (30, 30).
        clip->setCornerRadius(20);
        clip->setMasksToBounds(true);
        // Reaches far past the clip on every side, so whatever stays visible is set by the clip
        // alone.
        inside->setFrame(QRectF(-20, -20, 200, 200));
        inside->setBackgroundColor(red);
        clip->addSublayer(inside);
    }
    auto root = std::make_shared<Layer>();
    {
        Still still;
        root->setFrame(QRectF(0, 0, 100, 60));
        root->addSublayer(clip);
    }
    const QImage image = render(*root, QSizeF(100, 60), 2.0, white);
    keep(image, "rounded_clip");
    EXPECT_TRUE(near(at(image, {50, 30}), red));
    EXPECT_TRUE(near(at(image, {5, 30}), white)) << "outside the bounds";
    // (12, 12) lies about 25.5 points from the arc's centre (30, 30), beyond the radius of 20.
    // (30, 11) lies 19 points from it, inside.
    EXPECT_TRUE(near(at(image, {12, 12}), white)) << "in the rounded-off corner";
    EXPECT_TRUE(near(at(image, {30, 11}), red)) << "along the straight edge";
    // Antialiased: some pixel on the arc is part red.
    bool blended = false;
    // With u = step × 0.0125, x runs from 10 to 19.75 and y = 30 − 20√(1 − (1 − u)²). This places
    // each sample exactly on the arc, where a pixel straddles the edge. Green between 40 and 215
    // means part red (0) and part white (255).
    for (int step = 0; step < 40; ++step) {
        const QColor color =
            at(image, {10 + step * 0.25, 30 - 20 * std::sqrt(1 - std::pow(1 - step * 0.0125, 2))});
        blended = blended || (color.green() > 40 && color.green() < 215);
    }
    EXPECT_TRUE(blended);
}

TEST_F(LayerRenderingTest, AShadowPathRingCastsAnInnerShadow) {
    // A ring just outside the bounds casts its shadow inwards; masking to the
    // bounds keeps only the part inside, along the edges.
    auto inner = std::make_shared<Layer>();
    {
        Still still;
        inner->setFrame(QRectF(20, 20, 120, 60));
        inner->setMasksToBounds(true);
        inner->setCornerRadius(8);
        inner->setShadowOpacity(1.0);
        inner->setShadowRadius(8);
        inner->setShadowOffset(QSizeF(0, 0));
        // This outline runs the opposite way round from addRect. With the larger rectangle added
        // below, the inner area is a hole under either fill rule, which leaves a band 4 points
        // wide just outside the bounds.
        QPainterPath ring;
        ring.moveTo(0, 0);
        ring.lineTo(0, 60);
        ring.lineTo(120, 60);
        ring.lineTo(120, 0);
        ring.closeSubpath();
        ring.addRect(QRectF(0, 0, 120, 60).adjusted(-4, -4, 4, 4));
        inner->setShadowPath(ring);
    }
    auto root = std::make_shared<Layer>();
    {
        Still still;
        root->setFrame(QRectF(0, 0, 160, 100));
        root->addSublayer(inner);
    }
    // The shadow is blurred by 8 with no offset, so it spreads from the band in both directions.
    // Masking to the bounds keeps only the part that falls inward from the edges.
    const QImage image = render(*root, QSizeF(160, 100), 2.0, white);
    keep(image, "inner_shadow");
    EXPECT_TRUE(near(at(image, {80, 50}), white)) << "the middle is untouched";
    EXPECT_TRUE(near(at(image, {10, 50}), white)) << "nothing outside the bounds";
    EXPECT_TRUE(near(at(image, {80, 10}), white)) << "nothing outside the bounds";
    // One point and six points inside the top edge at 20. The shadow should be darkest by the edge
    // and fade inward.
    const int edge = darkness(at(image, {80, 21}));
    const int further = darkness(at(image, {80, 26}));
    EXPECT_GT(edge, 100);
    EXPECT_GT(edge, further);
    EXPECT_GT(further, 0);
    // At ratio 2 these read pixels centred at 21.25 and 138.75, each 1.25 points inside the left
    // edge at 20 and the right edge at 140.
    EXPECT_NEAR(darkness(at(image, {21, 50})), darkness(at(image, {138.5, 50})), 6)
        << "pixels as far from either edge";
}

TEST_F(LayerRenderingTest, TransformsScaleAboutTheAnchorPoint) {
    auto root = std::make_shared<Layer>();
    auto box = std::make_shared<Layer>();
    {
        Still still;
        root->setFrame(QRectF(0, 0, 100, 100));
        box->setFrame(QRectF(20, 20, 60, 60));
        box->setBackgroundColor(red);
        // The test expects scaling about the frame's centre (50, 50) by default. The 60-point box
        // then shrinks to 30 points, spanning 35 to 65, which is what the probes below check.
        box->setTransform(kit::LayerTransform::scale(0.5));
        root->addSublayer(box);
    }
    const QImage centred = render(*root, QSizeF(100, 100), 1.0, white);
    keep(centred, "scaled_about_centre");
    EXPECT_TRUE(near(at(centred, {50, 50}), red));
    EXPECT_TRUE(near(at(centred, {35.5, 35.5}), red));
    EXPECT_TRUE(near(at(centred, {34.5, 50}), white));
    EXPECT_TRUE(near(at(centred, {65.5, 50}), white));
    EXPECT_TRUE(near(at(centred, {25, 25}), white));

    {
        Still still;
        // With the anchor at the top-left, the position (20, 20) is expected to keep the box's
        // corner where it was. Scaling then shrinks the box toward that corner, to 20 through 50.
        box->setAnchorPoint({0, 0});
        box->setPosition({20, 20});
    }
    const QImage cornered = render(*root, QSizeF(100, 100), 1.0, white);
    EXPECT_TRUE(near(at(cornered, {20.5, 20.5}), red));
    EXPECT_TRUE(near(at(cornered, {49.5, 49.5}), red));
    EXPECT_TRUE(near(at(cornered, {50.5, 50.5}), white));
}

TEST_F(LayerRenderingTest, ShapesImagesAndHiddenLayers) {
    auto root = std::make_shared<Layer>();
    auto shape = std::make_shared<kit::ShapeLayer>();
    auto picture = std::make_shared<Layer>();
    auto hidden = std::make_shared<Layer>();
    QImage checker(2, 1, QImage::Format_ARGB32);
    checker.setPixelColor(0, 0, QColor(0, 0, 255));
    checker.setPixelColor(1, 0, QColor(0, 160, 0));
    {
        Still still;
        root->setFrame(QRectF(0, 0, 100, 40));
        QPainterPath frame;
        frame.addRect(0, 0, 40, 40);
        // The inner square, from 10 to 30, lies inside the outer one. Under the even-odd rule it
        // is covered twice, so it is left unfilled.
        frame.addRect(10, 10, 20, 20);
        shape->setFrame(QRectF(0, 0, 40, 40));
        shape->setPath(frame);
        shape->setFillColor(red);
        shape->setFillRule(kit::FillRule::EvenOdd);
        // Stretched over the bounds, each image pixel covers 20 points.
        picture->setFrame(QRectF(50, 0, 40, 40));
        // The image's two pixels stretch to the 40-point frame at 50 to 90: blue from 50 to 70,
        // green from 70 to 90.
        picture->setContents(checker);
        hidden->setFrame(QRectF(0, 0, 100, 40));
        hidden->setBackgroundColor(QColor(0, 0, 0));
        // Covers the whole root in black, so any probe would read black if hidden layers were
        // drawn.
        hidden->setHidden(true);
        root->addSublayer(shape);
        root->addSublayer(picture);
        root->addSublayer(hidden);
    }
    const QImage image = render(*root, QSizeF(100, 40), 1.0, white);
    keep(image, "shape_image_hidden");
    EXPECT_TRUE(near(at(image, {5, 20}), red));
    EXPECT_TRUE(near(at(image, {20, 20}), white)) << "the even-odd rule leaves a hole";
    EXPECT_TRUE(near(at(image, {55, 20}), QColor(0, 0, 255)));
    EXPECT_TRUE(near(at(image, {85, 20}), QColor(0, 160, 0)));
    EXPECT_TRUE(near(at(image, {95, 20}), white));
}

TEST_F(LayerRenderingTest, ATextLayerOfItsPreferredSizeShowsAllItsText) {
    // The button sizes its title layer this way; a size measured differently
    // from how the text is drawn would cut the title off.
    for (const double size : {11.5, 14.0, 26.0}) {
        // Called with nothing, the lambda gives the text a roomy 290 by 50 frame and checks that
        // the preferred size is plausible for "Get Started" at this font size. Called with a size,
        // it uses that size as the frame.
        const auto drawn = [&](std::optional<QSizeF> fitted) {
            auto root = std::make_shared<Layer>();
            auto text = std::make_shared<kit::TextLayer>();
            Still still;
            root->setFrame(QRectF(0, 0, 300, 60));
            text->setString("Get Started");
            text->setFont(QFont("DejaVu Sans"));
            text->setFontSize(size);
            text->setFrame(QRectF(QPointF(4, 4), fitted.value_or(QSizeF(290, 50))));
            if (!fitted) {
                EXPECT_GT(text->preferredSize().width(), size * 4);
                EXPECT_LT(text->preferredSize().width(), size * 8);
                EXPECT_NEAR(text->preferredSize().height(), size * 1.2, size * 0.3);
            }
            root->addSublayer(text);
            return std::pair(root, text->preferredSize());
        };
        const auto [roomy, preferred] = drawn(std::nullopt);
        const auto [fitted, unused] = drawn(preferred);
        const QImage free = render(*roomy, QSizeF(300, 60), 2.0, white);
        const QImage tight = render(*fitted, QSizeF(300, 60), 2.0, white);
        // The file name carries the size in tenths, so 11.5 becomes text_fitted_115.
        keep(tight, "text_fitted_" + std::to_string(static_cast<int>(size * 10)));
        // An exact image comparison: if the fitted frame clipped even one pixel of any glyph, the
        // two pictures would differ.
        EXPECT_EQ(free, tight) << size;
    }
}
