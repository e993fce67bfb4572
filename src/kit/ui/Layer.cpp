/*
 * Implements the layer tree and its animations. Each layer owns its sublayers and mask through
 * shared pointers and keeps a raw back-pointer (superlayer or masked layer) to its one owner.
 * Setters go through change, which writes the model and may add an implicit animation starting
 * from the shown value. Every model or tree change ends in treeDidChange, which renews versions up
 * to the root and tells the root's host. presentation interpolates live animations over the model,
 * and advance ends finished ones and reports whether frames are still needed.
 */
#include "kit/ui/Layer.h"

#include "kit/Dispatch.h"
#include "kit/ui/AnimationClock.h"
#include "kit/ui/CompletionGroup.h"
#include "kit/ui/LayerDelegate.h"
#include "kit/ui/LayerHost.h"
#include "kit/ui/Transaction.h"

#include <algorithm>
#include <limits>

namespace kit {

namespace {

// One counter shared by all layers, so a version number is never handed out twice while the
// counter does not wrap.
std::uint64_t nextVersion() {
    static std::uint64_t last = 0;
    return ++last;
}

} // namespace

Layer::Layer() : Layer(LayerKind::Plain) {}

Layer::Layer(LayerKind kind) : kind_(kind), version_(nextVersion()) {}

// Children and the mask may outlive this layer through other owners, so their back-pointers are
// cleared here.
Layer::~Layer() {
    for (const auto& sublayer : sublayers_) {
        sublayer->superlayer_ = nullptr;
    }
    if (mask_) {
        mask_->maskedLayer_ = nullptr;
    }
    // Transactions waiting for these animations must not wait for ever.
    for (RunningAnimation& running : animations_) {
        stop(running, false);
    }
}

void Layer::setBounds(const QRectF& bounds) {
    change(LayerProperty::Bounds, bounds);
}
void Layer::setPosition(const QPointF& position) {
    change(LayerProperty::Position, position);
}
void Layer::setAnchorPoint(const QPointF& anchor) {
    change(LayerProperty::AnchorPoint, anchor);
}
// Position is derived from the model anchor. For example, anchor (0.5, 0.5) and frame (10, 20,
// 100, 40) give position (60, 40) and bounds of 100 by 40 that keep their old origin.
void Layer::setFrame(const QRectF& frame) {
    const QPointF anchor = model_.anchorPoint;
    change(LayerProperty::Position, QPointF(frame.x() + anchor.x() * frame.width(),
                                            frame.y() + anchor.y() * frame.height()));
    change(LayerProperty::Bounds, QRectF(model_.bounds.topLeft(), frame.size()));
}
void Layer::setTransform(const LayerTransform& transform) {
    change(LayerProperty::Transform, transform);
}
void Layer::setHidden(bool hidden) {
    changeAtOnce(&LayerState::hidden, hidden);
}
void Layer::setOpacity(double opacity) {
    change(LayerProperty::Opacity, opacity);
}
void Layer::setMasksToBounds(bool masks) {
    changeAtOnce(&LayerState::masksToBounds, masks);
}
void Layer::setBackgroundColor(const QColor& color) {
    change(LayerProperty::BackgroundColor, color);
}
void Layer::setBorderColor(const QColor& color) {
    change(LayerProperty::BorderColor, color);
}
void Layer::setBorderWidth(double width) {
    change(LayerProperty::BorderWidth, width);
}
void Layer::setCornerRadius(double radius) {
    change(LayerProperty::CornerRadius, radius);
}
void Layer::setShadowColor(const QColor& color) {
    change(LayerProperty::ShadowColor, color);
}
void Layer::setShadowOpacity(double opacity) {
    change(LayerProperty::ShadowOpacity, opacity);
}
void Layer::setShadowRadius(double radius) {
    change(LayerProperty::ShadowRadius, radius);
}
void Layer::setShadowOffset(const QSizeF& offset) {
    change(LayerProperty::ShadowOffset, offset);
}
void Layer::setShadowPath(std::optional<QPainterPath> path) {
    // An empty optional is stored as an empty path, because the property is written as an
    // AnimatableValue.
    change(LayerProperty::ShadowPath, path.value_or(QPainterPath()));
}
void Layer::setContents(QImage image) {
    // Images compare by their pixels; a new image is simply a change.
    model_.contents = std::move(image);
    // This never animates and always counts as a change, even when the same image is set again.
    treeDidChange();
}
void Layer::setContentsScale(double scale) {
    changeAtOnce(&LayerState::contentsScale, scale);
}

bool Layer::isSelfOrAncestor(const Layer* layer) const {
    // The walk climbs through the masked layer too, so a mask counts as lying under the layer it
    // masks for loop checks.
    for (const Layer* walk = this; walk != nullptr;
         walk = walk->superlayer_ != nullptr ? walk->superlayer_ : walk->maskedLayer_) {
        if (walk == layer) {
            return true;
        }
    }
    return false;
}

// Takes the layer out of the superlayer or the layer it masks.
void Layer::detachFromOwner() {
    // insertSublayer and setMask both detach before attaching, so a layer has at most one owner
    // and only one branch applies.
    if (maskedLayer_ != nullptr) {
        Layer* owner = std::exchange(maskedLayer_, nullptr);
        // The owner's pointer may be the last one; keep this layer alive to the end.
        const std::shared_ptr<Layer> self = std::move(owner->mask_);
        owner->treeDidChange();
        return;
    }
    removeFromSuperlayer();
}

bool Layer::addSublayer(std::shared_ptr<Layer> layer) {
    const std::size_t end = sublayers_.size();
    return insertSublayer(std::move(layer), end);
}

bool Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    // Inserting this layer or any of its ancestors would make the tree a cycle.
    if (!layer || isSelfOrAncestor(layer.get())) {
        return false;
    }
    // The index counts positions before the move. For example, moving B in [A, B, C, D] to index 3
    // lowers it to 2, which gives [A, C, B, D] once B is taken out.
    if (layer->superlayer_ == this) {
        const auto at = std::ranges::find(sublayers_, layer);
        if (static_cast<std::size_t>(at - sublayers_.begin()) < index) {
            --index;
        }
    }
    layer->detachFromOwner();
    layer->superlayer_ = this;
    // An index past the end appends the layer.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
    treeDidChange();
    return true;
}

void Layer::removeFromSuperlayer() {
    Layer* parent = superlayer_;
    if (parent == nullptr) {
        return;
    }
    const auto at = std::ranges::find_if(parent->sublayers_,
                                         [this](const auto& layer) { return layer.get() == this; });
    // The superlayer's pointer may be the last one: this layer lives until the
    // end of the call.
    const std::shared_ptr<Layer> self = *at;
    parent->sublayers_.erase(at);
    superlayer_ = nullptr;
    parent->treeDidChange();
}

bool Layer::setMask(std::shared_ptr<Layer> mask) {
    // Setting the same mask again succeeds with no change and no notification.
    if (mask == mask_) {
        return true;
    }
    if (mask && isSelfOrAncestor(mask.get())) {
        return false;
    }
    if (mask_) {
        // The old mask is unlinked before the new one takes its place.
        mask_->maskedLayer_ = nullptr;
    }
    if (mask) {
        mask->detachFromOwner();
        mask->maskedLayer_ = this;
    }
    // previous holds the old mask until the function returns, after the tree has been notified.
    const std::shared_ptr<Layer> previous = std::exchange(mask_, std::move(mask));
    treeDidChange();
    return true;
}

std::expected<LayerProperty, AnimationError> Layer::propertyNamed(std::string_view keyPath) const {
    const auto property = layerPropertyNamed(keyPath);
    // A name that exists but that this layer's kind lacks is reported exactly like an unknown
    // name.
    if (!property || !layerKindHas(kind_, *property)) {
        return std::unexpected(
            AnimationError{AnimationError::Kind::UnknownKeyPath, std::string(keyPath)});
    }
    return *property;
}

std::optional<AnimatableValue> Layer::value(std::string_view keyPath) const {
    const auto property = propertyNamed(keyPath);
    if (!property) {
        return std::nullopt;
    }
    return readProperty(model_, *property);
}

std::optional<AnimatableValue> Layer::presentationValue(std::string_view keyPath) const {
    const auto property = propertyNamed(keyPath);
    if (!property) {
        return std::nullopt;
    }
    LayerState storage;
    return readProperty(presentation(AnimationClock::current().now(), storage), *property);
}

std::expected<void, AnimationError> Layer::setValue(std::string_view keyPath,
                                                    const AnimatableValue& value) {
    const auto property = propertyNamed(keyPath);
    if (!property) {
        return std::unexpected(property.error());
    }
    if (!propertyAccepts(*property, value)) {
        return std::unexpected(
            AnimationError{AnimationError::Kind::ValueKindMismatch,
                           std::string(keyPath) + " given a " + kindName(value)});
    }
    change(*property, value);
    return {};
}

bool Layer::allowsImplicitAnimation(LayerProperty property) const {
    // Disabled actions in the transaction override even a delegate that would allow animation.
    if (Transaction::disablesActions()) {
        return false;
    }
    return delegate_ == nullptr || delegate_->allowsImplicitAnimation(*this, property);
}

void Layer::change(LayerProperty property, const AnimatableValue& value) {
    // The comparison is against the model, not the presentation. An equal value returns without an
    // animation or a version bump.
    const AnimatableValue old = readProperty(model_, property);
    if (old == value) {
        return;
    }
    if (!allowsImplicitAnimation(property)) {
        writeProperty(model_, property, value);
        treeDidChange();
        return;
    }
    // From what is shown now, so that a change in the middle of a movement
    // carries on from where it is instead of jumping back to the old value.
    BasicAnimation animation{std::string(keyPathOf(property))};
    LayerState storage;
    // The start value is read before the model is written.
    animation.setFromValue(
        readProperty(presentation(AnimationClock::current().now(), storage), property));
    animation.setDuration(Transaction::animationDuration());
    animation.setTimingFunction(Transaction::timingFunction());
    // The animation has no to value, so presentation interpolates it toward the model value
    // written here.
    writeProperty(model_, property, value);
    (void)add(std::move(animation), std::string(keyPathOf(property)));
}

void Layer::treeDidChange() {
    // Every layer on the way to the root gets a new version. For example, for mask M of layer L
    // under root R, M, L and R all change, and only R's host is told.
    Layer* root = this;
    for (;;) {
        root->version_ = nextVersion();
        Layer* next = root->superlayer_ != nullptr ? root->superlayer_ : root->maskedLayer_;
        if (next == nullptr) {
            break;
        }
        root = next;
    }
    if (root->host_ != nullptr) {
        root->host_->layerTreeDidChange();
    }
}

LayerState Layer::presentation() const {
    return presentation(AnimationClock::current().now());
}

LayerState Layer::presentation(double time) const {
    LayerState storage;
    const LayerState& shown = presentation(time, storage);
    // With no animations the model is copied out; otherwise the filled storage is moved out.
    return &shown == &storage ? std::move(storage) : shown;
}

const LayerState& Layer::presentation(double time, LayerState& storage) const {
    // Without animations the model itself is returned and storage is left untouched.
    if (animations_.empty()) {
        return model_;
    }
    storage = model_;
    // Later animations of the same property win, as they were added later.
    for (const RunningAnimation& running : animations_) {
        const BasicAnimation& animation = running.animation;
        // Gone once ended, whether or not a frame has taken it off yet.
        if (animation.isRemovedOnCompletion() && animation.hasEnded(running.beginTime, time)) {
            continue;
        }
        const auto progress = animation.progress(running.beginTime, time);
        // An animation with no progress at this time leaves the value that was written before it.
        if (!progress) {
            continue;
        }
        const auto& to = animation.toValue();
        writeProperty(storage, running.property,
                      interpolate(running.from, to ? *to : readProperty(model_, running.property),
                                  *progress));
    }
    return storage;
}

std::expected<void, AnimationError> Layer::add(BasicAnimation animation, const std::string& key) {
    const auto property = propertyNamed(animation.keyPath());
    if (!property) {
        return std::unexpected(property.error());
    }
    // Both the given values are checked before anything changes, so a rejected animation leaves
    // the layer as it was.
    for (const auto& given : {animation.fromValue(), animation.toValue()}) {
        if (given && !propertyAccepts(*property, *given)) {
            return std::unexpected(
                AnimationError{AnimationError::Kind::ValueKindMismatch,
                               animation.keyPath() + " given a " + kindName(*given)});
        }
    }
    const double now = AnimationClock::current().now();
    LayerState storage;
    // Without a from value, the start is read from what is shown now, before remove(key) drops the
    // animation it replaces. A replacement therefore carries on from the current shown value.
    AnimatableValue from = animation.fromValue()
                               ? *animation.fromValue()
                               : readProperty(presentation(now, storage), *property);
    if (!key.empty()) {
        remove(key);
    }
    RunningAnimation running{key,
                             std::move(animation),
                             *property,
                             std::move(from),
                             now,
                             false,
                             Transaction::openCompletionGroups()};
    for (const auto& group : running.groups) {
        group->animationStarted();
    }
    animations_.push_back(std::move(running));
    treeDidChange();
    return {};
}

void Layer::stop(RunningAnimation& running, bool finished) {
    // The flag makes completion and group notices happen once, even when the destructor, remove or
    // removeAll later stops an entry that advance already stopped.
    if (running.stopped) {
        return;
    }
    running.stopped = true;
    if (const auto& completion = running.animation.completion()) {
        // The completion goes to mainAsync rather than being called inside stop. finished tells it
        // whether the animation ran its course.
        mainAsync([completion, finished] { completion(finished); });
    }
    for (const auto& group : std::exchange(running.groups, {})) {
        group->animationStopped();
    }
}

void Layer::remove(std::string_view key) {
    const auto at = std::ranges::find_if(
        animations_, [key](const RunningAnimation& running) { return running.key == key; });
    // An empty key is never removed on its own; such animations go only through removeAll.
    if (key.empty() || at == animations_.end()) {
        return;
    }
    stop(*at, false);
    animations_.erase(at);
    treeDidChange();
}

void Layer::removeAll() {
    if (animations_.empty()) {
        return;
    }
    // Unkeyed animations are stopped and cleared as well.
    for (RunningAnimation& running : animations_) {
        stop(running, false);
    }
    animations_.clear();
    treeDidChange();
}

const BasicAnimation* Layer::animation(std::string_view key) const {
    const auto at = std::ranges::find_if(
        animations_, [key](const RunningAnimation& running) { return running.key == key; });
    // The pointer lives in the animations vector and is invalidated by any later add, remove or
    // advance that changes it.
    return key.empty() || at == animations_.end() ? nullptr : &at->animation;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const RunningAnimation& running : animations_) {
        if (!running.key.empty()) {
            keys.push_back(running.key);
        }
    }
    return keys;
}

bool Layer::advance(double time) {
    bool running = false;
    bool ended = false;
    for (RunningAnimation& entry : animations_) {
        // Entries already stopped are neither reported again nor counted as running.
        if (entry.stopped) {
            continue;
        }
        if (entry.animation.hasEnded(entry.beginTime, time)) {
            // Ending an animation here counts as finished, unlike removal, which reports false.
            stop(entry, true);
            ended = true;
        } else {
            running = true;
        }
    }
    if (ended) {
        // Those removed on completion go now; the others stay, holding their
        // end value when they fill forwards.
        std::erase_if(animations_, [](const RunningAnimation& entry) {
            return entry.stopped && entry.animation.isRemovedOnCompletion();
        });
        treeDidChange();
    }
    for (const auto& sublayer : sublayers_) {
        // The recursive call comes first so that || never short-circuits it away and every
        // sublayer is advanced.
        running = sublayer->advance(time) || running;
    }
    if (mask_) {
        running = mask_->advance(time) || running;
    }
    return running;
}

bool Layer::animatesItself() const {
    return std::ranges::any_of(animations_,
                               [](const RunningAnimation& running) { return !running.stopped; });
}

double Layer::nextEndTime() const {
    double first = std::numeric_limits<double>::infinity();
    for (const RunningAnimation& running : animations_) {
        if (!running.stopped) {
            // An animation ends at its begin time plus its active duration. Stopped entries that
            // fill forwards are ignored.
            first = std::min(first, running.beginTime + running.animation.activeDuration());
        }
    }
    for (const auto& sublayer : sublayers_) {
        first = std::min(first, sublayer->nextEndTime());
    }
    if (mask_) {
        first = std::min(first, mask_->nextEndTime());
    }
    return first;
}

bool Layer::hasRunningAnimations() const {
    // This gives the same answer as advance on the tree, but ends nothing.
    const bool own = animatesItself();
    return own ||
           std::ranges::any_of(sublayers_,
                               [](const auto& layer) { return layer->hasRunningAnimations(); }) ||
           (mask_ && mask_->hasRunningAnimations());
}

} // namespace kit
