#pragma once
// The desktop's palette made readable where it is not: texts at 4.5:1
// against what they are drawn on, as the accessibility guidelines ask.
#include <QColor>
#include <QPalette>

namespace skarbo {

// The contrast ratio of two colours as the accessibility guidelines measure
// it: 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// The palette with its selection colour deepened (or, on a dark palette
// whose selected text is dark, lightened) until the selected text reads at
// 4.5:1 on it, and the placeholder text moved towards the text colour until
// it reads at 4.5:1 on the base. Every other role is kept: a palette that
// already reads well comes back unchanged.
QPalette readablePalette(QPalette palette);

}  // namespace skarbo
