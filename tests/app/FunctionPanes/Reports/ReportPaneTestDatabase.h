/*
 * Sets up a small family in a test database, opens the person report on it and can put a recording
 * window in the report editor's place. OpenReport hands fillFamily to its base class as the
 * callback that fills the database, clears stored options, and then openReport drives the main
 * window and polls until shown holds. EditorRegistration has to be alive before the code under
 * test asks ClassRegistry for an editor; the test then reads what arrived from the static list in
 * StandInReportEditor. The free functions are inline so that several test sources can include this
 * header.
 */
#pragma once

// The person report pane as the tests of the report panes open it, over a small family, reached
// through the Reports category of the main window.

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/Reports/ReportViewPoints.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Reports/BaseReportFunctionPaneController.h"
#include "app/FunctionPanes/Reports/PersonReportPane.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"
#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"

#include "platform/UserDefaults.h"
#include "platform/Widgets/WindowController.h"

#include <QVBoxLayout>

namespace ReportPaneTest {

const char *const mainPersonName = "Ann";
// The person report's title over Ann, which names its files and saved reports.
inline QString reportTitle()
{
    // Ann is mainPersonName and Hartley the last name that fillFamily gives every person, so a
    // change to either must be repeated here.
    return QStringLiteral("Person Report Ann Hartley");
}

// The person of a report pane's run: Ann, with twelve events, her parents, a partner and three
// children; and Many, with 150 events, for the long report.
inline void fillFamily(ManagedObjectContext *context)
{
    // The standard types have to exist first, because every event below gets its type by looking
    // up an identifier.
    ConclusionType::addOrUpdateStandardConclusionTypes(context, false);
    auto type = [context](const char *identifier) {
        return context->findConclusionTypeForIdentifier(QLatin1String(identifier));
    };
    // Gender 0 is male, 1 female.
    auto person = [context](const char *first, int gender) {
        Person *made = context->createNewPerson();
        made->setFirstName(QString::fromLatin1(first));
        made->setLastName(QStringLiteral("Hartley"));
        made->setGender(gender);
        return made;
    };
    // The second argument is the gender, so Ann is female and can be the woman of her own family
    // further down.
    Person *ann = person(mainPersonName, 1);
    const char *const kinds[] = {ModelKeys::PersonEventBirthIdentifier,
        ModelKeys::PersonEventBaptismIdentifier, "_PersonEvent_Residence", "_PersonEvent_Census",
        "_PersonEvent_Residence", "_PersonEvent_Graduation", "_PersonEvent_Residence", "_PersonEvent_Census",
        "_PersonEvent_Residence", "_PersonEvent_Retirement", ModelKeys::PersonEventDeathIdentifier,
        ModelKeys::PersonEventBurialIdentifier};
    // The bound must match the number of entries in kinds, which run from birth to burial in the
    // order of a life.
    for (int i = 0; i < 12; ++i) {
        PersonEvent *event = ann->createNewPersonEvent();
        event->setConclusionType(type(kinds[i]));
        // Six years apart: birth (i = 0) is 1900, baptism 1906, death (i = 10) 1960 and burial (i
        // = 11) 1966, so date order and creation order agree.
        event->setDate(QStringLiteral("%1").arg(1900 + 6 * i));
    }
    Person *father = person("John", 0);
    Person *mother = person("Mary", 1);
    // Ann is a child in this family and the woman in the next, which gives a report on her both
    // parents and descendants.
    Family *parents = context->createNewFamily();
    parents->setMan(father);
    parents->setWoman(mother);
    parents->addChildToFamily(ann);
    Family *own = context->createNewFamily();
    own->setMan(person("Peter", 0));
    own->setWoman(ann);
    FamilyEvent *marriage = own->createNewFamilyEvent();
    marriage->setConclusionType(type(ModelKeys::FamilyEventMarriageIdentifier));
    // 1925 falls between Ann's events of 1924 and 1930, so the marriage belongs in the middle of
    // her life by date, although it is created after all twelve.
    marriage->setDate(QStringLiteral("1925"));
    // The first letter picks the gender: Albert gets 0, Rose and Helen get 1. A new name starting
    // with A would become male too.
    for (const char *child : {"Rose", "Albert", "Helen"})
        own->addChildToFamily(person(child, child[0] == 'A' ? 0 : 1));

    Person *many = person("Many", 0);
    // One birth in 1800, then 149 residences, one a year up to 1949.
    for (int i = 0; i < 150; ++i) {
        PersonEvent *event = many->createNewPersonEvent();
        event->setConclusionType(
            type(i == 0 ? ModelKeys::PersonEventBirthIdentifier : "_PersonEvent_Residence"));
        event->setDate(QStringLiteral("%1").arg(1800 + i));
        // The number, 0 to 149, keeps the otherwise equal descriptions apart.
        event->setUserDescription(
            QStringLiteral("Lived at the farm by the mill, entry %1 of the parish book").arg(i));
    }
    context->setStartPerson(ann);
}

// Compares the first name only, exactly and with case, and returns the first match. This is enough
// because fillFamily uses each first name once; null means nobody has it.
inline Person *personNamed(ManagedObjectContext *context, const QString &firstName)
{
    for (Person *candidate : context->allPersonsInContext()) {
        if (candidate->firstName() == firstName)
            return candidate;
    }
    return nullptr;
}

struct OpenReport : EditorPaneTestDatabase
{
    // The base class is constructed first, so the database is filled before the options are
    // removed. User defaults outlive a pane, and an option left by an earlier test would otherwise
    // change the report that openReport brings up later.
    OpenReport()
        : EditorPaneTestDatabase(QStringLiteral("PersonReportFamily"), fillFamily)
    {
        for (const BaseReportFunctionPaneController::OptionKey &option :
            BaseReportFunctionPaneController::optionKeys())
            UserDefaults::standardUserDefaults()->removeObjectForKey(
                QStringLiteral("PersonReportPane_") + QLatin1String(option.key));
    }
    PersonReportPane *pane() const { return EditorPaneTestDatabase::pane<PersonReportPane>(); }
    EditPersonSheetPane *editor() const { return EditorPaneTestDatabase::pane<EditPersonSheetPane>(); }
    // Reports, then the person report, until its pages are laid out.
    bool openReport() const
    {
        if (!openFunction(QStringLiteral("PersonReport")))
            return false;
        // Shown and in place: the pane has slid in.
        return waitUntil([this] {
            // The order matters: pane() may still be null while polling, and the check stops there
            // before asking it for its view.
            return pane() && shown(pane()->reportView()) && !controller()->areAnyPaneAnimationsInProgress();
        });
    }
    // Static and bound to the view alone, so tests of other report panes can use it as well. A
    // null view counts as not shown; after that the first update must be over, and there must be
    // at least one page and one element to display.
    static bool shown(ReportView *view)
    {
        return view && !view->isFirstUpdate() && view->reportController()->pageCount() > 0
            && !view->reportElementsToDisplay().isEmpty();
    }
};

// Stands in for the report editor, which is made by name: keeps what it was opened with.
class StandInReportEditor : public WindowController
{
    Q_OBJECT
    Q_PROPERTY(bool deletesSavedChartIfDiscarded MEMBER deletesSavedChartIfDiscarded)
public:
    // The parameter types must follow the list given to registerClass in EditorRegistration. Only
    // the number of elements is kept, not the elements, and the style and the background renderer
    // are ignored.
    StandInReportEditor(const QList<ReportBaseElement *> &elements, BaseReportGeneratorBaseStyle *,
        ReportPageBackgroundRenderer *, SavedReport *savedReport)
        : elementCount(int(elements.size()))
        , savedReport(savedReport)
        , m_window(new QWidget)
    {
        // The list doesn't own the editors. An entry turns null when its editor is destroyed but
        // still counts towards the size, so test an entry before using it.
        opened << this;
    }
    // The window may already be gone; the QPointer is then null and the delete does nothing.
    ~StandInReportEditor() override { delete m_window.data(); }
    QWidget *window() const override { return m_window; }

    static inline QList<QPointer<StandInReportEditor>> opened;
    int elementCount = 0;
    SavedReport *savedReport = nullptr;
    // Also a Qt property, so code that knows the editor only as a QObject can set it by name.
    bool deletesSavedChartIfDiscarded = false;
    QPointer<QWidget> m_window;
};

// The stand-in editor registered for a test's run.
struct EditorRegistration
{
    // Empties the list before registering, so a test sees only editors opened since its own
    // registration.
    EditorRegistration()
    {
        StandInReportEditor::opened.clear();
        ClassRegistry::registerClass<StandInReportEditor, WindowController, QList<ReportBaseElement *>,
            BaseReportGeneratorBaseStyle *, ReportPageBackgroundRenderer *, SavedReport *>(
            QLatin1String(MyDocumentKeys::ReportEditorWindowControllerClassName));
    }
    ~EditorRegistration()
    {
        ClassRegistry::unregisterClass(QLatin1String(MyDocumentKeys::ReportEditorWindowControllerClassName));
    }
};

} // namespace ReportPaneTest
