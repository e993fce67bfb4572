#include "kit/ui/TimingFunction.h"

#include <gtest/gtest.h>

using kit::TimingFunction;

namespace {

// A point of the cubic Bézier through (0, 0), the control points and (1, 1),
// in Bernstein form, independent of the solver's polynomial form.
struct CurvePoint {
    double x, y;
};

CurvePoint pointAt(const TimingFunction& curve, double t) {
    const double u = 1.0 - t;
    const double b1 = 3.0 * u * u * t;
    const double b2 = 3.0 * u * t * t;
    const double b3 = t * t * t;
    return {b1 * curve.x1() + b2 * curve.x2() + b3, b1 * curve.y1() + b2 * curve.y2() + b3};
}

struct CurveCase {
    const char* name;
    TimingFunction curve;
    // How close y must come. Where x hardly moves with t, doubles cannot
    // place t any closer than the cube root of their precision.
    double tolerance = 1e-9;
};

const CurveCase curves[] = {
    {"default", TimingFunction::defaultCurve()},
    {"ease in ease out", TimingFunction::easeInEaseOut()},
    {"ease in", TimingFunction::easeIn()},
    // Flat in x at the start: Newton's method has no slope to follow there.
    {"ease out", TimingFunction::easeOut()},
    // Flat in x half way, where the curve has an inflection.
    {"stalling", TimingFunction(1.0, 0.0, 0.0, 1.0), 1e-6},
    {"overshooting", TimingFunction(0.3, -0.4, 0.7, 1.4)},
};

} // namespace

TEST(TimingFunction, FollowsItsCurveAtEveryPoint) {
    for (const auto& [name, curve, tolerance] : curves) {
        for (int step = 0; step <= 1000; ++step) {
            const CurvePoint point = pointAt(curve, step / 1000.0);
            EXPECT_NEAR(curve.valueAt(point.x), point.y, tolerance) << name << " at t " << step;
        }
    }
}

TEST(TimingFunction, NamedCurvesHaveTheirShapes) {
    const auto linear = TimingFunction::linear();
    for (const double x : {0.0, 0.1, 0.37, 0.5, 0.999, 1.0}) {
        EXPECT_DOUBLE_EQ(linear.valueAt(x), x);
    }
    // Symmetric about the middle.
    const auto easeInOut = TimingFunction::easeInEaseOut();
    EXPECT_NEAR(easeInOut.valueAt(0.5), 0.5, 1e-12);
    for (const double x : {0.1, 0.2, 0.3, 0.45}) {
        EXPECT_NEAR(easeInOut.valueAt(x) + easeInOut.valueAt(1.0 - x), 1.0, 1e-9) << x;
        EXPECT_LT(easeInOut.valueAt(x), x) << "slow start at " << x;
    }
    // The default curve hesitates for a moment, then runs ahead of the clock.
    const auto standard = TimingFunction::defaultCurve();
    EXPECT_LT(standard.valueAt(0.05), 0.05);
    for (const double x : {0.2, 0.25, 0.5, 0.75, 0.95}) {
        EXPECT_GT(standard.valueAt(x), x) << x;
    }
}

TEST(TimingFunction, EndsAreFixedAndTimeOutsideIsClamped) {
    for (const auto& [name, curve, tolerance] : curves) {
        EXPECT_EQ(curve.valueAt(0.0), 0.0) << name;
        EXPECT_EQ(curve.valueAt(1.0), 1.0) << name;
        EXPECT_EQ(curve.valueAt(-3.0), 0.0) << name;
        EXPECT_EQ(curve.valueAt(7.0), 1.0) << name;
    }
}

TEST(TimingFunction, ControlPointsOutsideTheTimeRangeAreClamped) {
    // An x beyond [0, 1] would let time run backwards along the curve.
    const TimingFunction curve(-0.5, 0.2, 1.5, 0.8);
    EXPECT_EQ(curve.x1(), 0.0);
    EXPECT_EQ(curve.x2(), 1.0);
    double previous = 0.0;
    for (int step = 1; step <= 100; ++step) {
        const double value = curve.valueAt(step / 100.0);
        EXPECT_GE(value, previous) << step;
        previous = value;
    }
}
