#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>

class CheckBoxSelectionView;
class Label;
class ManagedObjectContext;

namespace ListKeys {
// The identifier of the private flag's row among the label rows.
inline constexpr char SelectLabelsWidgetPrivateRowIdentifier[] = "PRIVATE";
} // namespace ListKeys

// The popover in which the labels and the private flag of one object are ticked. Every tick is
// reported at once, the labels to one callback and the flag to the other; the widget itself writes
// nothing. Its button opens the label editor on the given window.
class SelectLabelsWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    using LabelsChangesAction = std::function<void(const QSet<Label *> &labels, SelectLabelsWidget *widget)>;
    using IsPrivateChangesAction = std::function<void(bool isPrivate, SelectLabelsWidget *widget)>;

    SelectLabelsWidget(const QList<Label *> &selectedLabels, bool isPrivate, ManagedObjectContext *context,
        QWidget *windowForSheet, QObject *parent = nullptr);
    ~SelectLabelsWidget() override;

    void setChangesTarget(QObject *target) { m_changesTarget = target; }
    void setChangesAction(LabelsChangesAction action) { m_changesAction = std::move(action); }
    void setIsPrivateChangesTarget(QObject *target) { m_isPrivateChangesTarget = target; }
    void setIsPrivateChangesAction(IsPrivateChangesAction action)
    {
        m_isPrivateChangesAction = std::move(action);
    }

    CheckBoxSelectionView *checkBoxSelectionView() const { return m_checkBoxSelectionView; }
    QWidget *windowForSheet() const { return m_windowForSheet; }

    void checkBoxSelectionViewChanged(CheckBoxSelectionView *view);

    // The rows of every other list of labels with the private flag: one per label of the database
    // (ticked when selected), sorted by title, then the private flag's row last.
    static void addLabelRows(CheckBoxSelectionView *view, ManagedObjectContext *context,
        const QList<Label *> &selectedLabels, bool isPrivate);
    // The labels ticked in such a list (a label removed meanwhile is left out) and the flag's tick.
    static QSet<Label *> checkedLabels(
        const CheckBoxSelectionView *view, ManagedObjectContext *context, bool *isPrivate);
    void openEditLabelsSheet();
    void widgetDidOpen() override;

private:
    QPointer<CheckBoxSelectionView> m_checkBoxSelectionView;
    QPointer<ManagedObjectContext> m_context;
    QPointer<QWidget> m_windowForSheet;
    QPointer<QObject> m_changesTarget;
    LabelsChangesAction m_changesAction;
    QPointer<QObject> m_isPrivateChangesTarget;
    IsPrivateChangesAction m_isPrivateChangesAction;
};
