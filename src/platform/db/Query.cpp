/*
 * Runs a stored SQL text with stored parameters on a connection given per call, and walks the
 * copied result. open() and exec() both close the old result, then prepare a local Statement, bind
 * and run it, so the statement is finalized on return. first(), next() and fieldByName() then work
 * on mRows alone.
 */
#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

namespace db {

namespace {

// setParams() and setParam() empty each other's store, so at most one of the two holds values
// here.
void bindParams(Statement& st, const QVariantList& positional, const QMap<QString, QVariant>& named)
{
    st.bindAll(positional);
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        st.bind(it.key(), it.value());
}

} // namespace

void Query::setParams(const QVariantList& values)
{
    mNamed.clear();
    mPositional = values;
}

void Query::setParam(const QString& name, const QVariant& value)
{
    mPositional.clear();
    mNamed.insert(name, value);
}

void Query::clearParams()
{
    mPositional.clear();
    mNamed.clear();
}

// The old rows go first and mActive is set last, so a throw while preparing, binding or stepping
// leaves the query closed and empty. The parameters stay for the next run.
void Query::open(Connection& conn)
{
    close();
    Statement st(conn, mSql);
    bindParams(st, mPositional, mNamed);
    mRows = Rows::fromStatement(st);
    mActive = true;
    first();
}

int Query::exec(Connection& conn)
{
    close();
    Statement st(conn, mSql);
    bindParams(st, mPositional, mNamed);
    st.exec();
    return conn.changes();
}

void Query::close()
{
    mRows = Rows();
    mCurrent = 0;
    mEof = true;
    mActive = false;
}

void Query::first()
{
    mCurrent = 0;
    mEof = mRows.isEmpty();
}

void Query::next()
{
    if (mCurrent + 1 < mRows.rowCount())
        ++mCurrent;
    else
        mEof = true;
}

// The column is checked before the rows, so a wrong name throws even on an empty result. After eof
// the last record is still read.
QVariant Query::fieldByName(const QString& name) const
{
    const int c = mRows.columnIndex(name);
    if (c < 0)
        throw Error(QStringLiteral("Stĺpec %1 neexistuje").arg(name), 1, 1, mSql);
    if (mRows.isEmpty())
        return {};
    return mRows.value(mCurrent, c);
}

} // namespace db
