#pragma once

#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"

class KeyValueCoding;
class LightBorderedPopUpButton;
class QMenu;

// A form of two label-and-field columns side by side with a gap between them (columns 0 and 1, the
// gap 2, then 3 and 4), as the source and to-do editors show their information. Each label column is
// as wide as its widest label; the left pair takes leftShare of the width, the gap gapShare and the
// right pair rightShare.
class EditSheetTwoFormColumnsContentSubView : public BaseEditSheetControlMatrixContentSubView
{
    Q_OBJECT
public:
    EditSheetTwoFormColumnsContentSubView(EditSheetView *sheet, EditSheetViewContentView *contentView,
        float leftShare, float gapShare, float rightShare);

    qint64 numberOfControlColumns() override { return 5; }
    float percentageWidthOfColumn(qint64 column, qint64 width) override;
    QRectF controlFrameOfControl(QWidget *control, const QRectF &bounds, qint64 row, qint64 column) override;
    // The left form (columns 0 and 1) is walked before the right one.
    qint64 formOfColumn(qint64 column) override { return column >= 2 ? 1 : 0; }

    // A pop-up of a value menu whose items carry the menu items' tags, for a "selectedTag" binding.
    LightBorderedPopUpButton *taggedPopUpButtonWithMenu(QMenu *menu);
    // Binds a text field or a date field's text by "value" to object's key; unbinds it again.
    static void bindTextControl(QWidget *control, KeyValueCoding *object, const QString &key);
    static void unbindTextControl(QWidget *control);

private:
    float m_leftShare;
    float m_gapShare;
    float m_rightShare;
};
