/*
 * Animates one colour property of a layer from the value it currently holds to a new colour. It
 * uses an explicit animation that stays attached and holds its end value. It then writes the
 * target into the layer's model with implicit actions switched off, so the next change starts from
 * the target.
 */
#include "components/AnimateColor.h"

#include "kit/ui/BasicAnimation.h"
#include "kit/ui/Layer.h"
#include "kit/ui/Transaction.h"

#include <string>

namespace components {

bool sameColor(const QColor& a, const QColor& b) {
    return a.toRgb().rgba64() == b.toRgb().rgba64();
}

void animateColor(kit::Layer& layer, const QColor& color, std::string_view keyPath,
                  double duration) {
    const auto current = layer.value(keyPath);
    // An absent value, or a value that is not a colour (a key path naming no colour), ends here
    // without touching the layer.
    if (!current || !std::holds_alternative<QColor>(*current)) {
        return;
    }
    if (sameColor(std::get<QColor>(*current), color)) {
        return;
    }
    const std::string key(keyPath);
    if (duration > 0.0) {
        kit::BasicAnimation animation(key);
        animation.setFromValue(*current);
        animation.setToValue(color);
        animation.setDuration(duration);
        animation.setRemovedOnCompletion(false);
        animation.setFillMode(kit::FillMode::Forwards);
        (void)layer.add(std::move(animation), key);
    } else {
        // A duration of zero or less drops any animation still running under this key, so the new
        // value shows at once.
        layer.remove(key);
    }
    // The explicit animation above is the only one: setting the model must
    // not start an implicit one that would replace it.
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    (void)layer.setValue(keyPath, color);
}

} // namespace components
