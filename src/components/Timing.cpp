/*
 * Each curve is built on first use in a function-local static, and every later call returns that
 * same object.
 */
#include "components/Timing.h"

namespace components {

const kit::TimingFunction& timingDefault() {
    static const kit::TimingFunction timing = kit::TimingFunction::defaultCurve();
    return timing;
}

const kit::TimingFunction& timingEaseInEaseOut() {
    static const kit::TimingFunction timing = kit::TimingFunction::easeInEaseOut();
    return timing;
}

} // namespace components
