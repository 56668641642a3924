#pragma once

#include <QStyledItemDelegate>

namespace core {

// Shows a grid cell's text bounded: a text longer than kShownChars characters shows its beginning
// with "…" after it, so that painting a cell or sizing its column never lays out a text of
// millions of characters (an owner's name, a title) whole, which would freeze the window. The
// model keeps the whole text. GUI thread.
class BoundedTextDelegate : public QStyledItemDelegate
{
public:
    // More than any cell shows across a screen.
    static constexpr qsizetype kShownChars = 1000;

    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;

    // A text as a cell shows it: whole up to kShownChars characters, else its first kShownChars
    // (a character of two code units kept whole) and "…".
    static QString bounded(const QString& text);
};

} // namespace core
