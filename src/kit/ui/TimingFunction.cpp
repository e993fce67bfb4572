#include "kit/ui/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Coefficients of the polynomial form a t³ + b t² + c t of one coordinate of a
// Bézier from 0 through p1 and p2 to 1.
struct Polynomial {
    double a, b, c;

    explicit Polynomial(double p1, double p2)
        : a(1.0 + 3.0 * p1 - 3.0 * p2), b(3.0 * p2 - 6.0 * p1), c(3.0 * p1) {}
    double at(double t) const { return ((a * t + b) * t + c) * t; }
    double slopeAt(double t) const { return (3.0 * a * t + 2.0 * b) * t + c; }
};

constexpr double precision = 1e-12;

} // namespace

TimingFunction::TimingFunction(double x1, double y1, double x2, double y2)
    : x1_(std::clamp(x1, 0.0, 1.0)), y1_(y1), x2_(std::clamp(x2, 0.0, 1.0)), y2_(y2) {}

TimingFunction TimingFunction::linear() {
    return {0.0, 0.0, 1.0, 1.0};
}
TimingFunction TimingFunction::defaultCurve() {
    return {0.25, 0.1, 0.25, 1.0};
}
TimingFunction TimingFunction::easeInEaseOut() {
    return {0.42, 0.0, 0.58, 1.0};
}
TimingFunction TimingFunction::easeIn() {
    return {0.42, 0.0, 1.0, 1.0};
}
TimingFunction TimingFunction::easeOut() {
    return {0.0, 0.0, 0.58, 1.0};
}

double TimingFunction::curveX(double t) const {
    return Polynomial(x1_, x2_).at(t);
}
double TimingFunction::curveY(double t) const {
    return Polynomial(y1_, y2_).at(t);
}
double TimingFunction::slopeX(double t) const {
    return Polynomial(x1_, x2_).slopeAt(t);
}

// The curve's parameter t where its x is the given one. x(t) rises monotonically
// from 0 to 1 because both inner x lie in [0, 1], so there is exactly one. Newton's
// method gets there in a few steps almost everywhere; where the slope vanishes (an
// x1 of 0 at the start) bisection takes over, which always converges.
double TimingFunction::parameterFor(double x) const {
    double t = x;
    for (int step = 0; step < 8; ++step) {
        const double error = curveX(t) - x;
        if (std::abs(error) < precision) {
            return t;
        }
        const double slope = slopeX(t);
        if (std::abs(slope) < 1e-7) {
            break;
        }
        t -= error / slope;
        if (t < 0.0 || t > 1.0) {
            break;
        }
    }
    double low = 0.0;
    double high = 1.0;
    t = x;
    for (int step = 0; step < 100 && high - low > precision; ++step) {
        const double value = curveX(t);
        if (std::abs(value - x) < precision) {
            return t;
        }
        (value < x ? low : high) = t;
        t = (low + high) / 2.0;
    }
    return t;
}

double TimingFunction::valueAt(double x) const {
    if (!(x > 0.0)) {
        return 0.0;
    }
    if (x >= 1.0) {
        return 1.0;
    }
    if (x1_ == y1_ && x2_ == y2_) {
        return x; // a straight line: no need to solve
    }
    return curveY(parameterFor(x));
}

} // namespace kit
