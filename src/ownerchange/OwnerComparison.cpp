#include "ownerchange/OwnerComparison.h"

#include "platform/db/Error.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace zmena {

const QStringList& columnNames()
{
    static const QStringList names{
        QStringLiteral("CisloParcely"), QStringLiteral("Parcela"), QStringLiteral("VYM"),
        QStringLiteral("CIT"),          QStringLiteral("MEN"),     QStringLiteral("CLV"),
        QStringLiteral("VLA"),          QStringLiteral("VLA_1"),   QStringLiteral("RCI"),
        QStringLiteral("CPA_Kmen"),     QStringLiteral("CPA_Podl"), QStringLiteral("CPA_Diel")};
    return names;
}

std::optional<QDate> parseDataDate(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

YearRange yearRange(const QDate& newer, const QDate& older)
{
    return {newer.year() % 100, older.year() % 100};
}

QString valueText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

namespace {

// Letters a to z upper-cased, every other character as it is.
QString asciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

// Column positions of the builders' result, resolved once by name.
struct Source
{
    int CisloParcely, CPA_Kmen, CPA_Podl, CPA_Diel, parcela, CIT, MEN, RCI, VYM, VLA, CLV, PRI, MNO, ICO;

    explicit Source(const db::Rows& rows)
    {
        auto at = [&](const char* name) {
            const int i = rows.columnIndex(QLatin1String(name));
            if (i < 0)
                throw db::Error(QStringLiteral("Chýba stĺpec %1 vo výsledku porovnania.").arg(QLatin1String(name)));
            return i;
        };
        CisloParcely = at("CisloParcely");
        CPA_Kmen = at("CPA_Kmen");
        CPA_Podl = at("CPA_Podl");
        CPA_Diel = at("CPA_Diel");
        parcela = at("parcela");
        CIT = at("CIT");
        MEN = at("MEN");
        RCI = at("RCI");
        VYM = at("VYM");
        VLA = at("VLA");
        CLV = at("CLV");
        PRI = at("PRI");
        MNO = at("MNO");
        ICO = at("ICO");
    }
};

QString text(const QVariantList& row, int column)
{
    return valueText(row.at(column));
}

QString parcelKey(const QVariantList& row, const Source& s)
{
    return text(row, s.CPA_Kmen) + u'/' + text(row, s.CPA_Podl) + u'/' + text(row, s.CPA_Diel);
}

bool sameShare(const QVariantList& n, const Source& ns, const QVariantList& o, const Source& os)
{
    return text(n, ns.parcela) == text(o, os.parcela) && text(n, ns.VYM) == text(o, os.VYM)
        && text(n, ns.CIT) == text(o, os.CIT) && text(n, ns.MEN) == text(o, os.MEN)
        && text(n, ns.RCI).trimmed() == text(o, os.RCI).trimmed()
        && asciiUpper(text(n, ns.VLA).trimmed()) == asciiUpper(text(o, os.VLA).trimmed())
        && text(n, ns.CLV) == text(o, os.CLV);
}

QString ownerLine(const QVariantList& o, const Source& s)
{
    const QString pri = text(o, s.PRI);
    const QString mno = text(o, s.MNO);
    if (!(pri + mno).isEmpty())
        return kLineSeparator + u'-' + pri + u' ' + mno + u' ' + text(o, s.ICO);
    return kLineSeparator + u'-' + text(o, s.VLA) + u' ' + text(o, s.ICO);
}

} // namespace

db::Rows compareOwners(const db::Rows& newer, const db::Rows& older, const std::function<bool()>& cancelled)
{
    db::Rows result;
    result.columns = columnNames();
    if (newer.isEmpty())
        return result;
    const Source ns(newer);
    const Source os(older);

    // The older shares of each parcel, in their order.
    QHash<QString, QList<int>> byParcel;
    byParcel.reserve(older.rowCount());
    for (int i = 0; i < older.rowCount(); ++i)
        byParcel[parcelKey(older.rows.at(i), os)].append(i);

    const QList<int> none;
    for (int r = 0; r < newer.rowCount(); ++r) {
        if (cancelled && (r & 255) == 0 && cancelled())
            break;
        const QVariantList& n = newer.rows.at(r);
        const auto it = byParcel.constFind(parcelKey(n, ns));
        const QList<int>& group = it == byParcel.cend() ? none : *it;
        QString collected;
        bool unchanged = false;
        for (int o : group) {
            const QVariantList& old = older.rows.at(o);
            if (sameShare(n, ns, old, os)) {
                unchanged = true;
                break;
            }
            collected += ownerLine(old, os);
        }
        if (unchanged)
            continue;
        QVariantList row(ColumnCount);
        row[CisloParcely] = text(n, ns.CisloParcely).trimmed();
        row[Parcela] = n.at(ns.parcela);
        row[VYM] = n.at(ns.VYM);
        row[CIT] = n.at(ns.CIT);
        row[MEN] = n.at(ns.MEN);
        row[CLV] = n.at(ns.CLV);
        row[VLA] = n.at(ns.VLA);
        row[VLA_1] = collected;
        row[RCI] = n.at(ns.RCI);
        row[CPA_Kmen] = n.at(ns.CPA_Kmen);
        row[CPA_Podl] = n.at(ns.CPA_Podl);
        row[CPA_Diel] = n.at(ns.CPA_Diel);
        result.rows.append(std::move(row));
    }
    return result;
}

} // namespace zmena
