#pragma once

#include "kit/ui/IntrinsicSize.h"
#include "kit/ui/LayerDelegate.h"
#include "kit/ui/LayerState.h"
#include "kit/ui/TextSizeCache.h"
#include "kit/ui/View.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace kit {
class TextLayer;
}

namespace components {

// A text field whose text sits in the vertical middle of its frame, with
// optional insets on the left and right: the window's title and slogan lines,
// the channel identifier input and, through subclasses, the status lines.
//
// The font's point size is in layer units, as for text layers. Made as an
// editable, bordered field; label() and wrappingLabel() make the
// plain, read-only forms. The text is drawn by a text layer placed at
// middleAlignedRect(); an editable field edits in a line editor placed at the
// same rectangle, so the text does not move when editing begins.
class MiddleAlignedTextField : public kit::View {
    Q_OBJECT

public:
    explicit MiddleAlignedTextField(QWidget* parent = nullptr);
    ~MiddleAlignedTextField() override;

    // One line, not editable, no border.
    static MiddleAlignedTextField* label(const QString& text, QWidget* parent = nullptr);
    // The same, wrapping onto as many lines as its width asks for.
    static MiddleAlignedTextField* wrappingLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    kit::TextAlignment alignment() const { return alignment_; }
    void setAlignment(kit::TextAlignment alignment);

    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isBordered() const { return bordered_; }
    void setBordered(bool bordered);
    bool wraps() const { return wraps_; }
    void setWraps(bool wraps);

    // Whether the text is centred vertically by the height it needs (true),
    // or given the whole title rectangle (false).
    bool isMiddleAligned() const { return middleAligned_; }
    void setMiddleAligned(bool middleAligned);
    double leftPadding() const { return leftPadding_; }
    void setLeftPadding(double padding);
    double rightPadding() const { return rightPadding_; }
    void setRightPadding(double padding);

    // The part of the frame text may use: all of it, less the border.
    QRectF titleRect() const;
    // Where the text is drawn and edited: the title rectangle less the
    // paddings, as high as the text needs and centred in it. Taller text
    // reaches above and below the title rectangle rather than being squeezed.
    QRectF middleAlignedRect() const;
    // Where the mouse shows a text cursor, and where an editable field's
    // editor lies: the title rectangle less the paddings, at full height.
    QRectF cursorRect() const;
    // The size the text needs in a title rectangle of the given width: on one
    // line unless it wraps and the width leaves room for any text.
    QSizeF textSize(double width) const;

    kit::IntrinsicSize intrinsicContentSize() const override;

    // The line editor of an editable field; none otherwise.
    QLineEdit* editor() const { return editor_; }

signals:
    void textChanged(const QString& text);
    void editingFinished();

protected:
    enum class Form { editableField, label };
    // A label (not editable, no border) is made as one: it never has a line
    // editor made for it and dropped again.
    MiddleAlignedTextField(Form form, QWidget* parent);

    // The layer that draws the text; subclasses may mask or animate it.
    kit::TextLayer& textLayer() const { return *textLayer_; }

    void updateLayer() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Sizes are in layer units (see kit::fontAtLayerScale).
    void applyFont();
    // Puts the text layer and the editor where the text goes now.
    void placeText();
    void textDidChange();
    // The text needs another place or size: font, border, wrapping, insets.
    void contentDidChange();
    QSizeF measureText(double width) const;

    // Answers for the text layer: it follows the field's changes at once, as
    // the backing layer follows the view's; explicit animations still run.
    struct ImmediateChanges final : kit::LayerDelegate {};
    ImmediateChanges textLayerDelegate_;
    std::shared_ptr<kit::TextLayer> textLayer_;
    QPointer<QLineEdit> editor_;
    QString text_;
    QColor textColor_ = Qt::black;
    kit::TextAlignment alignment_ = kit::TextAlignment::Left;
    bool editable_ = true;
    bool bordered_ = true;
    bool wraps_ = false;
    bool middleAligned_ = true;
    double leftPadding_ = 0.0;
    double rightPadding_ = 0.0;
    // textSize() by width, kept until the text, its font or the paddings
    // change: one layout pass asks for the same sizes several times, and each
    // answer lays the text out.
    mutable kit::TextSizeCache measuredSizes_;
};

} // namespace components
