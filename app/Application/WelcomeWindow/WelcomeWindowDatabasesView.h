#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class DatabasesManagerDatabaseInfo;
class QMimeData;
class QScrollArea;
class WelcomeWindowDatabasesBaseFileView;
class WelcomeWindowDatabasesDatabaseFileView;

// The welcome window's list of databases: a tile per database of the databases manager between a
// tile that creates a tree and one that imports a GEDCOM file, newest first, in centred rows that
// fill the visible width, and centred vertically when shorter than the visible area. It follows
// the databases manager while it sits in a window, reusing tiles by identifier, and opens database
// packages and GEDCOM files dropped on it.
class WelcomeWindowDatabasesView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sideMargin = 24;
    static constexpr int topMargin = 32;
    static constexpr int rowGap = 32;
    static constexpr int bottomMargin = 32;
    static constexpr int emptyHeight = 64;

    explicit WelcomeWindowDatabasesView(const QRect &frame = QRect(0, 0, 100, 100));
    ~WelcomeWindowDatabasesView() override;

    void rebuildViews();
    void suspendUpdatesUntilDate(const QDateTime &date) { m_suspendUpdatesUntilDate = date; }
    QDateTime suspendUpdatesUntilDate() const { return m_suspendUpdatesUntilDate; }
    void layoutViewsWithAnimationsEnabled(bool animationsEnabled);
    int requiredHeightForWidth(int width) const;

    WelcomeWindowDatabasesBaseFileView *findFileViewForIdentifier(const QString &identifier) const;
    WelcomeWindowDatabasesDatabaseFileView *findOrCreateDatabaseFileViewForDatabaseInfo(
        DatabasesManagerDatabaseInfo *info);
    WelcomeWindowDatabasesBaseFileView *findOrCreateCreateTreeFileView();
    WelcomeWindowDatabasesBaseFileView *findOrCreateImportTreeFileView();
    QList<WelcomeWindowDatabasesBaseFileView *> currentFileViews() const;
    QSet<QString> databaseInfoDatabaseNamesUsedDuringLastUpdate() const { return m_names; }
    int rebuildCount() const { return m_rebuildCount; }

    void scrollTileIntoView(QWidget *tile);
    // Makes the window taller, as far as its screen allows, until no row of tiles is out of sight;
    // a window the user made smaller is left alone until another tile comes.
    void growWindowToShowEveryTile();
    // Whether a drop of path would be opened: database packages and GEDCOM files by their extension.
    static bool acceptsDroppedPath(const QString &path);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QScrollArea *enclosingScrollArea() const;
    void attachmentChanged();
    void stopObserving();
    template<class Tile>
    WelcomeWindowDatabasesBaseFileView *findOrCreate(const QString &identifier);
    static QString droppedPath(const QMimeData *data);

    QList<QPointer<WelcomeWindowDatabasesBaseFileView>> m_currentFileViews;
    QSet<QString> m_names;
    QDateTime m_suspendUpdatesUntilDate;
    QPointer<QWidget> m_observedViewport;
    bool m_observing = false;
    int m_rebuildCount = 0;
};
