/*
 * Fades a kit::View's alpha in or out through its animator, inside a kit::AnimationGroup run with
 * the given duration and an ease-in-ease-out timing. Each function first checks whether the view
 * is hidden: a view already in the target state just gets the final alpha, and its completion runs
 * at once. A fade-out hides the view when the animation ends, but only if it is still alive and
 * its alpha is still 0.
 */
#include "components/Fade.h"

#include "kit/ui/AnimationGroup.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewAnimator.h"

#include <QPointer>

namespace components {

namespace {

kit::AnimationGroup::Settings fading(double duration) {
    return {.duration = duration,
            .timing = kit::TimingFunction::easeInEaseOut(),
            .allowsImplicitAnimation = false};
}

} // namespace

void Fade::fadeIn(kit::View& view, double duration, std::function<void()> completion) {
    if (!view.isHidden()) {
        view.setAlphaValue(1.0);
        if (completion) {
            completion();
        }
        return;
    }
    // Alpha goes to 0 before show(), so the view's first frame is transparent.
    view.setAlphaValue(0.0);
    view.show();
    kit::AnimationGroup::run(
        fading(duration), [&] { view.animator().setAlphaValue(1.0); }, std::move(completion));
}

void Fade::fadeOut(kit::View& view, double duration, std::function<void()> completion) {
    if (view.isHidden()) {
        view.setAlphaValue(0.0);
        if (completion) {
            completion();
        }
        return;
    }
    // The completion may run after the view is deleted; the QPointer then turns null and hide() is
    // skipped.
    QPointer<kit::View> faded(&view);
    kit::AnimationGroup::run(
        fading(duration), [&] { view.animator().setAlphaValue(0.0); },
        [faded, completion = std::move(completion)] {
            // A fade-in that came meanwhile keeps the view shown.
            if (faded && faded->alphaValue() == 0.0) {
                faded->hide();
            }
            if (completion) {
                completion();
            }
        });
}

} // namespace components
