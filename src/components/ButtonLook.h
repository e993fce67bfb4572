#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

namespace components {

// A button's interaction states. Disabled wins over everything, then pressed,
// selected and hover.
enum class ButtonState { normal = 0, hover = 1, selected = 2, pressed = 3, disabled = 4 };

// The parts of a button that take a colour.
enum class ButtonPart {
    title = 0,
    image = 1,
    background = 2,
    border = 3,
    glow = 4,
    innerShadow = 5,
};

inline constexpr std::array allButtonStates{ButtonState::normal, ButtonState::hover,
                                            ButtonState::selected, ButtonState::pressed,
                                            ButtonState::disabled};
inline constexpr std::array allButtonParts{ButtonPart::title,      ButtonPart::image,
                                           ButtonPart::background, ButtonPart::border,
                                           ButtonPart::glow,       ButtonPart::innerShadow};

// One or several states (or parts) a setting applies to: `ButtonState::hover`
// or `{ButtonState::hover, ButtonState::pressed}`.
template <typename Key> class Some {
public:
    constexpr Some(Key key) : bits_(bit(key)) {}
    constexpr Some(std::initializer_list<Key> keys) {
        for (const Key key : keys) {
            bits_ |= bit(key);
        }
    }
    constexpr bool contains(Key key) const { return (bits_ & bit(key)) != 0; }

private:
    static constexpr unsigned bit(Key key) { return 1U << static_cast<unsigned>(key); }

    unsigned bits_ = 0;
};

// Whether two optional images are the same picture; null images count as none.
bool sameImages(const std::optional<QImage>& a, const std::optional<QImage>& b);

// What a button shows in one state, every value resolved.
struct ShownLook {
    std::array<QColor, allButtonParts.size()> colors;
    QString title;
    // None: no image.
    std::optional<QImage> image;
    double alpha = 1.0;
    double scale = 1.0;

    const QColor& color(ButtonPart part) const { return colors[static_cast<std::size_t>(part)]; }
};

// The look of a button in each state: the colour of each part, the title, the
// image, the view's alpha and the scale of the content, each given per state
// or not at all. A state without a value of its own shows:
// - for a colour, a title or an image, the one of `normal`; without one, the
//   part's default colour (defaultColor()), no title, no image;
// - for alpha and scale, 1.
class ButtonLook {
public:
    // The colour a part shows when no state has one: black title and image,
    // gray border, everything else clear.
    static QColor defaultColor(ButtonPart part);

    // Each setter tells whether the stored value changed. None removes a
    // state's own value; a null image counts as none.
    bool setColor(std::optional<QColor> color, ButtonPart part, ButtonState state);
    void setTitle(std::optional<QString> title, ButtonState state);
    bool setImage(std::optional<QImage> image, ButtonState state);
    void setAlpha(double alpha, ButtonState state);
    void setScale(double scale, ButtonState state);

    // The same, for building a look in one expression:
    // `ButtonLook().withColor(Qt::white, ButtonPart::title, ButtonState::normal)`.
    ButtonLook& withColor(std::optional<QColor> color, Some<ButtonPart> parts,
                          Some<ButtonState> states);
    ButtonLook& withAlpha(double alpha, ButtonState state);
    ButtonLook& withScale(double scale, ButtonState state);

    // A state's own values.
    std::optional<QColor> color(ButtonPart part, ButtonState state) const;
    std::optional<QString> title(ButtonState state) const;
    std::optional<QImage> image(ButtonState state) const;
    std::optional<double> alpha(ButtonState state) const;
    std::optional<double> scale(ButtonState state) const;

    // What a state shows, through the fallbacks above.
    QColor shownColor(ButtonPart part, ButtonState state) const;
    QString shownTitle(ButtonState state) const;
    std::optional<QImage> shownImage(ButtonState state) const;
    ShownLook shown(ButtonState state) const;

private:
    // A value per state, each optional.
    template <typename T> class PerState {
    public:
        const std::optional<T>& operator[](ButtonState state) const {
            return values_[static_cast<std::size_t>(state)];
        }
        std::optional<T>& operator[](ButtonState state) {
            return values_[static_cast<std::size_t>(state)];
        }
        // The state's own value, else that of `normal`.
        std::optional<T> orNormal(ButtonState state) const {
            const auto& own = (*this)[state];
            return own ? own : (*this)[ButtonState::normal];
        }

    private:
        std::array<std::optional<T>, allButtonStates.size()> values_;
    };

    std::array<PerState<QColor>, allButtonParts.size()> colors_;
    PerState<QString> titles_;
    PerState<QImage> images_;
    PerState<double> alphas_;
    PerState<double> scales_;
};

} // namespace components
