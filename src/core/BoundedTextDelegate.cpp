#include "core/BoundedTextDelegate.h"

namespace core {

QString BoundedTextDelegate::bounded(const QString& text)
{
    if (text.size() <= kShownChars)
        return text;
    qsizetype n = kShownChars;
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n) + u'…';
}

QString BoundedTextDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // Texts are cut before Qt's own formatting goes through them; other values are short.
    if (value.typeId() == QMetaType::QString)
        return QStyledItemDelegate::displayText(bounded(value.toString()), locale);
    return QStyledItemDelegate::displayText(value, locale);
}

} // namespace core
