#pragma once

#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionItemView.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class BooksStartView;

// One titled section of the library: its tiles in a grid of as many columns as the width holds (at
// least one), the spare width shared out evenly between the columns.
class BooksStartViewSectionView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal titleHeight = 55;
    static constexpr qreal minimalHorizontalSpacing = 20;
    static constexpr qreal verticalSpacing = 20;
    static constexpr qreal inset = 10;

    explicit BooksStartViewSectionView(const QString &title, QWidget *parent = nullptr);
    ~BooksStartViewSectionView() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    BooksStartView *booksStartView() const { return m_booksStartView; }
    void setBooksStartView(BooksStartView *view) { m_booksStartView = view; }
    QList<BooksStartViewSectionItemView *> sectionItemViews() const;

    void addSectionItemView(BooksStartViewSectionItemView *view);
    qreal heightForWidth(qreal width) const;
    // The grid: how many columns a section of that width shows, and the frame of the tile at index.
    static int numberOfColumnsForWidth(qreal width);
    static QRectF frameOfItemAtIndex(int index, qreal width);
    void layoutItems();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    BooksStartView *m_booksStartView = nullptr; // the library clears it when the section leaves
    QList<QPointer<BooksStartViewSectionItemView>> m_sectionItemViews;
};
