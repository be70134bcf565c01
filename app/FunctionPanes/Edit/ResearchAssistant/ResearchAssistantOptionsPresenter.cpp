/*
 * Shows the question kinds as table rows and turns clicks on their boxes into changes of one
 * stored list, the class names of the kinds switched off. The presenter keeps no copy of that
 * list: each read and each write goes through the options controller. Rows are positions in the
 * assistant's list of question classes, so both reading and writing depend on its order. The two
 * reset buttons act on the pane, which is reached through the controller's saving delegate.
 */
#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantOptionsPresenter.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Lists/SelectionWidgets.h"

#include <QMessageBox>
#include <QTableView>

#include "app/FunctionPanes/Edit/ResearchAssistant/ResearchAssistantPane.h"

#include "KinweaveCore/Research/ResearchAssistant.h"

#include "platform/Localization.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

KW_REGISTER_OPTIONS_PRESENTER(ResearchAssistantOptionsPresenter)

namespace {
using namespace ResearchAssistantPaneKeys;

QString text(const char *key)
{
    return L(TextTable, key);
}
} // namespace

ResearchAssistantOptionsPresenter::ResearchAssistantOptionsPresenter(
    BaseOptionsController *optionsController, const QString &nibName)
    : OptionsPresenter(optionsController, nibName)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("researchAssistantOptionsView"));
    auto *layout = new QVBoxLayout(view);
    layout->addWidget(new QLabel(text("_ResearchAssistantOptions_QuestionKinds"), view));
    m_tableView = new QTableView(view);
    m_tableView->setObjectName(QStringLiteral("questionKindsTableView"));
    // The column identifiers given here are the strings that the tableView methods below compare
    // with, so a renamed column has to be changed there too. The titles are empty because the
    // header is hidden.
    m_model = new TableViewDataSourceModel(this,
        {{QStringLiteral("enabled"), QString(), TableViewDataSourceModel::ColumnKind::Check},
            {QStringLiteral("icon"), QString(), TableViewDataSourceModel::ColumnKind::Icon},
            {QStringLiteral("name"), QString(), TableViewDataSourceModel::ColumnKind::Text}},
        m_tableView);
    m_tableView->setModel(m_model);
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->horizontalHeader()->resizeSection(0, 24);
    m_tableView->horizontalHeader()->resizeSection(1, 24);
    // Rows cannot be selected; a click matters only for the box.
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setIconSize(QSize(16, 16));
    m_tableView->setMinimumSize(340, 230);
    layout->addWidget(m_tableView);
    m_resetAllQuestionsButton = new QPushButton(text("_ResearchAssistantOptions_ResetAllQuestions"), view);
    m_resetAllQuestionsButton->setObjectName(QStringLiteral("resetAllQuestionsButton"));
    connect(m_resetAllQuestionsButton, &QPushButton::clicked, this,
        &ResearchAssistantOptionsPresenter::resetAllQuestions);
    layout->addWidget(m_resetAllQuestionsButton);
    m_resetAllLaterQuestionsButton =
        new QPushButton(text("_ResearchAssistantOptions_ResetAllLaterQuestions"), view);
    m_resetAllLaterQuestionsButton->setObjectName(QStringLiteral("resetAllLaterQuestionsButton"));
    connect(m_resetAllLaterQuestionsButton, &QPushButton::clicked, this,
        &ResearchAssistantOptionsPresenter::resetAllLaterQuestions);
    layout->addWidget(m_resetAllLaterQuestionsButton);
    view->adjustSize();
    setOptionsView(view);
}

// Null without a controller, or when its delegate is not a ResearchAssistantPane; the reset
// buttons then do nothing.
ResearchAssistantPane *ResearchAssistantOptionsPresenter::pane() const
{
    BaseOptionsController *controller = optionsController();
    return controller ? dynamic_cast<ResearchAssistantPane *>(controller->optionsSavingDelegate()) : nullptr;
}

// Holds what is switched off, not what is on, so a kind that is missing from the list counts as
// enabled. With nothing stored, or without a controller, every kind reads as enabled.
QStringList ResearchAssistantOptionsPresenter::disabledQuestionClassNames() const
{
    BaseOptionsController *controller = optionsController();
    return controller ? controller->valueForKey(QString::fromLatin1(DisabledQuestionKindsKey)).toStringList()
                      : QStringList();
}

int ResearchAssistantOptionsPresenter::numberOfRowsInTableView() const
{
    return int(ResearchAssistant::allQuestionClasses().size());
}

QVariant ResearchAssistantOptionsPresenter::tableViewObjectValue(const QString &column, int row) const
{
    const auto &classes = ResearchAssistant::allQuestionClasses();
    // A row outside the list gives an empty value instead of reaching past its end.
    if (row < 0 || row >= classes.size())
        return QVariant();
    const ResearchAssistantQuestionClass *questionClass = classes.at(row);
    if (column == QLatin1String("name"))
        return questionClass->questionName();
    // Inverted, because the list names the disabled kinds: the box is ticked when the class name
    // is not in it.
    if (column == QLatin1String("enabled"))
        return !disabledQuestionClassNames().contains(questionClass->className());
    if (column == QLatin1String("icon"))
        return questionClass->icon().scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QVariant();
}

bool ResearchAssistantOptionsPresenter::tableViewIsCellEditable(const QString &column, int) const
{
    // Only the box switches a kind; the name and the icon are not for editing.
    return column == QLatin1String("enabled");
}

void ResearchAssistantOptionsPresenter::tableViewSetObjectValue(
    const QVariant &value, const QString &column, int row)
{
    const auto &classes = ResearchAssistant::allQuestionClasses();
    BaseOptionsController *controller = optionsController();
    // The same limits as for reading, and in addition a column other than the box or a missing
    // controller leaves the options unchanged.
    if (column != QLatin1String("enabled") || row < 0 || row >= classes.size() || !controller)
        return;
    QStringList disabled = disabledQuestionClassNames();
    const QString name = classes.at(row)->className();
    const bool enable = value.toBool();
    // Stops when the box already has the wanted state. Enabling a kind that is not in the list
    // compares true with true and returns, so no name is appended twice and nothing is written
    // without a change.
    if (enable == !disabled.contains(name))
        return;
    if (enable)
        disabled.removeAll(name);
    else
        disabled.append(name);
    // Writes the whole list back under the key that the pane reads when it chooses the classes to
    // ask. Names of other kinds in the list are kept as they were.
    controller->setValueForUndefinedKey(disabled, QString::fromLatin1(DisabledQuestionKindsKey));
}

void ResearchAssistantOptionsPresenter::resetAllQuestions()
{
    if (ResearchAssistantPane *researchPane = pane())
        researchPane->resetAllQuestions();
}

void ResearchAssistantOptionsPresenter::resetAllLaterQuestions()
{
    if (ResearchAssistantPane *researchPane = pane())
        researchPane->resetAllLaterQuestions();
}
