#pragma once

#include "app/Controls/TableViewDataSource.h"
#include "app/MainWindow/OptionsPresenter.h"

#include <QPointer>

class QPushButton;
class QTableView;
class ResearchAssistantPane;

// The research assistant's options: a table of the kinds of questions, each with a box that
// switches it on or off, and the buttons that ask answered or postponed questions again.
class ResearchAssistantOptionsPresenter : public OptionsPresenter, public TableViewDataSource
{
    Q_OBJECT
public:
    ResearchAssistantOptionsPresenter(BaseOptionsController *optionsController, const QString &nibName);

    QTableView *tableView() const { return m_tableView; }
    QPushButton *resetAllQuestionsButton() const { return m_resetAllQuestionsButton; }
    QPushButton *resetAllLaterQuestionsButton() const { return m_resetAllLaterQuestionsButton; }
    void resetAllQuestions();
    void resetAllLaterQuestions();

    int numberOfRowsInTableView() const override;
    QVariant tableViewObjectValue(const QString &column, int row) const override;
    void tableViewSetObjectValue(const QVariant &value, const QString &column, int row) override;
    bool tableViewIsCellEditable(const QString &column, int row) const override;

private:
    QStringList disabledQuestionClassNames() const;
    ResearchAssistantPane *pane() const;

    QPointer<QTableView> m_tableView;
    QPointer<TableViewDataSourceModel> m_model;
    QPointer<QPushButton> m_resetAllQuestionsButton;
    QPointer<QPushButton> m_resetAllLaterQuestionsButton;
};
