#include "readable_palette.h"

#include <algorithm>
#include <cmath>

namespace skarbo {

namespace {

double luminance(const QColor& colour) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// `from` moved towards `to` by `t` (0 to 1).
QColor mixed(const QColor& from, const QColor& to, double t) {
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t), a.alphaF());
}

// The least move of `colour` towards `towards` that puts it at `ratio` or
// more against `against`, in small steps; the end point when none is enough.
QColor movedUntilReadable(const QColor& colour, const QColor& towards, const QColor& against, double ratio) {
    for (int step = 0; step <= 50; ++step) {
        const QColor candidate = mixed(colour, towards, step / 50.0);
        if (contrastRatio(candidate, against) >= ratio) return candidate;
    }
    return towards;
}

constexpr double kText = 4.5;

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette readablePalette(QPalette palette) {
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor selected = palette.color(group, QPalette::HighlightedText);
        const QColor highlight = palette.color(group, QPalette::Highlight);
        if (contrastRatio(selected, highlight) < kText) {
            // Away from the selected text: darker under light text, lighter
            // under dark text.
            const QColor away = luminance(selected) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
            palette.setColor(group, QPalette::Highlight, movedUntilReadable(highlight, away, selected, kText));
        }
        const QColor base = palette.color(group, QPalette::Base);
        const QColor placeholder = palette.color(group, QPalette::PlaceholderText);
        if (contrastRatio(placeholder, base) < kText)
            palette.setColor(group, QPalette::PlaceholderText,
                             movedUntilReadable(placeholder, palette.color(group, QPalette::Text), base, kText));
    }
    return palette;
}

}  // namespace skarbo
