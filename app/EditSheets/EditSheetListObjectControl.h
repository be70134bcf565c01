#pragma once

#include "app/EditSheets/BaseEditSheetListContentSubView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"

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
class EditSheetListObjectControl : public EditSheetListLabelControl
{
    Q_OBJECT
public:
    explicit EditSheetListObjectControl(BaseEditSheetListContentSubViewRowView *row);
    ~EditSheetListObjectControl() override;

    // The jump button: hidden without a record; otherwise at the alpha of its fade.
    bool isJumpButtonHidden() const { return !m_object; }
    qreal jumpButtonAlpha() const { return m_jumpAlpha; }
    QRect jumpButtonRect() const;
    QRect textRect() const override;
    QRect iconRect() const override;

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
    // Wrapping (true) or truncating in the middle.
    void setTextWraps(bool wraps)
    {
        m_wrapsText = wraps;
        setWraps(wraps);
    }
    // The text's height for a width, measured as the text is drawn.
    qint64 textHeightForWidth(qint64 width) const;

private:
    void stopObserving();
    void fadeJumpButton(qreal alpha);

    ManagedObject *m_object = nullptr;
    QList<int> m_observations;
    QImage m_jumpImage;
    qreal m_jumpAlpha = 0.0;
    bool m_jumpPressed = false;
    bool m_wrapsText = true;
    QPointer<QVariantAnimation> m_jumpAnimation;
    mutable EditSheetListTextMeasure m_measure;
};
