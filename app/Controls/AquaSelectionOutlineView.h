#pragma once

#include "app/Controls/AquaSelectionDoubleAction.h"

#include <QPointer>
#include <QTreeView>

// An outline in the look of the selection tables (see AquaSelectionTableView): tinted selection,
// stripes past the last row, Return running the double action.
class AquaSelectionOutlineView : public QTreeView, public AquaSelectionDoubleAction
{
    Q_OBJECT
public:
    // The role under which a row's model object is read for the contextual menu.
    static constexpr int ObjectRole = Qt::UserRole + 0x4b00;

    explicit AquaSelectionOutlineView(QWidget *parent = nullptr);

    bool useAlternateColorIfNotFirstResponder() const { return m_useAlternateColorIfNotFirstResponder; }
    void setUseAlternateColorIfNotFirstResponder(bool use);
    QColor alternateBackgroundColor() const;

    // The rows shown (expanded descendants included); counted again after the tree changed.
    int visibleRowCount() const;
    void setModel(QAbstractItemModel *model) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void drawRow(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    virtual void drawOverlayInClipRect(QPainter *, const QRect &) { }

private:
    QModelIndex lastVisibleIndex() const;
    void forgetRowCount() { m_visibleRowCount = -1; }

    bool m_useAlternateColorIfNotFirstResponder = true;
    mutable int m_visibleRowCount = -1;
    QList<QMetaObject::Connection> m_modelConnections;
};
