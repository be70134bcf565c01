#pragma once

#include <QDateTime>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class WelcomeWindowDatabasesView;

// A clickable square of the welcome window's list of databases. The list asks each tile for its
// identifier, its sort date and its size; a tile turns clicks into didClickView (one click) and
// didDoubleClickView (any more), the right button included.
class WelcomeWindowDatabasesBaseFileView : public QWidget
{
    Q_OBJECT
public:
    WelcomeWindowDatabasesBaseFileView(const QRect &frame, WelcomeWindowDatabasesView *databasesView);
    ~WelcomeWindowDatabasesBaseFileView() override;

    virtual QString identifier() const { return QString(); }
    virtual QSize requiredSize() const { return QSize(180, 210); }
    virtual QDateTime dateForSorting() const { return QDateTime(); }
    virtual void update();
    virtual void didClickView() { }
    virtual void didDoubleClickView() { }
    virtual void didHover() { }
    virtual void didUnhover() { }
    // The tile fades and grows in; the welcome window animates whatever the animation setting says.
    virtual void willAppearInDatabasesView();
    // Places the tile's parts at once (also while the window is not on screen yet).
    virtual void layoutTile() { }

    WelcomeWindowDatabasesView *databasesView() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPointer<WelcomeWindowDatabasesView> m_databasesView;
    int m_clickCount = 0;
};
