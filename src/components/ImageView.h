#pragma once

#include <QLabel>
#include <QPoint>
#include <QString>
#include <optional>

class QMouseEvent;

namespace components {

// A picture, shown as a label shows one, that can be told per instance
// whether pressing and dragging on it moves its window (a background picture
// that stands for the window's own background) and whether a click on it
// counts while its window is inactive. Unset, it answers as a plain label:
// it does not move the window, and it takes the first click.
class ImageView : public QLabel {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const QPixmap& image, QWidget* parent = nullptr);

    std::optional<bool> canMoveWindow() const { return canMoveWindow_; }
    void setCanMoveWindow(std::optional<bool> can) { canMoveWindow_ = can; }
    std::optional<bool> acceptsFirstMouse() const { return acceptsFirstMouse_; }
    void setAcceptsFirstMouse(std::optional<bool> accepts) { acceptsFirstMouse_ = accepts; }

    bool mouseDownCanMoveWindow() const { return canMoveWindow_.value_or(false); }

    // The heading drawn in the picture, which assistive technologies read as a
    // heading in its place; empty when it shows none.
    const QString& heading() const { return heading_; }
    void setHeading(const QString& heading) { heading_ = heading; }
    // Whether the picture only decorates: it has neither a heading nor an
    // accessible name, so a screen reader has nothing to say of it.
    bool isDecoration() const { return heading_.isEmpty() && accessibleName().isEmpty(); }
    bool acceptsFirstMouse(const QMouseEvent& event) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<bool> canMoveWindow_;
    std::optional<bool> acceptsFirstMouse_;
    QString heading_;
    // Where a drag that moves the window started, the pointer on the screen
    // and the window's position; none while no such drag runs.
    std::optional<QPointF> dragStart_;
    QPoint windowStart_;
};

} // namespace components
