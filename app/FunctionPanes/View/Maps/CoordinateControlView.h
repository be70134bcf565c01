#pragma once

#include "app/EditSheets/SharedContent/PlaceCoordinatesLookup.h"

#include <QPointer>
#include <QWidget>

class ObjectsChangeObserver;
class Place;

// A small framed field showing the latitude (mode 0) or the longitude (any other mode) of a place
// as readable text, redrawn whenever the coordinate changes. Clicked while editable, it opens the
// entry popover (CoordinateWidget) for that half of the coordinate.
class CoordinateControlView : public QWidget, public CoordinateControl
{
    Q_OBJECT
public:
    explicit CoordinateControlView(int mode, QWidget *parent = nullptr);
    ~CoordinateControlView() override;

    int mode() const { return m_mode; }
    Place *place() const { return m_place; }
    void setPlace(Place *place) override;
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) override { m_editable = editable; }
    // The text shown: empty without a coordinate.
    QString displayedText() const override;
    // Opens the entry popover when editable; answers it (null when not opened).
    class CoordinateWidget *openCoordinatesWidget();

    QSize sizeHint() const override { return QSize(100, 24); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_mode;
    Place *m_place = nullptr;
    bool m_editable = false;
    ObjectsChangeObserver *m_observer = nullptr;
};
