#pragma once

#include "platform/db/Rows.h"

#include <QString>
#include <QStringList>

namespace report {

// The positional parameters of one print of a component. A fresh list per print; set() writes a
// position (the list grows with empty texts up to it), so the same writes always give the same
// list, whatever was printed before.
class Parameters
{
public:
    void set(int position, const QString& value);
    // The value at a position; "" when never written.
    QString value(int position) const { return position >= 0 && position < mValues.size() ? mValues[position] : QString(); }
    const QStringList& values() const { return mValues; }
    int size() const { return int(mValues.size()); }
    bool operator==(const Parameters& other) const { return mValues == other.mValues; }

private:
    QStringList mValues;
};

// One part of a print: the template name ("Rep21.pts"), its rows (copied; no statement stays
// behind them) and its parameters.
struct Component
{
    QString templateName;
    db::Rows rows;
    Parameters params;
};

// One row, for the parts whose content comes from the parameters alone (a header).
db::Rows oneRow();

} // namespace report
