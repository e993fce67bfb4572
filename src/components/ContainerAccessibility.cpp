/*
 * Gives Qt's accessibility layer an interface for plain kit::View containers that lists only the
 * children a sighted user sees. install() registers a factory once per process. The factory
 * answers only when asked for the kit::View class itself, so a subclass with an interface of its
 * own keeps that one. childCount, child and indexOfChild each rebuild the same filtered list
 * through shownChildren(), so their indexes agree as long as the children do not change between
 * calls.
 */
#include "components/ContainerAccessibility.h"

#include "components/ImageView.h"
#include "kit/ui/View.h"

namespace components {

ContainerAccessibility::ContainerAccessibility(QWidget* container, QAccessible::Role role)
    : QAccessibleWidget(container, role) {}

void ContainerAccessibility::install() {
    // The static local runs the lambda only on the first call, so the factory is installed once
    // however many views call install().
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& className, QObject* object) -> QAccessibleInterface* {
                // Asked once per class of the object's ancestry, most derived first:
                // a subclass with an interface of its own (a button, a text field)
                // has found it before kit::View comes up.
                if (className != QLatin1String(kit::View::staticMetaObject.className())) {
                    return nullptr;
                }
                // If the object is not a kit::View after all, the cast gives null and no interface
                // is offered.
                auto* view = qobject_cast<kit::View*>(object);
                return view != nullptr ? new ContainerAccessibility(view) : nullptr;
            });
        return true;
    }();
    (void)installed;
}

QList<QWidget*> ContainerAccessibility::shownChildren() const {
    QList<QWidget*> shown;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow() || child->isHidden()) {
            continue;
        }
        // A picture with neither a heading nor an accessible name is left out, even while it is
        // visible.
        if (const auto* image = qobject_cast<ImageView*>(child);
            image != nullptr && image->isDecoration()) {
            continue;
        }
        shown << child;
    }
    return shown;
}

int ContainerAccessibility::childCount() const {
    return static_cast<int>(shownChildren().size());
}

QAccessibleInterface* ContainerAccessibility::child(int index) const {
    const QList<QWidget*> shown = shownChildren();
    // A negative index or one past the shown children gives null.
    if (index < 0 || index >= shown.size()) {
        return nullptr;
    }
    // The child's interface comes from whatever factories are installed, so a nested plain
    // kit::View can again get a ContainerAccessibility.
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int ContainerAccessibility::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr || !child->object()) {
        return -1;
    }
    // A child that is hidden, decorative or not a widget is not in the list, so indexOf gives -1
    // for it.
    return static_cast<int>(shownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
}

} // namespace components
