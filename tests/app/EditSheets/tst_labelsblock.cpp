/*
 * Shows the labels block on a place and checks that its rows and the place's labels stay in step
 * in both directions. Ticks go in as mouse clicks on a row and are read back from the place;
 * changes made to the labels in the context are awaited in the rows. One extra row stands for the
 * place's private flag and is known by a marker instead of a label object. The helpers find a
 * row's view by its represented object, with the check box as control 0 and the text as control 1.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_LabelsContentView.h"

#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Place.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QPushButton>

namespace {

const QString labelsBlock = QStringLiteral("SharedEditSheetContentSubView_LabelsContentView");

struct LabelsSheet : OpenSheet
{
    // The place is created here but not shown; the test calls show() itself and can create labels
    // before or after that.
    explicit LabelsSheet(bool readOnly = false)
    {
        pane.blockNames = {labelsBlock};
        pane.readOnly = readOnly;
        place = context.createNewPlace();
        place->setPlace(QStringLiteral("Oldtown"));
    }
    SharedEditSheetContentSubView_LabelsContentView *labels() const
    {
        return block<SharedEditSheetContentSubView_LabelsContentView>();
    }
    // Pending changes are processed at once, so an open sheet hears of the new label without
    // further steps by the caller.
    Label *newLabel(const QString &title)
    {
        auto *label = context.insertNew<Label>();
        label->setTitle(title);
        context.processPendingChanges();
        return label;
    }
    // The texts of the rows as shown, top to bottom.
    QStringList rowTitles() const
    {
        QStringList titles;
        // Rows whose view or text is not there yet are skipped, so the list can be shorter than
        // numberOfRows(). Callers that expect certain titles wait for them.
        for (qint64 row = 0; row < labels()->numberOfRows(); ++row) {
            BaseEditSheetListContentSubViewRowView *view = rowView(labels()->representedObjectForRow(row));
            auto *text =
                view ? qobject_cast<EditSheetListLabelControl *>(view->controls().value(1)) : nullptr;
            if (text)
                titles.append(text->labelString());
        }
        // Sorting by y gives the order on screen, independent of the order of the rows in the
        // block. Titles have to differ, as rowY() returns the first row that matches.
        std::sort(titles.begin(), titles.end(),
            [this](const QString &a, const QString &b) { return rowY(a) < rowY(b); });
        return titles;
    }
    BaseEditSheetListContentSubViewRowView *rowView(const QVariant &object) const
    {
        return labels()->findRowForRepresentedObject(object);
    }
    // Returns -1 when no shown row has this title.
    int rowY(const QString &title) const
    {
        for (qint64 row = 0; row < labels()->numberOfRows(); ++row) {
            BaseEditSheetListContentSubViewRowView *view = rowView(labels()->representedObjectForRow(row));
            auto *text =
                view ? qobject_cast<EditSheetListLabelControl *>(view->controls().value(1)) : nullptr;
            if (text && text->labelString() == title)
                return view->y();
        }
        return -1;
    }
    // Clicks the check box of a row as the user does.
    void tick(const QVariant &object)
    {
        auto *box = qobject_cast<EditSheetListCheckboxControl *>(rowView(object)->controls().value(0));
        QVERIFY(box);
        // The click goes to the row widget at the centre of the box, and the row passes it on to
        // the control.
        QTest::mouseClick(box->rowView(), Qt::LeftButton, {}, box->centerInRow());
        QCoreApplication::processEvents();
    }
    Place *place = nullptr;
};

QString privateTitle()
{
    return L("SharedEditSheetContentSubViews", "_IsPrivateLabel");
}

// The private flag has no label object behind it, so this marker is the represented object of its
// row.
const QVariant privateRow = QString::fromLatin1(LabelsContentViewKeys::PrivateRowMarker);

} // namespace

class TestLabelsBlock : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetSheetSettings(); }

    void ticksAssignLabelsAndFollowTheDatabase()
    {
        LabelsSheet open;
        open.show(open.place);
        QVERIFY(open.labels());
        // Without labels only the private flag is offered.
        QCOMPARE(open.labels()->numberOfRows(), 1);
        KW_RUN_UNTIL(open.rowTitles() == QStringList {privateTitle()});
        QVERIFY(open.labels()->editLabelsButton());

        // Labels made anywhere appear at once, ordered by title, the private flag last.
        Label *wanted = open.newLabel(QStringLiteral("Wanted"));
        Label *checked = open.newLabel(QStringLiteral("Checked"));
        KW_RUN_UNTIL(open.rowTitles()
            == (QStringList {QStringLiteral("Checked"), QStringLiteral("Wanted"), privateTitle()}));

        // Ticking assigns, unticking removes, the last row is the private flag.
        open.tick(kvcVariant(wanted));
        QCOMPARE(open.place->assignedLabels(), QList<Label *> {wanted});
        open.tick(privateRow);
        QVERIFY(open.place->isPrivate());
        open.tick(kvcVariant(wanted));
        QVERIFY(open.place->assignedLabels().isEmpty());
        // Unticking a label assigned nowhere changes nothing.
        open.labels()->setValueOfRow(0, kvcVariant(checked), 0);
        QVERIFY(open.place->assignedLabels().isEmpty());

        // An assignment made elsewhere ticks the box; a rename redraws the row.
        open.place->addLabel(checked);
        open.context.processPendingChanges();
        // The row's view is checked first, since it may be missing while the list is being
        // rebuilt.
        KW_RUN_UNTIL(open.rowView(kvcVariant(checked))
            && open.rowView(kvcVariant(checked))->controls().value(0)->value().toBool());
        checked->setTitle(QStringLiteral("Checked twice"));
        open.context.processPendingChanges();
        KW_RUN_UNTIL(open.rowTitles().contains(QStringLiteral("Checked twice")));

        // A deleted label goes from the list.
        open.context.deleteObject(wanted);
        open.context.processPendingChanges();
        // The renamed label and the private flag remain.
        KW_RUN_UNTIL(open.labels()->numberOfRows() == 2);
        QVERIFY(!open.rowTitles().contains(QStringLiteral("Wanted")));
    }

    void readOnlyOffersNoManagement()
    {
        LabelsSheet open(true);
        // The label exists before the sheet is shown, so both rows, the label and the private
        // flag, are expected without a wait.
        open.newLabel(QStringLiteral("Wanted"));
        open.show(open.place);
        QVERIFY(open.labels());
        QCOMPARE(open.labels()->numberOfRows(), 2);
        QVERIFY(!open.labels()->editLabelsButton());
    }
};

KW_TEST_MAIN(TestLabelsBlock)
#include "tst_labelsblock.moc"
