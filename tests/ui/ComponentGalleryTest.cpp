/*
 * Builds each of the installer's button styles in four states, progress bars at several fills, a
 * shimmering label part way through its sweep and buttons with images, then samples pixels from
 * each grab. The fixture places one component 10 points inside a host widget filled with the
 * backdrop colour. show() sizes the host and waits until it is exposed. picture() grabs once,
 * moves the manual clock on by 1.0, ticks both the test's own display link and the shared one,
 * then grabs again and saves the PNG. Expected colours come from the styles() table, and over()
 * works out what a translucent colour looks like over the backdrop.
 */
#include "components/Button.h"
#include "components/ButtonStyles.h"
#include "components/ProgressBar.h"
#include "components/ShimmeringLabel.h"
#include "kit/ui/DisplayLink.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/TextLayer.h"
#include "support/Palette.h"

#include <QDir>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

// Every component in every state, painted by the real widgets on Qt's
// offscreen platform and kept as pictures in gallery/ of the build folder,
// with the colours the installer's look fixes checked pixel by pixel.

using components::Button;
using components::ProgressBar;
using components::ShimmeringLabel;
using State = Button::State;

namespace {

// Starting time of the fixture's manual clock, in the same units that advance() and
// setAnimationDuration() take.
constexpr double start = 1000.0;

// Divides each 0–255 palette channel by 255 to build the colour, so alpha can be a fraction; for
// example, a red of 255 becomes 1.0.
QColor rgb(const support::Rgb& color, double alpha = 1.0) {
    return QColor::fromRgbF(color.red / 255.0, color.green / 255.0, color.blue / 255.0, alpha);
}

// Host window colour, the colour every over() blend mixes into, and the colour expected anywhere
// outside a component.
const QColor backdrop = rgb(support::themeGray247);
const QColor hoverViolet(86, 83, 239);
// Violet at a quarter alpha; the disabled rows pass it through over() to get the opaque colour it
// shows on screen.
const QColor disabledViolet = QColor::fromRgbF(121 / 255.0, 126 / 255.0, 254 / 255.0, 0.25);

// What a colour looks like over the backdrop, in a view of the given alpha.
QColor over(QColor color, double viewAlpha = 1.0) {
    // The colour's own alpha and the view's alpha multiply together. For example, opaque alert at
    // view alpha 0.4 gives a = 0.4, so each channel is 0.4 × colour + 0.6 × backdrop.
    const double a = color.alphaF() * viewAlpha;
    const auto mix = [&](double top, double bottom) {
        return top * a + bottom * (1.0 - a);
    };
    // The result is opaque, which matches an on-screen pixel grabbed over the backdrop.
    return QColor::fromRgbF(mix(color.redF(), backdrop.redF()),
                            mix(color.greenF(), backdrop.greenF()),
                            mix(color.blueF(), backdrop.blueF()));
}

// Compares only red, green and blue and ignores alpha. It stops at the first channel that differs
// by more than the tolerance, and the failure message gives both colours for the trace.
testing::AssertionResult near(QColor actual, QColor expected, int tolerance = 3) {
    const int differences[] = {actual.red() - expected.red(), actual.green() - expected.green(),
                               actual.blue() - expected.blue()};
    for (const int difference : differences) {
        if (std::abs(difference) > tolerance) {
            return testing::AssertionFailure()
                   << "rgb(" << actual.red() << ", " << actual.green() << ", " << actual.blue()
                   << ") instead of rgb(" << expected.red() << ", " << expected.green() << ", "
                   << expected.blue() << ")";
        }
    }
    return testing::AssertionSuccess();
}

// One row of the styles table: name goes into the saved file name, and title is the button text.
struct Style {
    std::string name;
    QString title;
    // Button size in points; show() makes the host 20 points larger in each dimension.
    QSize size;
    components::ButtonStyle style;
    // The background as it must look in each state, where the look fixes it.
    std::map<State, QColor> background;
};

// The installer's own styles, each with what it must look like.
std::vector<Style> styles() {
    namespace styles = components::button_styles;
    // Used both as the primary style's normal colour and as the translucent style's hover colour.
    const QColor primary = rgb(support::themePrimary());
    // Half-transparent grey; its normal row shows it through over(), and its disabled row shows it
    // through over() at view alpha 0.4.
    const QColor translucent = QColor::fromRgbF(58 / 255.0, 58 / 255.0, 58 / 255.0, 0.5);
    // Rows written without over() are opaque colours taken as they are. Each row has all four
    // states the first test loops over, so style.background.at(state) always finds its key.
    return {
        {"install",
         QStringLiteral("Install"),
         {224, 32},
         styles::install(),
         {{State::normal, over(rgb(support::themeAccent()))},
          {State::hover, over(hoverViolet)},
          {State::pressed, over(hoverViolet)},
          {State::disabled, over(disabledViolet)}}},
        {"plain",
         QStringLiteral("Log"),
         {250, 32},
         styles::plain(),
         {{State::normal, backdrop},
          {State::hover, QColor(232, 232, 232)},
          {State::pressed, Qt::white},
          {State::disabled, backdrop}}},
        {"primary",
         QStringLiteral("Retry"),
         {250, 32},
         styles::primary(),
         {{State::normal, over(primary)},
          {State::hover, over(hoverViolet)},
          {State::pressed, over(hoverViolet)},
          {State::disabled, over(disabledViolet)}}},
        {"bordered",
         QStringLiteral("Log"),
         {250, 32},
         styles::bordered(),
         {{State::normal, backdrop},
          {State::hover, backdrop},
          {State::pressed, backdrop},
          {State::disabled, backdrop}}},
        {"standard",
         QStringLiteral("Exit"),
         {250, 32},
         styles::standard(),
         {{State::normal, Qt::white},
          {State::hover, rgb(support::themeGray240)},
          {State::pressed, rgb(support::themeGray240)},
          {State::disabled, Qt::white}}},
        {"alert",
         QStringLiteral("Delete"),
         {250, 32},
         styles::alert(),
         {{State::normal, rgb(support::themeAlert)},
          {State::hover, rgb(support::themeAlert)},
          {State::pressed, rgb(support::themeAlert)},
          {State::disabled, over(rgb(support::themeAlert), 0.4)}}},
        {"translucent",
         QStringLiteral("Share"),
         {250, 32},
         styles::translucent(),
         {{State::normal, over(translucent)},
          {State::hover, over(primary)},
          {State::pressed, QColor(137, 124, 166)},
          {State::disabled, over(translucent, 0.4)}}},
    };
}

// Names the saved files and the scoped traces. Disabled breaks out of the switch to the final
// return, so every path returns a name.
const char* stateName(State state) {
    switch (state) {
    case State::normal:
        return "normal";
    case State::hover:
        return "hover";
    case State::selected:
        return "selected";
    case State::pressed:
        return "pressed";
    case State::disabled:
        break;
    }
    return "disabled";
}

// A frame of the backdrop colour with the component 10 points in.
class ComponentGalleryTest : public testing::Test {
protected:
    // Filling the host's window colour makes the 10-point margin read as the backdrop. mkpath also
    // succeeds when the gallery folder already exists.
    ComponentGalleryTest() {
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, backdrop);
        host.setPalette(palette);
        QDir().mkpath(TAVO_GALLERY_DIR);
    }

    // The extra 20 × 20 gives a 10-point margin on every side, which is the offset at() adds back.
    // An ASSERT in this helper returns only from show(), not from the calling test.
    void show(QWidget& component, QSize size) {
        host.resize(size + QSize(20, 20));
        component.setGeometry(QRect(QPoint(10, 10), size));
        component.show();
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Paints, lets everything that moves arrive, and paints again.
    QImage picture(const std::string& name) {
        (void)host.grab();
        // The first grab above paints the component at the starting time. Advancing the clock and
        // ticking the link the components were given, as well as the shared link, happens before
        // the final grab.
        clock.advance(1.0);
        link.tick();
        kit::DisplayLink::shared().tick();
        const QImage image = host.grab().toImage();
        // Writes name.png into the gallery folder; the saved image is the same one the caller
        // samples.
        image.save(QString(TAVO_GALLERY_DIR "/%1.png").arg(QString::fromStdString(name)));
        return image;
    }

    // A pixel by its position in points from the component's top left.
    static QColor at(const QImage& image, QPointF point) {
        // Points become pixels through the image's device pixel ratio after adding the 10-point
        // margin. At ratio 2, point (40, 16) becomes pixel (100, 52); fractions are truncated.
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(static_cast<int>((point.x() + 10) * ratio),
                                static_cast<int>((point.y() + 10) * ratio));
    }

    // Members are destroyed in reverse order: host goes first, taking any still-parented
    // components with it, before link and clock.
    kit::ManualAnimationClock clock{start};
    kit::DisplayLink link;
    QWidget host;
};

} // namespace

// Sets each state directly: hover by sending an enter event, pressed by a mouse press at (5, 5),
// and disabled with setEnabled(false). Normal needs no event.
TEST_F(ComponentGalleryTest, ButtonStylesInEveryState) {
    for (const Style& style : styles()) {
        for (const State state : {State::normal, State::hover, State::pressed, State::disabled}) {
            const std::string name = "button-" + style.name + "-" + stateName(state);
            SCOPED_TRACE(name);
            // A fresh button for every pair, deleted at the end of the iteration, so the host
            // holds only one component at a time.
            auto* button = new Button(style.title, &host, &link);
            style.style.applyTo(*button);
            show(*button, style.size);
            switch (state) {
            case State::hover: {
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
                QApplication::sendEvent(button, &enter);
                break;
            }
            case State::pressed:
                QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
                break;
            case State::disabled:
                button->setEnabled(false);
                break;
            default:
                break;
            }
            // Confirms the event actually produced the state before any pixel is judged; otherwise
            // the test stops here.
            ASSERT_EQ(button->currentState(), state);
            const QImage image = picture(name);
            // Left of the title, away from the edges and the inner shadow.
            EXPECT_TRUE(near(at(image, QPointF(40, 16)), style.background.at(state)));
            // Point (-5, 16) lies in the host's margin, 5 points left of the button.
            EXPECT_TRUE(near(at(image, QPointF(-5, 16)), backdrop)) << "nothing outside";
            delete button;
        }
    }
}

// Counts pixels with lightness above 240 over the whole button. Hovering must raise that count
// because the larger title covers more pixels.
TEST_F(ComponentGalleryTest, TitleOfTheInstallButtonIsWhiteAndGrowsUnderThePointer) {
    // front() is the install row, so its title, size and style are used.
    const Style install = styles().front();
    auto* button = new Button(install.title, &host, &link);
    install.style.applyTo(*button);
    show(*button, install.size);
    const auto whitest = [&](const QImage& image) {
        int count = 0;
        // 224 × 32 is the install row's size, so the scan covers exactly the button.
        for (int x = 0; x < 224; ++x) {
            for (int y = 0; y < 32; ++y) {
                count += at(image, QPointF(x, y)).lightness() > 240 ? 1 : 0;
            }
        }
        return count;
    };
    const int normal = whitest(picture("button-install-title-normal"));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    const int hover = whitest(picture("button-install-title-hover"));
    EXPECT_GT(normal, 50) << "a white title";
    EXPECT_GT(hover, normal) << "scaled to 102 %";
}

TEST_F(ComponentGalleryTest, ProgressBarAtNothingHalfAndFull) {
    // Expected gradient ends for the fill; the samples below check them with a tolerance of 4.
    const QColor cyan(43, 179, 255);
    const QColor violet(121, 126, 254);
    struct Case {
        double progress;
        // Points along the middle line and the colour each must show.
        std::vector<std::pair<double, QColor>> samples;
    };
    // The fill is 236 wide when full: the first colour over its first fifth,
    // then a blend into the second at its right end.
    const Case cases[] = {
        {0, {{10, Qt::white}, {120, Qt::white}, {230, Qt::white}}},
        {50, {{10, cyan}, {20, cyan}, {125, Qt::white}, {230, Qt::white}}},
        {100, {{10, cyan}, {40, cyan}, {120, QColor(72, 159, 255)}, {236, violet}}},
    };
    // Each case uses a new 240 × 16 bar with a corner radius of 8, a gradient and a maximum of
    // 100. Samples run along the middle line y = 8, and (120, 1) must stay the white track at
    // every fill.
    for (const Case& c : cases) {
        // The progress is truncated to an integer for the file name, so 50 gives progressbar-50.
        const std::string name = "progressbar-" + std::to_string(static_cast<int>(c.progress));
        SCOPED_TRACE(name);
        auto* bar = new ProgressBar(&host, &link);
        bar->setCornerRadius(8);
        bar->setGradient(true);
        show(*bar, QSize(240, 16));
        bar->setMaxValue(100);
        bar->setProgress(c.progress);
        const QImage image = picture(name);
        for (const auto& [x, color] : c.samples) {
            EXPECT_TRUE(near(at(image, QPointF(x, 8)), color, 4)) << "at x = " << x;
        }
        EXPECT_TRUE(near(at(image, QPointF(120, 1)), Qt::white)) << "the track's edge";
        delete bar;
    }
}

// For each fill, the test finds the fill's right edge, checks that the fill shows at its middle,
// then checks its corners or, for a very narrow fill, its rounded left end.
TEST_F(ComponentGalleryTest, TheProgressFillIsRoundAtEveryWidthAndTheTrackHasAnEdge) {
    // The fill of the 240 × 16 bar is 236 × 12 when full, with corners of 6;
    // at 1 % it is narrower than its corners.
    for (const double progress : {1.0, 6.0, 50.0, 100.0}) {
        const std::string name =
            "progressbar-corners-" + std::to_string(static_cast<int>(progress));
        SCOPED_TRACE(name);
        auto* bar = new ProgressBar(&host, &link);
        bar->setCornerRadius(8);
        bar->setGradient(true);
        show(*bar, QSize(240, 16));
        bar->setMaxValue(100);
        bar->setProgress(progress);
        const QImage image = picture(name);
        // The fill starts at x = 2 and spans up to 236 points. At 50 this gives 120 with a middle
        // of 61; at 1 it gives 4.36.
        const double right = 2 + 236 * progress / 100;
        const double middle = (2 + right) / 2;
        const QColor fill = at(image, QPointF(middle, 8));
        EXPECT_FALSE(near(fill, Qt::white, 40)) << "the fill shows";
        // Only 1 % takes this branch: its width is 2.36, below the 12 the corner diameter needs.
        // At 6 % the width is 14.16, so the corner checks run.
        if (right - 2 < 12) {
            // Point (2, 2) lies outside a round end, so it must be much less saturated than the
            // fill's middle.
            EXPECT_LT(at(image, QPointF(2, 2)).hsvSaturation(), fill.hsvSaturation() / 2)
                << "a narrow fill is round too";
            // Deleted before continue so the next iteration's bar is the only child.
            delete bar;
            continue;
        }
        // Samples just inside the fill's bounding box, where a square fill would be coloured but a
        // rounded one is not.
        for (const QPointF corner : {QPointF(2.2, 2.2), QPointF(2.2, 13.6),
                                     QPointF(right - 0.4, 2.2), QPointF(right - 0.4, 13.6)}) {
            // White track or grey edge, never the coloured fill.
            EXPECT_LT(at(image, corner).hsvSaturation(), 40)
                << "the fill's corner " << corner.x() << "," << corner.y();
        }
        // The track's edge stands out from a light window behind it.
        const QColor edge = at(image, QPointF(120, 0));
        // The edge must be more than 15 lightness levels darker than the backdrop, both at the top
        // (120, 0) and at the left (0, 8).
        EXPECT_LT(edge.lightness(), backdrop.lightness() - 15) << "top edge";
        EXPECT_LT(at(image, QPointF(0, 8)).lightness(), backdrop.lightness() - 15) << "left edge";
        delete bar;
    }
}

TEST_F(ComponentGalleryTest, ShimmeringLabelHalfwayThroughASweep) {
    // The label is parented to the host, so the fixture's destruction cleans it up.
    auto* label = ShimmeringLabel::label(QStringLiteral("Downloading… 42%"), &host);
    QFont font = label->font();
    font.setPointSizeF(14);
    label->setFont(font);
    label->setAlignment(kit::TextAlignment::Center);
    show(*label, QSize(240, 24));
    (void)picture("shimmeringlabel-idle");

    label->setAnimationDuration(2.0);
    // A quarter of the sweep: the locations have moved on by 0.275, so the
    // band's middle is at 0.375 of the width, 90 points in.
    clock.advance(0.5);
    // Grabbed without picture(), so no further clock advance or tick changes the state after the
    // 0.5 step.
    const QImage image = host.grab().toImage();
    image.save(QString(TAVO_GALLERY_DIR "/shimmeringlabel-sweep.png"));
    // Scans in half-point steps and returns the lowest lightness found; it starts at 255, so an
    // empty range reads as white.
    const auto darkest = [&](double from, double to) {
        int dark = 255;
        for (double x = from; x < to; x += 0.5) {
            for (double y = 0; y < 24; y += 0.5) {
                dark = std::min(dark, at(image, QPointF(x, y)).lightness());
            }
        }
        return dark;
    };
    EXPECT_LT(darkest(130, 240), 80) << "text right of the band is shown fully";
    EXPECT_LT(darkest(0, 60), 80) << "text left of the band is shown fully";
    // The 6-point window around 90 must have no dark pixel, while the regions on both sides must
    // have one.
    EXPECT_GT(darkest(87, 93), 170) << "text in the band is dimmed to a tenth";
}

TEST_F(ComponentGalleryTest, ImagesShowThroughTheImageColourOrAsTheyAre) {
    // A 16 × 16 transparent image with an antialiased red circle inside (1, 1)–(15, 15). The
    // painter's scope ends before the image is used.
    QImage dot(16, 16, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    {
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(255, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(1, 1, 14, 14));
    }
    const QColor gray53 = rgb(support::themeGray53);
    // Template rendering must tint the dot with the image colour, gray 53; original rendering
    // keeps it red.
    for (const bool isTemplate : {true, false}) {
        const std::string name = isTemplate ? "button-image-template" : "button-image-original";
        SCOPED_TRACE(name);
        auto* button = new Button(QStringLiteral("Log"), &host, &link);
        components::button_styles::plain().applyTo(*button);
        button->setImagePosition(Button::ImagePosition::imageLeft);
        button->setImageRenderedAsTemplate(isTemplate);
        button->setImage(dot);
        show(*button, QSize(120, 32));
        const QImage image = picture(name);
        const QPointF centre = button->imageLayer().frame().center();
        EXPECT_TRUE(near(at(image, centre), isTemplate ? gray53 : QColor(255, 0, 0)));
        // The diagonal offset of about 11 points is beyond the circle's radius of 7, so the plain
        // style's backdrop shows there.
        EXPECT_TRUE(near(at(image, centre + QPointF(-7.8, -7.8)), backdrop)) << "a round dot";
        // The frames are floating-point rectangles, so left minus right is the exact gap between
        // the two layers.
        const double gap =
            button->titleLayer().frame().left() - button->imageLayer().frame().right();
        EXPECT_DOUBLE_EQ(gap, 4.0) << "the plain style's content spacing";
        delete button;
    }
}
