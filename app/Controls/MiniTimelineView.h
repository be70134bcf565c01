#pragma once

#include "KinweaveCore/InteractiveTree/MiniTimelineLayout.h"

#include <QPointer>
#include <QWidget>

class MiniTimelineViewDelegate;
class Person;

// The small timeline of a person's life with the lives of the persons around it (see
// MiniTimelineLayout). A click on a person or an event mark goes to the delegate: a QObject that is
// a MiniTimelineViewDelegate, not owned.
class MiniTimelineView : public QWidget
{
    Q_OBJECT
public:
    MiniTimelineView(const QRect &frame, Person *rootPerson,
        const QList<Person *> &additionalPersonsToDisplay, QObject *delegate, QWidget *parent = nullptr);

    int requiredHeightForWidth(int width) const;
    const MiniTimelineLayout &layout() const { return m_layout; }
    Person *rootPerson() const { return m_rootPerson; }
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    // What a click at a point of the view means (none for empty space).
    ManagedObject *objectAtPoint(const QPointF &point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    Person *m_rootPerson = nullptr;
    MiniTimelineLayout m_layout;
    QPointer<QObject> m_delegate;
    ManagedObject *m_pressedObject = nullptr;
};
