#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

// The current record of a data view: the values of the grid's current row, copied, by column
// name (matched without regard to case). Empty when the view has no current row. A plain value.
struct ViewRecord
{
    QStringList columns;
    QVariantList values;

    bool isEmpty() const { return values.isEmpty(); }
    // Null when the column is absent or the record empty.
    QVariant value(const QString& column) const;
};

// The open cadastral area as the features of the main window see it, in place of the window
// itself: which area is open and where its database is, the "child window open" state (no
// mouse-wheel translation while a modal child window such as the map runs), and the signals of
// the area's life.
//
// Holders of the area database (a data module, a map reader, a cache) connect to
// areaAboutToBeDeleted and release everything of that area there; whoever deletes an area's
// files calls releaseArea() first. The main window itself is such a holder: it closes the area
// when the open one is released. One instance, owned by the main window; GUI thread only.
class AreaSession : public QObject
{
    Q_OBJECT
public:
    explicit AreaSession(QObject* parent = nullptr);

    // The open area: its dbName (empty while none is open) and its database file.
    bool isOpen() const { return !mDbName.isEmpty(); }
    QString dbName() const { return mDbName; }
    QString databasePath() const;

    // A modal child window runs (the map window): set around its exec(). ChildWindow does it for
    // a scope.
    bool childWindowOpen() const { return mChildWindow; }
    void setChildWindowOpen(bool open) { mChildWindow = open; }
    class ChildWindow
    {
    public:
        explicit ChildWindow(AreaSession& session) : mSession(session), mWas(session.childWindowOpen())
        {
            mSession.setChildWindowOpen(true);
        }
        ~ChildWindow() { mSession.setChildWindowOpen(mWas); }
        ChildWindow(const ChildWindow&) = delete;
        ChildWindow& operator=(const ChildWindow&) = delete;

    private:
        AreaSession& mSession;
        bool mWas;
    };

    // Before an area's files are deleted: emits areaAboutToBeDeleted, on which every holder of
    // that area lets it go; when it is the open area, the main window closes it afterwards
    // (areaClosed follows), so during the signal dbName() still names it.
    void releaseArea(const QString& dbName);

    // The main window's side: what closes the open area when it is released, and the notices of
    // an area opened (its views are loaded) and closed.
    struct Source
    {
        std::function<void()> closeArea;
    };
    void setSource(Source source) { mSource = std::move(source); }
    void setOpened(const QString& dbName);
    void setClosed();

signals:
    void areaOpened(const QString& dbName);
    void areaClosed(const QString& dbName);
    void areaAboutToBeDeleted(const QString& dbName);

private:
    Source mSource;
    QString mDbName;
    bool mChildWindow = false;
};
