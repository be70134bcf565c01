#pragma once

#include "app/Controls/AquaSelectionOutlineView.h"

class AquaSelectionEmptyListText;

// A selection outline with the informative text of an empty list (see AquaSelectionInfoTableView).
class AquaSelectionInfoOutlineView : public AquaSelectionOutlineView
{
    Q_OBJECT
public:
    explicit AquaSelectionInfoOutlineView(QWidget *parent = nullptr);

    QString emptyListInformativeString() const;
    void setEmptyListInformativeString(const QString &string);
    void setEmptyListInformativeStringFontSize(int size);
    void setShowEmptyListInformativeString(bool show);
    void setShowEmptyListInformativeStringBorder(bool border);
    bool shouldDrawEmptyInformationString() const;

    void startCheckTimer();
    void stopCheckTimer();
    bool isCheckPending() const;

    void setModel(QAbstractItemModel *model) override;
    void reloadData();

protected:
    void drawOverlayInClipRect(QPainter *painter, const QRect &clip) override;

private:
    AquaSelectionEmptyListText *m_emptyText = nullptr;
    QList<QMetaObject::Connection> m_checkConnections;
};
