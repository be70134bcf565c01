#pragma once

#include <QPointer>
#include <QWidget>

class EditSheetView;

// A bar above or below the blocks of an edit sheet. The sheet asks it for its height at a width,
// gives it that much room (or less, letting it scroll) and tears it down when the root object
// changes.
class BaseEditSheetBorderBarView : public QWidget
{
    Q_OBJECT

public:
    explicit BaseEditSheetBorderBarView(QWidget *parent = nullptr);

    EditSheetView *editSheetView() const;
    void setEditSheetView(EditSheetView *sheet);

    virtual void layoutSubviewsForWidth(qint64 width);
    // The base answers its size hint's height.
    virtual qint64 requiredHeightForWidth(qint64 width);
    virtual void teardown();

private:
    QPointer<EditSheetView> m_editSheetView;
};
