#pragma once

namespace kit {

// Whoever paints a layer tree: told by the root layer whenever anything in
// the tree changed or an animation was added, so that it can repaint and keep
// repainting while something moves.
class LayerHost {
public:
    virtual void layerTreeDidChange() = 0;

protected:
    ~LayerHost() = default;
};

} // namespace kit
