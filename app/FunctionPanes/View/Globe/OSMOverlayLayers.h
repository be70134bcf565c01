#pragma once

#include "KinweaveCore/Drawing/DrawingLayer.h"

#include <QPointer>
#include <QRectF>
#include <QUrl>

class DropShadowLayer;
class QWidget;
class TextLayer;

// What the overlay layers ask of the view they lie over.
class OSMOverlayHost
{
public:
    virtual ~OSMOverlayHost() = default;
    // The view's bounds, in the overlay's coordinates.
    virtual QRectF overlayViewBounds() const = 0;
    // Every overlay layer takes its frame for the view's bounds again.
    virtual void adjustLayerFrames() = 0;
    // Whether a change of opacity is animated.
    virtual bool animatesOverlays() const { return true; }
};

// An overlay layer that takes the mouse: a press, a drag and a release at a point of the layer's own
// space. Unless a subclass takes them, they go on to the superlayer when that takes them too.
class OSMResponderLayer : public DrawingLayer
{
    Q_OBJECT
public:
    using DrawingLayer::DrawingLayer;
    virtual void selectionDownAtPoint(const QPointF &point);
    virtual void selectionDraggedToPoint(const QPointF &point);
    virtual void selectionUpAtPoint(const QPointF &point);

private:
    OSMResponderLayer *responderSuperlayer(QPointF &point) const;
};

// A panel in the middle of the view: a warning sign over a text, shown only while it has a text
// (the globe's "no persons" message). At most 300 wide; a longer text makes it taller.
class OSMInfoLayer : public DrawingLayer
{
    Q_OBJECT
public:
    explicit OSMInfoLayer(OSMOverlayHost *view, QObject *parent = nullptr);

    void setInfoText(const QString &text);
    QString infoText() const;
    QRectF frameForViewBounds(const QRectF &bounds);
    void updateSizes();
    void layoutSublayers();
    TextLayer *infoTextLayer() const { return m_infoTextLayer; }
    DrawingLayer *iconLayer() const { return m_iconLayer; }

private:
    TextLayer *m_infoTextLayer;
    DrawingLayer *m_iconLayer;
    OSMOverlayHost *m_openGLView;
    qreal m_border = 10, m_textHeight = 0, m_textWidth = 280, m_iconSize = 100;
};

// An icon at the upper left corner that appears when a map tile could not be had and stays for the
// life of the view; with the mouse over it, it widens to the right to explain itself.
class OSMConnectionProblemLayer : public DrawingLayer
{
    Q_OBJECT
public:
    explicit OSMConnectionProblemLayer(OSMOverlayHost *view, QObject *parent = nullptr);

    void setDisconnected(bool disconnected);
    bool isDisconnected() const { return m_disconnected; }
    void setShowInfoText(bool show);
    bool showInfoText() const { return m_showInfoText; }
    QRectF frameForViewBounds(const QRectF &bounds);
    void updateSizes();
    void layoutSublayers();
    void updateSublayerLayout();
    TextLayer *infoTextLayer() const { return m_infoTextLayer; }
    DrawingLayer *iconLayer() const { return m_iconLayer; }

private:
    DrawingLayer *m_iconLayer;
    TextLayer *m_infoTextLayer;
    OSMOverlayHost *m_openGLView;
    qreal m_border = 10, m_textWidth = 0, m_textHeight = 0, m_iconSize = 64;
    bool m_showInfoText = true;
    bool m_disconnected = false;
};

// Takes the click on the attribution: opens its page on release.
class OSMCopyrightHitLayer : public OSMResponderLayer
{
    Q_OBJECT
public:
    using OSMResponderLayer::OSMResponderLayer;
    void setPage(const QUrl &page) { m_page = page; }
    QUrl page() const { return m_page; }
    void selectionDownAtPoint(const QPointF &point) override;
    void selectionDraggedToPoint(const QPointF &point) override;
    void selectionUpAtPoint(const QPointF &point) override;

private:
    QUrl m_page;
};

// The map's attribution at the lower left corner, over the globe.
class OSMCopyrightLayer : public DrawingLayer
{
    Q_OBJECT
public:
    explicit OSMCopyrightLayer(OSMOverlayHost *view, QObject *parent = nullptr);

    void setCopyRightText(const QString &text);
    QString copyRightText() const;
    // The text and page of tiles from a server, or of the offline world map.
    void setTilesFromServer(bool fromServer);
    QRectF frameForViewBounds(const QRectF &bounds);
    void updateSizes();
    void layoutSublayers();
    TextLayer *textLayer() const { return m_textLayer; }
    OSMCopyrightHitLayer *hitLayer() const { return m_hitLayer; }

    static QUrl serverTilesPage();
    static QUrl offlineMapPage();

private:
    OSMOverlayHost *m_openGLView;
    TextLayer *m_textLayer;
    OSMCopyrightHitLayer *m_hitLayer;
    DropShadowLayer *m_textShadow;
    qreal m_border = 10;
};

// The overlay layers of a globe view, in its overlay layer tree: the information panel, the
// connection-problem icon and the attribution. It follows the view's size and routes the view's mouse
// to them: hit-tested front to back, a press, drags and the release go to the responder layer hit,
// and moving over the connection-problem icon widens it.
class OSMOverlayLayers : public QObject, public OSMOverlayHost
{
    Q_OBJECT
public:
    // Adds the layers to root (the view's overlay root layer) and watches view.
    OSMOverlayLayers(QWidget *view, DrawingLayer *root, QObject *parent = nullptr);
    ~OSMOverlayLayers() override;

    OSMInfoLayer *infoLayer() const { return m_infoLayer; }
    OSMConnectionProblemLayer *connectionProblemLayer() const { return m_connectionProblemLayer; }
    OSMCopyrightLayer *copyrightLayer() const { return m_copyrightLayer; }

    QRectF overlayViewBounds() const override;
    void adjustLayerFrames() override;
    bool animatesOverlays() const override;

    bool mousePressed(const QPointF &point);
    void mouseMoved(const QPointF &point, bool buttonDown);
    bool mouseReleased(const QPointF &point);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_view;
    QPointer<DrawingLayer> m_root;
    OSMInfoLayer *m_infoLayer;
    OSMConnectionProblemLayer *m_connectionProblemLayer;
    OSMCopyrightLayer *m_copyrightLayer;
    DropShadowLayer *m_infoShadow;
    DropShadowLayer *m_connectionProblemShadow;
    QPointer<OSMResponderLayer> m_tracked;
};
