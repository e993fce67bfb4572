#pragma once

#include <QRectF>

namespace kit {

class View;

// Sets a view's alpha or frame so that the change animates, with the duration
// and pace of the animation group (or transaction) in force, even where a
// plain change would be immediate. Made by View::animator().
class ViewAnimator {
public:
    explicit ViewAnimator(View& view) : view_(view) {}

    void setAlphaValue(double alpha);
    void setFrame(const QRectF& frame);

private:
    View& view_;
};

} // namespace kit
