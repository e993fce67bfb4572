#pragma once

#include <QAccessibleWidget>
#include <QList>

namespace components {

// What assistive technologies are told of a view that only holds others: its
// children as shown. A hidden child (the install button's view once the bar
// has taken its place) is not offered with everything in it, nor is a picture
// that only decorates (see ImageView::isDecoration()), so a screen reader
// walks only what a sighted user sees.
class ContainerAccessibility : public QAccessibleWidget {
public:
    explicit ContainerAccessibility(QWidget* container,
                                    QAccessible::Role role = QAccessible::Client);

    // Makes every kit::View without an interface of its own answer with
    // this; once per process is enough.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> shownChildren() const;
};

} // namespace components
