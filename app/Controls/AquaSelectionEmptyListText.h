#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QAbstractItemView;
class QPainter;
class QTimer;

// The informative text an empty list shows in its middle, shared by the info tables and outlines.
//
// Each reload (or new text) starts a 0.5 s check; while it runs the text is hidden, so a list that is
// refilled at once never flashes it. The text shows only while the list has no rows, it may be shown,
// it is not empty and the setting "showHelpTextInEmptyList" is on.
class AquaSelectionEmptyListText : public QObject
{
    Q_OBJECT
public:
    explicit AquaSelectionEmptyListText(QAbstractItemView *list);
    ~AquaSelectionEmptyListText() override;

    QString string() const { return m_string; }
    void setString(const QString &string);
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    bool show() const { return m_show; }
    void setShow(bool show) { m_show = show; }
    bool showBorder() const { return m_showBorder; }
    void setShowBorder(bool border) { m_showBorder = border; }

    void startCheckTimer();
    void stopCheckTimer();
    bool isCheckPending() const { return m_checkTimer != nullptr; }
    bool shouldDraw() const;
    // Draws over the list's viewport when it should.
    void drawInViewport(QPainter *painter);
    // Every change of the model's rows (and a new model) starts the check.
    void watchModel(QAbstractItemModel *model);
    // Reads the rows again and starts the check.
    void reload();

private:
    void checkTimerFired();
    int rowCount() const;

    QPointer<QAbstractItemView> m_list;
    QString m_string;
    int m_fontSize = -1;
    bool m_show = true;
    bool m_showBorder = true;
    QTimer *m_checkTimer = nullptr;
    QList<QMetaObject::Connection> m_modelConnections;
};

// The empty-list text's interface of the info tables and outlines.
class AquaSelectionEmptyListTextOwner
{
public:
    QString emptyListInformativeString() const { return m_emptyText->string(); }
    void setEmptyListInformativeString(const QString &string) { m_emptyText->setString(string); }
    // -1 chooses the size from the list's size. None of these redraws by itself.
    void setEmptyListInformativeStringFontSize(int size) { m_emptyText->setFontSize(size); }
    void setShowEmptyListInformativeString(bool show) { m_emptyText->setShow(show); }
    void setShowEmptyListInformativeStringBorder(bool border) { m_emptyText->setShowBorder(border); }
    bool shouldDrawEmptyInformationString() const { return m_emptyText->shouldDraw(); }

    void startCheckTimer() { m_emptyText->startCheckTimer(); }
    void stopCheckTimer() { m_emptyText->stopCheckTimer(); }
    bool isCheckPending() const { return m_emptyText->isCheckPending(); }

protected:
    explicit AquaSelectionEmptyListTextOwner(QAbstractItemView *list)
        : m_emptyText(new AquaSelectionEmptyListText(list))
    {
    }
    AquaSelectionEmptyListText *emptyListText() const { return m_emptyText; }

private:
    AquaSelectionEmptyListText *m_emptyText; // a child of the list
};
