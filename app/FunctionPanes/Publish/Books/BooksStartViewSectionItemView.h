#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class BooksStartView;
class BooksStartViewSectionView;

// A tile of the library: a thumbnail over a title and a second line. The tile of a book and the tile
// of a template say what they show.
class BooksStartViewSectionItemView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal additionalInformationHeight = 15;
    static constexpr qreal titleHeight = 20;
    static constexpr qreal verticalSpacing = 10;
    static constexpr qreal inset = 2;

    explicit BooksStartViewSectionItemView(const QRect &frame, QWidget *parent = nullptr);
    ~BooksStartViewSectionItemView() override;

    // Every tile has this size.
    static QSizeF itemSize() { return QSizeF(200, 240); }

    BooksStartViewSectionView *sectionView() const { return m_sectionView; }
    void setSectionView(BooksStartViewSectionView *view) { m_sectionView = view; }
    BooksStartView *booksStartView() const;

    QImage cachedThumbnail() const { return m_cachedThumbnail; }
    void setCachedThumbnail(const QImage &image) { m_cachedThumbnail = image; }
    virtual QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    virtual QString additionalInformation() const { return m_additionalInformation; }
    void setAdditionalInformation(const QString &text) { m_additionalInformation = text; }
    qreal shadowBlurRadius() const { return m_shadowBlurRadius; }
    void setShadowBlurRadius(qreal radius) { m_shadowBlurRadius = radius; }

    virtual QImage thumbnail() { return QImage(); }
    QSizeF sizeForImage() const;
    // Where the thumbnail (or the placeholder) is drawn.
    QRectF imageRect();
    bool isSelected() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage shownImage();

    BooksStartViewSectionView *m_sectionView = nullptr; // the section owns the tile
    QImage m_cachedThumbnail;
    QString m_title;
    QString m_additionalInformation;
    qreal m_shadowBlurRadius = 2;
};
