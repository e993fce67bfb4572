#pragma once

namespace kit {

// The pace of an animation: a cubic Bézier from (0, 0) to (1, 1) whose two
// inner control points shape it. It maps the fraction of time gone (x) to
// the fraction of the change shown (y).
class TimingFunction {
public:
    // The x of both control points is kept within [0, 1] so that the curve is
    // a function of time; y may leave [0, 1] for an overshoot.
    TimingFunction(double x1, double y1, double x2, double y2);

    // Constant speed: (0, 0, 1, 1).
    static TimingFunction linear();
    // Starts briskly and settles gently: (0.25, 0.1, 0.25, 1).
    static TimingFunction defaultCurve();
    // Slow at both ends: (0.42, 0, 0.58, 1).
    static TimingFunction easeInEaseOut();
    static TimingFunction easeIn();
    static TimingFunction easeOut();

    // y for x; x is clamped to [0, 1].
    double valueAt(double x) const;

    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }

    friend bool operator==(const TimingFunction&, const TimingFunction&) = default;

private:
    double curveX(double t) const;
    double curveY(double t) const;
    double slopeX(double t) const;
    double parameterFor(double x) const;

    double x1_, y1_, x2_, y2_;
};

} // namespace kit
