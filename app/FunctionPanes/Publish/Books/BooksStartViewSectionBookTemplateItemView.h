#pragma once

#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionItemView.h"

#include <QStringList>

class QTimer;

// The tile of a book template: the pointer moving across it from left to right steps through the
// template's sample pages; a click chooses the template once the double-click interval is over, a
// double click at once, so either starts exactly one new book.
class BooksStartViewSectionBookTemplateItemView : public BooksStartViewSectionItemView
{
    Q_OBJECT
public:
    BooksStartViewSectionBookTemplateItemView(
        const QString &templateClassName, const QRect &frame, QWidget *parent = nullptr);
    ~BooksStartViewSectionBookTemplateItemView() override;

    QString templateClassName() const { return m_templateClassName; }
    QStringList templateThumbnailNames() const { return m_templateThumbnailNames; }
    int currentIndex() const { return m_currentIndex; }
    bool mouseIsInside() const { return m_mouseIsInside; }
    QString title() const override;
    QImage thumbnail() override;

    // The thumbnail for the pointer at x in the tile.
    static int indexForPosition(qreal x, qreal width, int count);
    void updateIndex(qreal x);
    void delayedCallDelegateForSelectionOfTemplate();
    bool hasPendingChoice() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void cancelPendingChoice();

    QString m_templateClassName;
    QStringList m_templateThumbnailNames;
    int m_currentIndex = 0;
    bool m_mouseIsInside = false;
    QTimer *m_choiceTimer = nullptr;
};
