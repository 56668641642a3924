// The grid-header helpers of CKiszolgalo. They live apart from the other helpers so that a program
// that uses only the file and text helpers links without the widget library.
#include "core/CKiszolgalo.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

QPolygon CKiszolgalo::headerTriangle(const QRect& Rect)
{
    const QRect r = Rect.translated(0, -Rect.top());
    const int a = r.height() / 3;
    const int right = r.left() + r.width();
    return QPolygon({QPoint(right - a, a), QPoint(right - 3 * a, a), QPoint(right - 2 * a, 3 * a)});
}

void CKiszolgalo::drawdbgridheaderTriangle(QPainter* painter, const QRect& Rect, const QString& fieldName,
                                           bool selected, const QStringList& dbgridColNames)
{
    if (!selected || !dbgridColNames.contains(fieldName))
        return;
    painter->save();
    painter->setPen(Qt::red);
    painter->setBrush(Qt::red);
    painter->drawPolygon(headerTriangle(Rect));
    painter->restore();
}

void CKiszolgalo::SetDBGridColumn(const QStringList& captions, QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    for (int i = 0; i < captions.size(); ++i) {
        if (model) {
            model->setHeaderData(i, Qt::Horizontal, captions[i], Qt::DisplayRole);
            model->setHeaderData(i, Qt::Horizontal, bold, Qt::FontRole);
        }
        const int w = fm.horizontalAdvance(captions[i]);
        grid->setColumnWidth(i, w + w / 2);
    }
}
