#pragma once

#include "app/Controls/AquaSelectionTableView.h"

class AquaSelectionEmptyListText;

// A selection table that shows an informative text in its middle while it is empty (see
// AquaSelectionEmptyListText): every reload, new model or change of the rows hides the text for
// 0.5 s before it may show.
class AquaSelectionInfoTableView : public AquaSelectionTableView
{
    Q_OBJECT
public:
    explicit AquaSelectionInfoTableView(QWidget *parent = nullptr);

    QString emptyListInformativeString() const;
    void setEmptyListInformativeString(const QString &string);
    // -1 chooses the size from the list's size. None of these redraws by itself.
    void setEmptyListInformativeStringFontSize(int size);
    void setShowEmptyListInformativeString(bool show);
    void setShowEmptyListInformativeStringBorder(bool border);
    bool shouldDrawEmptyInformationString() const;

    void startCheckTimer();
    void stopCheckTimer();
    bool isCheckPending() const;

    void setModel(QAbstractItemModel *model) override;
    // Resets the view (the rows are read again) and starts the check.
    void reloadData();

protected:
    void drawOverlayInClipRect(QPainter *painter, const QRect &clip) override;

private:
    AquaSelectionEmptyListText *m_emptyText = nullptr;
    QList<QMetaObject::Connection> m_modelConnections;
};
