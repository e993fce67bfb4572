#pragma once

#include <QAccessibleWidget>

namespace components {

class ImageView;

// What assistive technologies are told of an ImageView: a picture named by
// its accessible name, or, for a picture with a heading drawn in it, that
// heading. An unnamed picture is decoration, which the views holding it leave
// out (see ContainerAccessibility).
class ImageViewAccessibility : public QAccessibleWidget {
public:
    explicit ImageViewAccessibility(ImageView* view);

    // Makes every ImageView answer with this; once per process is enough.
    static void install();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;

private:
    ImageView* view() const;
};

} // namespace components
