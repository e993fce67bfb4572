/*
 * Builds and applies the installer's button styles. Each style is a ButtonStyle value made from a
 * ButtonLook plus font, shape and sizing fields. The dialog styles go through dialogButton, which
 * adds the shared font, corner radius, spacing and hover growth. applyTo writes these fields onto
 * a Button; optional fields are only written when set.
 */
#include "components/ButtonStyles.h"

#include "components/Appearance.h"
#include "components/Button.h"
#include "support/Palette.h"

#include <cstdint>
#include <utility>

namespace components {

void ButtonStyle::applyTo(Button& button) const {
    button.setFont(systemFont(fontSize, fontWeight));
    button.setIgnoresMultiClick(ignoresMultiClick);
    button.setCornerRadius(cornerRadius);
    button.setExtraIntrinsicSize(extraIntrinsicSize);
    // A style without a spacing leaves the button's current spacing as it was.
    if (contentSpacing) {
        button.setContentSpacing(contentSpacing);
    }
    if (cursor) {
        button.setCursor(*cursor);
    }
    button.addLook(look);
    // All three values are written together, and only when the style has an inner shadow. Styles
    // without one leave the button's shadow settings untouched.
    if (innerShadow) {
        button.setInnerShadowOpacity(innerShadow->opacity);
        button.setInnerShadowRadius(innerShadow->radius);
        button.setInnerShadowWeight(innerShadow->weight);
    }
    if (hairlineBorder) {
        // The width is read inside the lambda and not once here, so each run uses the button's
        // pixel ratio at that moment.
        followPixelRatio(button, [&button] { button.setBorderWidth(devicePixel(button)); });
    }
}

namespace button_styles {

namespace {

using State = ButtonState;
using Part = ButtonPart;

// The level is cast to an 8-bit value, so levels outside 0–255 wrap. The callers pass 58, 85 and
// 232.
QColor gray(int level, double alpha = 1.0) {
    const auto value = static_cast<std::uint8_t>(level);
    return colorOf({value, value, value}, alpha);
}

QColor primaryColor() {
    return colorOf(support::themePrimary());
}

// The primary buttons' ground under the pointer, pressed and selected.
const QColor violet(86, 83, 239);

// What every dialog button has, with the look of its style: among others a
// content grown to 102 % under the pointer, unless the look says otherwise.
ButtonStyle dialogButton(ButtonLook look) {
    ButtonStyle style;
    // A hover scale the style sets survives. plain() sets 1 so it does not grow; the others get
    // 1.02.
    if (!look.scale(State::hover)) {
        look.setScale(1.02, State::hover);
    }
    style.look = std::move(look);
    style.fontSize = 12;
    style.fontWeight = QFont::Medium;
    style.cornerRadius = 8;
    style.extraIntrinsicSize = QSizeF(10, 0);
    style.ignoresMultiClick = true;
    return style;
}

} // namespace

// Only the font differs from primary: 14 pt DemiBold instead of 12 pt Medium.
ButtonStyle install() {
    // The primary button, larger: the primary colour is the accent.
    ButtonStyle style = primary();
    style.fontSize = 14;
    style.fontWeight = QFont::DemiBold;
    return style;
}

// Title and image colours are given for normal only, so every other state falls back to them.
// Pressed and selected share the white ground.
ButtonStyle plain() {
    ButtonStyle style = dialogButton(
        ButtonLook()
            .withColor(colorOf(support::themeGray53), {Part::title, Part::image}, State::normal)
            .withColor(QColor(Qt::transparent), Part::background, State::normal)
            .withColor(gray(232), Part::background, State::hover)
            .withColor(QColor(Qt::white), Part::background, {State::pressed, State::selected})
            .withScale(1, State::hover)
            .withScale(0.98, State::pressed)
            .withAlpha(0.4, State::disabled));
    style.contentSpacing = 4;
    // Replaces dialogButton's 10 × 0 extra size.
    style.extraIntrinsicSize = QSizeF(8, 8);
    return style;
}

ButtonStyle primary() {
    // The disabled ground is this violet at a quarter opacity. The title stays white in every
    // state through the fallback to normal.
    QColor disabled(121, 126, 254);
    disabled.setAlphaF(0.25F);
    return dialogButton(
        ButtonLook()
            .withColor(QColor(Qt::white), Part::title, State::normal)
            .withColor(primaryColor(), Part::background, State::normal)
            .withColor(violet, Part::background, {State::hover, State::pressed, State::selected})
            .withColor(disabled, Part::background, State::disabled));
}

ButtonStyle bordered() {
    // One mask gives the three parts the same colour per state.
    const Some<Part> parts{Part::title, Part::image, Part::border};
    QColor faded = primaryColor();
    // In disabled only the title and image fade. The border falls back to normal's full primary
    // colour.
    faded.setAlphaF(0.4F);
    ButtonStyle style =
        dialogButton(ButtonLook()
                         .withColor(primaryColor(), parts, State::normal)
                         .withColor(QColor(163, 122, 217), parts, State::hover)
                         .withColor(QColor(144, 107, 191), parts, {State::pressed, State::selected})
                         .withColor(faded, {Part::title, Part::image}, State::disabled));
    style.hairlineBorder = true;
    return style;
}

ButtonStyle standard() {
    // Selected sets no border, so it falls back to normal's gray 218 border. Hover and pressed
    // clear it.
    ButtonStyle style = dialogButton(
        ButtonLook()
            .withColor(colorOf(support::themeGray53), {Part::title, Part::image}, State::normal)
            .withColor(colorOf(support::themeGray218), {Part::title, Part::image}, State::disabled)
            .withColor(colorOf(support::themeGray218), Part::border, State::normal)
            .withColor(QColor(Qt::transparent), Part::border, {State::hover, State::pressed})
            .withColor(colorOf(support::themeWhite), Part::background, State::normal)
            .withColor(colorOf(support::themeGray240), Part::background,
                       {State::hover, State::pressed})
            // The platform's dark gray.
            .withColor(gray(85), Part::innerShadow, State::pressed));
    // Opacity and radius are both above 0, so the shadow is on. Its colour is set for pressed
    // only; the other states fall back to the clear default.
    style.innerShadow = ButtonStyle::InnerShadow{.opacity = 0.2, .radius = 4, .weight = 3};
    style.hairlineBorder = true;
    return style;
}

ButtonStyle alert() {
    return dialogButton(
        ButtonLook()
            .withColor(QColor(Qt::white), Part::title, State::normal)
            .withColor(colorOf(support::themeAlert), Part::background, State::normal)
            .withAlpha(0.4, State::disabled));
}

// A dark ground at half opacity, turning to the primary colour under the pointer and to a denser
// 0.8 gray when selected.
ButtonStyle translucent() {
    return dialogButton(ButtonLook()
                            .withColor(QColor(Qt::white), Part::image, State::normal)
                            .withColor(gray(58, 0.5), Part::background, State::normal)
                            .withColor(primaryColor(), Part::background, State::hover)
                            .withColor(QColor(137, 124, 166), Part::background, State::pressed)
                            .withColor(gray(58, 0.8), Part::background, State::selected)
                            .withAlpha(0.4, State::disabled));
}

// Built without dialogButton: no hover growth, corner radius 0, normal weight and no multi-click
// setting.
ButtonStyle helpLink() {
    ButtonStyle style;
    style.look = ButtonLook()
                     .withColor(colorOf(support::themeGray53), Part::title, State::normal)
                     .withAlpha(0.8, State::hover);
    style.fontSize = 11.5;
    style.cursor = Qt::PointingHandCursor;
    return style;
}

} // namespace button_styles

} // namespace components
