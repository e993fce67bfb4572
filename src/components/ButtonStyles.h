#pragma once

#include "components/ButtonLook.h"

#include <QFont>
#include <QSizeF>
#include <optional>

namespace components {

class Button;

// How one kind of the installer's buttons looks: its look in each state, its
// font, its shape and the room it takes around its content.
struct ButtonStyle {
    struct InnerShadow {
        double opacity = 0.0;
        double radius = 0.0;
        double weight = 1.0;
    };

    ButtonLook look;
    double fontSize = 12.0;
    QFont::Weight fontWeight = QFont::Normal;
    double cornerRadius = 0.0;
    // A border one device pixel wide on the button's screen (it follows the
    // button to a screen of another pixel ratio).
    bool hairlineBorder = false;
    std::optional<InnerShadow> innerShadow;
    QSizeF extraIntrinsicSize{0.0, 0.0};
    std::optional<double> contentSpacing;
    bool ignoresMultiClick = false;
    std::optional<Qt::CursorShape> cursor;

    // Gives the button this style; what the style does not set stays as it
    // was.
    void applyTo(Button& button) const;
};

// The installer's buttons, each style in one place.
namespace button_styles {

// The window's main button: "Install", later "Get Started".
ButtonStyle install();

// The dialogs' buttons, by their numbers (Dialog::ButtonStyle).
// 0: text and image on a clear ground.
ButtonStyle plain();
// 1: the default button of a dialog ("Retry", "Continue", "OK").
ButtonStyle primary();
// 2: outlined in the primary colour ("Log").
ButtonStyle bordered();
// 3: the cancelling button ("Exit", "Cancel").
ButtonStyle standard();
// 4: a destructive action.
ButtonStyle alert();
// 5: an image over a dark translucent ground.
ButtonStyle translucent();

// The error dialog's help link: a line of text that dims under the pointer.
ButtonStyle helpLink();

} // namespace button_styles

} // namespace components
