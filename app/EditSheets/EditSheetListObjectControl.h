#pragma once

#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

class ManagedObject;
class QVariantAnimation;

// A list cell that stands for a record: its text with a small picture, and a jump button at the right
// edge that fades in while the pointer is over the cell and asks the sheet's host to open the
// record's editor. The text follows the record by observation, so a rename shows at once without a
// reload of the list.
class EditSheetListObjectControl : public BaseEditSheetListControl
{
    Q_OBJECT
public:
    explicit EditSheetListObjectControl(BaseEditSheetListContentSubViewRowView *row);
    ~EditSheetListObjectControl() override;

    void setLabelString(const QString &text);
    QString labelString() const { return m_text; }
    void setIcon(const QImage &icon);
    QImage icon() const { return m_icon; }
    void setHasPlaceholderColoring(bool placeholder);
    QColor textColor() const { return m_textColor; }
    qreal iconOpacity() const { return m_iconOpacity; }
    void setLabelFontSize(qreal points);

    // The jump button: hidden without a record; otherwise at the alpha of its fade.
    bool isJumpButtonHidden() const { return !m_object; }
    qreal jumpButtonAlpha() const { return m_jumpAlpha; }
    QRect jumpButtonRect() const;
    QRect textRect() const;
    QRect iconRect() const;

    void paint(QPainter &painter) const override;
    bool mousePress(QMouseEvent *event) override;
    bool mouseRelease(QMouseEvent *event) override;
    void setHovered(bool hovered) override;
    // Asks the sheet's host to edit the record, when it has one.
    void jumpToObject();

protected:
    // Starts following object's keyPaths (and forgets it when it goes), then updates.
    void setObservedObject(ManagedObject *object, const QStringList &keyPaths);
    ManagedObject *observedObject() const { return m_object; }
    // Reads text and picture from the record.
    virtual void updateProperties() = 0;
    // The picture's box in the content rectangle.
    virtual QRectF iconBox(const QRect &content) const = 0;
    void setWraps(bool wraps) { m_wraps = wraps; }
    bool wraps() const { return m_wraps; }
    // The text's height for a width, measured as the text is drawn.
    qint64 textHeightForWidth(qint64 width) const;

private:
    void stopObserving();
    void fadeJumpButton(qreal alpha);

    ManagedObject *m_object = nullptr;
    QList<int> m_observations;
    QString m_text;
    QImage m_icon;
    QImage m_jumpImage;
    QColor m_textColor = Qt::black;
    qreal m_iconOpacity = 1.0;
    qreal m_jumpAlpha = 0.0;
    bool m_wraps = true;
    bool m_jumpPressed = false;
    QPointer<QVariantAnimation> m_jumpAnimation;
    mutable EditSheetListTextMeasure m_measure;
};
