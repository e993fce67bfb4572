#pragma once

#include "kit/ui/LayerProperty.h"

namespace kit {

class Layer;

// The object a layer answers to, normally the view that owns it. A layer
// with a delegate changes at once when a property is set; the delegate may
// let a change animate (a view does inside an animation group that allows
// it). A layer without a delegate animates every change unless the
// transaction disables actions.
class LayerDelegate {
public:
    virtual bool allowsImplicitAnimation(const Layer& layer, LayerProperty property) const {
        (void)layer;
        (void)property;
        return false;
    }

protected:
    ~LayerDelegate() = default;
};

} // namespace kit
