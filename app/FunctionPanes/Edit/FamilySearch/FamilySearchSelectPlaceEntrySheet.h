#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"

#include <QList>
#include <QPointer>

#include <functional>

class AquaSelectionTableView;
class QLabel;
class QPushButton;
class QStandardItemModel;

// Asks which of the service's standard places a place's text stands for. Select answers the
// selected place, Skip answers none (the text goes as it is); both close the sheet. Closed any other
// way (a logout) it answers nobody.
class FamilySearchSelectPlaceEntrySheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    using Answer = std::function<void(const PlaceFamilySearchEntry *)>;

    FamilySearchSelectPlaceEntrySheet(
        const QList<PlaceFamilySearchEntry> &placeEntries, const QString &question, const Answer &answer);
    ~FamilySearchSelectPlaceEntrySheet() override;

    using BaseFamilySearchSheet::openAsSheetModalForWindow;
    // Opens on window and lets the sheet go once it is closed.
    Q_INVOKABLE void openAsSheetModalForWindow(QWidget *window);

    const QList<PlaceFamilySearchEntry> &placeEntries() const { return m_placeEntries; }
    // The place selected in the list, or none.
    const PlaceFamilySearchEntry *selectedPlaceEntry() const;
    AquaSelectionTableView *tableView() const { return m_tableView; }
    QLabel *questionLabel() const { return m_questionLabel; }
    QPushButton *selectButton() const { return m_selectButton; }
    QPushButton *skipButton() const { return m_skipButton; }

    void selectPlace();
    void skip();

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(400, 200); }
    void nibDidLoad() override;
    void sheetDidAppear() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void updateButtons();

    QList<PlaceFamilySearchEntry> m_placeEntries;
    QString m_question;
    Answer m_answer;
    QPointer<AquaSelectionTableView> m_tableView;
    QPointer<QStandardItemModel> m_model;
    QPointer<QLabel> m_questionLabel;
    QPointer<QPushButton> m_selectButton;
    QPointer<QPushButton> m_skipButton;
};
