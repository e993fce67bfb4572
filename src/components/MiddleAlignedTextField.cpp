/*
 * Shows a text through a text layer for labels, or through a line edit laid over the layer's place
 * for editable fields, and keeps text, colour, alignment and font in both. text_ holds the text.
 * setText and the editor's typing both go through textDidChange, which refreshes the layer, drops
 * the cached measurements, re-places the text and invalidates the intrinsic size. Sizes come from
 * measureText, cached per width. Placement starts from titleRect, which a border shrinks by
 * borderInset on each side, less the left and right paddings.
 */
#include "components/MiddleAlignedTextField.h"
#include "components/Appearance.h"
#include "components/CaretLineEdit.h"
#include "support/Palette.h"

#include "components/TextFieldAccessibility.h"

#include "kit/ui/TextBounds.h"
#include "kit/ui/TextLayer.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <utility>

namespace components {

namespace {

// The border and the space between it and the text of a bordered field.
constexpr double borderInset = 2.0;
QColor borderGray() {
    return {190, 190, 190};
}

// Left, and any value not listed, maps to AlignLeft; callers add the vertical alignment
// themselves.
Qt::Alignment qtAlignment(kit::TextAlignment alignment) {
    switch (alignment) {
    case kit::TextAlignment::Center:
        return Qt::AlignHCenter;
    case kit::TextAlignment::Right:
        return Qt::AlignRight;
    case kit::TextAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

MiddleAlignedTextField::MiddleAlignedTextField(QWidget* parent)
    : MiddleAlignedTextField(Form::editableField, parent) {}

MiddleAlignedTextField::MiddleAlignedTextField(Form form, QWidget* parent)
    : kit::View(parent), textLayer_(std::make_shared<kit::TextLayer>()) {
    TextFieldAccessibility::install();
    textLayer_->setDelegate(&textLayerDelegate_);
    // The text reads in the interface's direction, not in that of its first
    // letter: a Hebrew sentence that starts with "Tavo" still reads right to left.
    textLayer_->setTextDirection(layoutDirection());
    layer().addSublayer(textLayer_);
    // At this point only the layer takes the font; setEditable below calls applyFont again once an
    // editor exists.
    applyFont();
    const bool editable = form == Form::editableField;
    // A label gets neither an editor nor a border; an editable field gets both.
    setEditable(editable);
    setBordered(editable);
}

MiddleAlignedTextField::~MiddleAlignedTextField() = default;

MiddleAlignedTextField* MiddleAlignedTextField::label(const QString& text, QWidget* parent) {
    auto* field = new MiddleAlignedTextField(Form::label, parent);
    field->setText(text);
    return field;
}

MiddleAlignedTextField* MiddleAlignedTextField::wrappingLabel(const QString& text,
                                                              QWidget* parent) {
    MiddleAlignedTextField* field = label(text, parent);
    field->setWraps(true);
    return field;
}

QString MiddleAlignedTextField::text() const {
    return text_;
}

void MiddleAlignedTextField::setText(const QString& text) {
    // The editor is brought in line even when text_ already matches, so the early return below
    // cannot leave the two apart.
    if (editor_ && editor_->text() != text) {
        // Calls back through textEdited only for the user's typing.
        editor_->setText(text);
    }
    if (text == text_) {
        return;
    }
    // The previous text goes to TextFieldAccessibility only after the layer, the sizes and
    // textChanged have been updated.
    const QString before = std::exchange(text_, text);
    textDidChange();
    TextFieldAccessibility::textDidChange(*this, before);
}

void MiddleAlignedTextField::setTextColor(const QColor& color) {
    textColor_ = color;
    textLayer_->setForegroundColor(color);
    if (editor_) {
        QPalette palette = editor_->palette();
        palette.setColor(QPalette::Text, color);
        editor_->setPalette(palette);
    }
}

void MiddleAlignedTextField::setAlignment(kit::TextAlignment alignment) {
    alignment_ = alignment;
    textLayer_->setAlignment(alignment);
    if (editor_) {
        editor_->setAlignment(qtAlignment(alignment) | Qt::AlignVCenter);
    }
}

void MiddleAlignedTextField::setEditable(bool editable) {
    // Returns early only when the flag and the existence of an editor agree, so a repeated call
    // still creates or removes the editor if the two differ.
    if (editable == editable_ && (editor_ != nullptr) == editable) {
        return;
    }
    editable_ = editable;
    if (!editable) {
        // The focus proxy is cleared before the editor is deleted, and the layer is shown again so
        // it draws the text.
        setFocusProxy(nullptr);
        delete editor_;
        setFocusPolicy(Qt::NoFocus);
        textLayer_->setHidden(false);
        return;
    }
    auto* editor = new CaretLineEdit(text_, this);
    // The text cursor is the accent colour's, whatever colour the text is.
    editor->setCaretColor(colorOf(support::themeAccent()));
    editor->setFrame(false);
    editor->setTextMargins(0, 0, 0, 0);
    editor->setAttribute(Qt::WA_TranslucentBackground);
    editor->setAutoFillBackground(false);
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, textColor_);
    editor->setPalette(palette);
    editor->setAlignment(qtAlignment(alignment_) | Qt::AlignVCenter);
    // Typing writes text_ directly, so unlike setText it sends no accessibility notice.
    connect(editor, &QLineEdit::textEdited, this, [this](const QString& typed) {
        text_ = typed;
        textDidChange();
    });
    connect(editor, &QLineEdit::editingFinished, this, &MiddleAlignedTextField::editingFinished);
    editor_ = editor;
    setFocusProxy(editor);
    setFocusPolicy(Qt::StrongFocus);
    // The editor draws the text of an editable field; one text, one place.
    textLayer_->setHidden(true);
    // Font and geometry are applied only now that editor_ is set, since applyFont and placeText
    // skip a null editor.
    applyFont();
    placeText();
    // A child created after its parent is shown stays hidden until it is shown explicitly.
    if (isVisible()) {
        editor->show();
    }
}

void MiddleAlignedTextField::setBordered(bool bordered) {
    bordered_ = bordered;
    setBorderColor(bordered ? std::optional<QColor>(borderGray()) : std::nullopt);
    layer().setBorderWidth(bordered ? 1.0 : 0.0);
    setNeedsDisplay();
    contentDidChange();
}

void MiddleAlignedTextField::setWraps(bool wraps) {
    wraps_ = wraps;
    textLayer_->setWrapped(wraps);
    contentDidChange();
}

void MiddleAlignedTextField::setMiddleAligned(bool middleAligned) {
    middleAligned_ = middleAligned;
    placeText();
}

void MiddleAlignedTextField::setLeftPadding(double padding) {
    leftPadding_ = padding;
    contentDidChange();
}

void MiddleAlignedTextField::setRightPadding(double padding) {
    rightPadding_ = padding;
    contentDidChange();
}

QRectF MiddleAlignedTextField::titleRect() const {
    // Uses the field's own coordinates; e.g. a bordered 100×24 field gives a title rect at (2, 2),
    // 96×20.
    const QRectF bounds(QPointF(0, 0), frame().size());
    return bordered_ ? bounds.adjusted(borderInset, borderInset, -borderInset, -borderInset)
                     : bounds;
}

QRectF MiddleAlignedTextField::middleAlignedRect() const {
    const QRectF title = titleRect();
    const double width = title.width() - leftPadding_ - rightPadding_;
    // textSize gets the full title width because measureText takes the paddings off itself.
    // Example: a 20-high title with a 16-high text gives the layer y = title.y + 2 and height 16;
    // without middle alignment the layer fills the title.
    const double height = middleAligned_ ? textSize(title.width()).height() : title.height();
    return {title.x() + leftPadding_, title.y() + (title.height() - height) * 0.5, width, height};
}

QRectF MiddleAlignedTextField::cursorRect() const {
    const QRectF title = titleRect();
    // Unlike middleAlignedRect this always spans the full title height, so the editor centres its
    // own line and its caret covers that height.
    return {title.x() + leftPadding_, title.y(), title.width() - leftPadding_ - rightPadding_,
            title.height()};
}

QSizeF MiddleAlignedTextField::textSize(double width) const {
    // Cached per width until contentDidChange clears the cache.
    return measuredSizes_.sizeAt(width, [this](double width) { return measureText(width); });
}

QSizeF MiddleAlignedTextField::measureText(double width) const {
    // The line height is that of one capital X, so an empty text still measures a full line high.
    const double lineHeight = kit::boundingRect(QStringLiteral("X"), font()).height();
    const double available = width - leftPadding_ - rightPadding_;
    // Without wrapping, or with no room left after the paddings (as for width 0), the text is
    // measured on one line.
    if (!wraps_ || available <= 0) {
        return {kit::boundingRect(text_, font()).width(), lineHeight};
    }
    const QRectF taken = kit::boundingRect(text_, font(), Qt::TextWordWrap, {available, 0});
    // A wrapped text is never shorter than one line.
    return {taken.width(), std::max(taken.height(), lineHeight)};
}

kit::IntrinsicSize MiddleAlignedTextField::intrinsicContentSize() const {
    const double insets = bordered_ ? 2 * borderInset : 0.0;
    const double paddings = leftPadding_ + rightPadding_;
    // Width 0 leaves no room after the paddings, so this is always the unwrapped one-line width.
    const double oneLine = textSize(0).width();
    // A wrapping text is as wide as its one line and as high as it runs at
    // the width the layout gave it; squeezed narrower, it grows a line.
    const double laidOutWidth = frame().width() > 0 ? frame().width() : oneLine + paddings + insets;
    const double height = textSize(laidOutWidth - insets).height();
    // Both dimensions are rounded up to whole pixels.
    return {std::ceil(oneLine + paddings + insets), std::ceil(height + insets)};
}

void MiddleAlignedTextField::updateLayer() {
    kit::View::updateLayer();
    placeText();
}

void MiddleAlignedTextField::resizeEvent(QResizeEvent* event) {
    kit::View::resizeEvent(event);
    placeText();
    // A wrapping field's height depends on its width, so each resize asks the layout for a new
    // intrinsic size.
    if (wraps_) {
        invalidateIntrinsicContentSize();
    }
}

void MiddleAlignedTextField::changeEvent(QEvent* event) {
    kit::View::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        applyFont();
        contentDidChange();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        textLayer_->setTextDirection(layoutDirection());
    }
}

void MiddleAlignedTextField::applyFont() {
    const QFont drawn = font();
    textLayer_->setFont(drawn);
    // Uses the point size when the font has one, and otherwise its pixel size.
    textLayer_->setFontSize(drawn.pointSizeF() > 0 ? drawn.pointSizeF() : drawn.pixelSize());
    if (editor_) {
        editor_->setFont(kit::fontAtLayerScale(drawn, *editor_));
    }
}

void MiddleAlignedTextField::placeText() {
    textLayer_->setFrame(middleAlignedRect());
    if (editor_) {
        // The editor centres its line in the cursor rectangle, where the
        // layer would have drawn it, and shows its text cursor all over it.
        editor_->setGeometry(cursorRect().toAlignedRect());
    }
}

void MiddleAlignedTextField::textDidChange() {
    textLayer_->setString(text_);
    contentDidChange();
    // Emitted both for setText and for the user's typing.
    emit textChanged(text_);
}

void MiddleAlignedTextField::contentDidChange() {
    // Measurements depend on the text, font, paddings and wrapping, so the cache is emptied before
    // anything is re-placed or re-measured.
    measuredSizes_.clear();
    placeText();
    invalidateIntrinsicContentSize();
}

} // namespace components
