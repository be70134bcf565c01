#pragma once

#include "app/EditSheets/BaseLargeTitleContentSubViewHeaderView.h"

#include <QImage>
#include <QRectF>

class MediaContainer;
class ObjectsChangeObserver;

// The best picture of the edited record at the left of the title, hidden while the record has no
// picture. A click scrolls the editor to its media box, when the editor has one.
class BaseLargeTitleContentSubViewMediaHeaderView : public BaseLargeTitleContentSubViewHeaderView
{
    Q_OBJECT

public:
    // The class of the media box the header scrolls to.
    static constexpr char mediaContentViewClassName[] = "SharedEditSheetContentSubView_MediaContentView";

    explicit BaseLargeTitleContentSubViewMediaHeaderView(BaseLargeTitleContentSubView *subView);
    ~BaseLargeTitleContentSubViewMediaHeaderView() override;

    MediaContainer *mediaContainer() const { return m_mediaContainer; }
    QImage image() const { return m_image; }
    // Reads the thumbnail again; shows the header with one, hides it without.
    void updateMedia();
    QRectF rectForImage() const;
    void teardown() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void mediaChanged();

    MediaContainer *m_mediaContainer = nullptr;
    QImage m_image;
    ObjectsChangeObserver *m_observer = nullptr;
};
