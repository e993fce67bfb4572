#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace components {

// A borderless, transparent window whose whole content is one view, the way
// a dialog is shown when there is no window to show it over. Dragging on the
// window's background moves it. Like a mask it never owns its content: the
// view is let go, hidden, when the window is destroyed.
class MaskWindow : public QWidget {
    Q_OBJECT

public:
    explicit MaskWindow(QWidget& content);
    ~MaskWindow() override;

    QWidget* content() const { return content_; }

    // Gives the window a close button (and Ctrl+W) and nothing else of a
    // title bar.
    void showCloseButton();

signals:
    // The window left the screen, whoever hid or closed it.
    void hidden();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitContent();

    QPointer<QWidget> content_;
    // Where the drag began, relative to the window's top left.
    std::optional<QPoint> dragOffset_;
};

} // namespace components
