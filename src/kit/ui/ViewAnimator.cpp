/*
 * Each setter raises the view's animatorDepth_ around the plain View setter, so the view animates
 * that change.
 */
#include "kit/ui/ViewAnimator.h"

#include "kit/ui/View.h"

namespace kit {

void ViewAnimator::setAlphaValue(double alpha) {
    ++view_.animatorDepth_;
    view_.setAlphaValue(alpha);
    --view_.animatorDepth_;
}

void ViewAnimator::setFrame(const QRectF& frame) {
    ++view_.animatorDepth_;
    view_.setFrame(frame);
    --view_.animatorDepth_;
}

} // namespace kit
