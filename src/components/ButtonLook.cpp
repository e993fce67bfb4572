/*
 * Stores a button's optional per-state values and resolves what each state shows. Setters and the
 * chaining with-methods write one state's own value. The shown-methods fall back to `normal` and
 * then to defaults. shown() gathers every resolved value of a state into one ShownLook.
 */
#include "components/ButtonLook.h"

#include "components/AnimateColor.h"

#include <utility>

namespace components {

namespace {

std::size_t index(ButtonPart part) {
    return static_cast<std::size_t>(part);
}

// Two absent colours are equal and an absent colour never equals a present one. Only when both are
// present is sameColor asked.
bool sameColors(const std::optional<QColor>& a, const std::optional<QColor>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return sameColor(*a, *b);
}

// Turns a null image into none, so null and missing images compare and store alike.
std::optional<QImage> present(std::optional<QImage> image) {
    return image && !image->isNull() ? std::move(image) : std::nullopt;
}

} // namespace

bool sameImages(const std::optional<QImage>& a, const std::optional<QImage>& b) {
    const auto shownA = present(a);
    const auto shownB = present(b);
    if (!shownA || !shownB) {
        return !shownA && !shownB;
    }
    // Comparing cache keys first skips the pixel comparison when both share the same image data.
    // Equal pixels with different keys still count as the same.
    return shownA->cacheKey() == shownB->cacheKey() || *shownA == *shownB;
}

QColor ButtonLook::defaultColor(ButtonPart part) {
    switch (part) {
    case ButtonPart::title:
    case ButtonPart::image:
        return {0, 0, 0};
    case ButtonPart::border:
        return {128, 128, 128};
    case ButtonPart::background:
    case ButtonPart::glow:
    case ButtonPart::innerShadow:
        break;
    }
    return {0, 0, 0, 0};
}

// The reference points into the storage itself, so assigning through it updates the look in place.
bool ButtonLook::setColor(std::optional<QColor> color, ButtonPart part, ButtonState state) {
    auto& stored = colors_[index(part)][state];
    if (sameColors(stored, color)) {
        return false;
    }
    stored = std::move(color);
    return true;
}

void ButtonLook::setTitle(std::optional<QString> title, ButtonState state) {
    titles_[state] = std::move(title);
}

bool ButtonLook::setImage(std::optional<QImage> image, ButtonState state) {
    // The image is normalized before the comparison, so a null image both matches an absent one
    // and is stored as none.
    image = present(std::move(image));
    if (sameImages(images_[state], image)) {
        return false;
    }
    images_[state] = std::move(image);
    return true;
}

void ButtonLook::setAlpha(double alpha, ButtonState state) {
    alphas_[state] = alpha;
}

void ButtonLook::setScale(double scale, ButtonState state) {
    scales_[state] = scale;
}

// Every pair of a part and a state inside the masks gets the colour. For example, {title, image}
// with normal makes two setColor calls. The change flags are dropped.
ButtonLook& ButtonLook::withColor(std::optional<QColor> color, Some<ButtonPart> parts,
                                  Some<ButtonState> states) {
    for (const ButtonPart part : allButtonParts) {
        for (const ButtonState state : allButtonStates) {
            if (parts.contains(part) && states.contains(state)) {
                (void)setColor(color, part, state);
            }
        }
    }
    return *this;
}

ButtonLook& ButtonLook::withAlpha(double alpha, ButtonState state) {
    setAlpha(alpha, state);
    return *this;
}

ButtonLook& ButtonLook::withScale(double scale, ButtonState state) {
    setScale(scale, state);
    return *this;
}

std::optional<QColor> ButtonLook::color(ButtonPart part, ButtonState state) const {
    return colors_[index(part)][state];
}

std::optional<QString> ButtonLook::title(ButtonState state) const {
    return titles_[state];
}

std::optional<QImage> ButtonLook::image(ButtonState state) const {
    return images_[state];
}

std::optional<double> ButtonLook::alpha(ButtonState state) const {
    return alphas_[state];
}

std::optional<double> ButtonLook::scale(ButtonState state) const {
    return scales_[state];
}

QColor ButtonLook::shownColor(ButtonPart part, ButtonState state) const {
    // Example: border in hover with neither hover nor normal set gives defaultColor, which is gray
    // 128.
    return colors_[index(part)].orNormal(state).value_or(defaultColor(part));
}

QString ButtonLook::shownTitle(ButtonState state) const {
    return titles_.orNormal(state).value_or(QString());
}

std::optional<QImage> ButtonLook::shownImage(ButtonState state) const {
    return images_.orNormal(state);
}

ShownLook ButtonLook::shown(ButtonState state) const {
    ShownLook look;
    for (const ButtonPart part : allButtonParts) {
        look.colors[index(part)] = shownColor(part, state);
    }
    look.title = shownTitle(state);
    look.image = shownImage(state);
    look.alpha = alphas_[state].value_or(1.0);
    look.scale = scales_[state].value_or(1.0);
    return look;
}

} // namespace components
