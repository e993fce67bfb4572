/*
 * Answers assistive technologies for an ImageView: when the view has a heading, its role becomes
 * Heading and its name becomes that heading; otherwise it reports the Graphic role and the
 * widget's own texts.
 */
#include "components/ImageViewAccessibility.h"

#include "components/AccessibilityFactory.h"
#include "components/ImageView.h"

namespace components {

ImageViewAccessibility::ImageViewAccessibility(ImageView* view)
    : QAccessibleWidget(view, QAccessible::Graphic) {}

void ImageViewAccessibility::install() {
    installAccessibility<ImageView, ImageViewAccessibility>();
}

ImageView* ImageViewAccessibility::view() const {
    return static_cast<ImageView*>(widget());
}

QAccessible::Role ImageViewAccessibility::role() const {
    return view()->heading().isEmpty() ? QAccessible::Graphic : QAccessible::Heading;
}

QString ImageViewAccessibility::text(QAccessible::Text kind) const {
    // Only the name is replaced; every other text kind still comes from QAccessibleWidget, even
    // for a heading.
    if (kind == QAccessible::Name && !view()->heading().isEmpty()) {
        return view()->heading();
    }
    return QAccessibleWidget::text(kind);
}

} // namespace components
