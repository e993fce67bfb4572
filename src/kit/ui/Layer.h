#pragma once

#include "kit/ui/AnimationError.h"
#include "kit/ui/BasicAnimation.h"
#include "kit/ui/LayerProperty.h"
#include "kit/ui/LayerState.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class CompletionGroup;
class LayerDelegate;
class LayerHost;

// A rectangle of a drawing: background, border, rounded corners, shadow,
// contents, sublayers and a mask, each property animatable. Setting a
// property sets the model value; what is shown (the presentation) is the
// model with the running animations applied at the moment asked for.
//
// Changing an animatable property of a layer without a delegate animates it
// from what is shown to the new value, with the duration and pace of the
// transaction in force; a layer with a delegate changes at once unless the
// delegate says otherwise (see LayerDelegate, Transaction).
//
// Layers are shared: an owner may keep a layer it takes in and out of a tree.
// Main thread only.
class Layer {
public:
    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    LayerKind kind() const { return kind_; }

    // Geometry, in points; see LayerState.
    QRectF bounds() const { return model_.bounds; }
    void setBounds(const QRectF& bounds);
    QPointF position() const { return model_.position; }
    void setPosition(const QPointF& position);
    QPointF anchorPoint() const { return model_.anchorPoint; }
    void setAnchorPoint(const QPointF& anchor);
    // The rectangle the layer covers in its superlayer, ignoring the scale.
    // Setting it moves the position and resizes the bounds (two changes that
    // animate as "position" and "bounds").
    QRectF frame() const { return model_.frame(); }
    void setFrame(const QRectF& frame);
    LayerTransform transform() const { return model_.transform; }
    void setTransform(const LayerTransform& transform);

    bool isHidden() const { return model_.hidden; }
    void setHidden(bool hidden);
    double opacity() const { return model_.opacity; }
    void setOpacity(double opacity);
    bool masksToBounds() const { return model_.masksToBounds; }
    void setMasksToBounds(bool masks);
    QColor backgroundColor() const { return model_.backgroundColor; }
    void setBackgroundColor(const QColor& color);
    QColor borderColor() const { return model_.borderColor; }
    void setBorderColor(const QColor& color);
    double borderWidth() const { return model_.borderWidth; }
    void setBorderWidth(double width);
    double cornerRadius() const { return model_.cornerRadius; }
    void setCornerRadius(double radius);

    QColor shadowColor() const { return model_.shadowColor; }
    void setShadowColor(const QColor& color);
    double shadowOpacity() const { return model_.shadowOpacity; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return model_.shadowRadius; }
    void setShadowRadius(double radius);
    QSizeF shadowOffset() const { return model_.shadowOffset; }
    void setShadowOffset(const QSizeF& offset);
    const std::optional<QPainterPath>& shadowPath() const { return model_.shadowPath; }
    void setShadowPath(std::optional<QPainterPath> path);

    const QImage& contents() const { return model_.contents; }
    void setContents(QImage image);
    double contentsScale() const { return model_.contentsScale; }
    void setContentsScale(double scale);

    // The tree. Sublayers are drawn in order, later ones on top.
    Layer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    // Adds the layer on top (or at the index), taking it out of wherever it
    // was. Refused (false) for a missing layer, this layer or one of its
    // ancestors: the tree would loop.
    bool addSublayer(std::shared_ptr<Layer> layer);
    bool insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    void removeFromSuperlayer();
    // A layer whose alpha, placed by its frame in this layer's bounds, lets
    // this layer show through: opaque shows, clear hides. It is not a
    // sublayer. Refused (false) on the same grounds as a sublayer.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    bool setMask(std::shared_ptr<Layer> mask);

    LayerDelegate* delegate() const { return delegate_; }
    void setDelegate(LayerDelegate* delegate) { delegate_ = delegate; }
    // Told of every change in the tree under this layer (see LayerHost).
    void setHost(LayerHost* host) { host_ = host; }
    // A number that changes with every change to the layer's model or to the
    // trees under it (sublayers and mask). No two layers ever had the same
    // one, so a picture drawn of a layer stays good while it is unchanged.
    // Animations show other values without changing it.
    std::uint64_t version() const { return version_; }

    // Properties by key path ("opacity", "backgroundColor", "colors"...).
    std::optional<AnimatableValue> value(std::string_view keyPath) const;
    std::optional<AnimatableValue> presentationValue(std::string_view keyPath) const;
    // Sets a property as its typed setter does, animating likewise.
    std::expected<void, AnimationError> setValue(std::string_view keyPath,
                                                 const AnimatableValue& value);

    // The model: every value as set.
    const LayerState& model() const { return model_; }
    // What the layer shows at the time given (now by default).
    LayerState presentation() const;
    LayerState presentation(double time) const;
    // The same without a copy when nothing animates: the model itself, or
    // the presentation written into storage.
    const LayerState& presentation(double time, LayerState& storage) const;

    // Explicit animations. Adding one under a key replaces the animation
    // there (which stops unfinished); an empty key adds one that can only be
    // removed with the rest.
    std::expected<void, AnimationError> add(BasicAnimation animation, const std::string& key);
    void remove(std::string_view key);
    void removeAll();
    // The animation under the key, as added; null when there is none.
    const BasicAnimation* animation(std::string_view key) const;
    std::vector<std::string> animationKeys() const;

    // Ends the animations of this layer and the layers under it that have run
    // their course by `time`, removing those to be removed on completion and
    // reporting their completion. Answers whether any animation in the tree
    // has still to end, that is whether the tree still needs frames.
    bool advance(double time);
    bool hasRunningAnimations() const;
    // Whether animations of the layer itself (not of its sublayers or its
    // mask) have still to end.
    bool animatesItself() const;
    // When the first animation in the tree that has still to end will end;
    // infinity when none will.
    double nextEndTime() const;

protected:
    explicit Layer(LayerKind kind);

    // Sets an animatable property, animating the change when the rules allow.
    void change(LayerProperty property, const AnimatableValue& value);
    // Sets a property that never animates.
    template <typename Value> void changeAtOnce(Value LayerState::*field, Value value) {
        if (model_.*field == value) {
            return;
        }
        model_.*field = std::move(value);
        treeDidChange();
    }
    // Something in this tree changed: tell whoever paints it.
    void treeDidChange();

    LayerState model_;

private:
    struct RunningAnimation {
        std::string key;
        BasicAnimation animation;
        LayerProperty property;
        AnimatableValue from;
        double beginTime;
        // Ran its course and reported so, but kept on the layer.
        bool stopped = false;
        std::vector<std::shared_ptr<CompletionGroup>> groups;
    };

    bool allowsImplicitAnimation(LayerProperty property) const;
    bool isSelfOrAncestor(const Layer* layer) const;
    std::expected<LayerProperty, AnimationError> propertyNamed(std::string_view keyPath) const;
    static void stop(RunningAnimation& running, bool finished);
    void detachFromOwner();

    LayerKind kind_;
    Layer* superlayer_ = nullptr;
    Layer* maskedLayer_ = nullptr;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::shared_ptr<Layer> mask_;
    LayerDelegate* delegate_ = nullptr;
    LayerHost* host_ = nullptr;
    std::vector<RunningAnimation> animations_;
    std::uint64_t version_;
};

} // namespace kit
