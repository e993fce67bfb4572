#pragma once

class QWidget;

namespace components {

// Draws the keyboard focus ring along a widget's edge: a line in the accent
// colour with a thin white line inside it, so that the ring shows on light
// controls and on accent-coloured ones alike. Called from the widget's own
// paint event, after its content.
void paintFocusRing(QWidget& widget, double cornerRadius);

} // namespace components
