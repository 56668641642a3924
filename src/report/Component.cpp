/*
 * Pads a parameter list up to the written position, ignoring negative ones, and builds a row set
 * of one cell.
 */
#include "report/Component.h"

namespace report {

void Parameters::set(int position, const QString& value)
{
    if (position < 0)
        return;
    while (mValues.size() <= position)
        mValues.append(QString());
    mValues[position] = value;
}

db::Rows oneRow()
{
    db::Rows rows;
    rows.columns = QStringList{QStringLiteral("Riadok")};
    rows.rows.append(QVariantList{qint64(1)});
    return rows;
}

} // namespace report
