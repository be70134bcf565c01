/*
 * Checks two option controls of the report settings, a table of check boxes and a font chooser,
 * both writing into an options object by key name. The check box table collects rows first and
 * shows them on request, and a click on a box changes the set of identifiers that a binding
 * carries to the options. All font choosers share one font panel, whose changes go to the chooser
 * that opened it last. The tests drive the controls by clicks and by emitting the panel's signal,
 * then read the options object.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/CheckBoxSelectionView.h"
#include "app/Controls/FontSelectorView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include "platform/KeyValueCoding.h"
#include "platform/Widgets/Binding.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Holds the values the controls read and write by key. It starts with one category chosen, so a
// test can see the first value travel from here into the view.
class ReportOptions : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(QVariantList categories READ categories WRITE setCategories)
    Q_PROPERTY(QString baseFontString READ baseFontString WRITE setBaseFontString)
public:
    QVariantList categories() const { return m_categories; }
    void setCategories(const QVariantList &value) { m_categories = value; }
    QString baseFontString() const { return m_font; }
    void setBaseFontString(const QString &value) { m_font = value; }
    QObject *asQObject() override { return this; }

private:
    QVariantList m_categories {QStringLiteral("war")};
    QString m_font;
};

// Reads the labels in row order, so the result shows the sorting as well as the content.
QStringList labelsShown(const QTableWidget *table)
{
    QStringList labels;
    for (int row = 0; row < table->rowCount(); ++row)
        labels.append(table->item(row, CheckBoxSelectionView::LabelColumn)->text());
    return labels;
}

// The order of the checked identifiers does not matter to the tests, so they are compared as sets.
// A duplicate would go unnoticed.
QSet<QString> asSet(const QVariantList &list)
{
    QSet<QString> set;
    for (const QVariant &v : list)
        set.insert(v.toString());
    return set;
}
} // namespace

class TestOptionSelectors : public QObject
{
    Q_OBJECT

private slots:
    void checkBoxRowsShowAfterFinishingAndSortOnlyThen()
    {
        CheckBoxSelectionView view;
        view.resize(220, 120);
        view.addRow(QStringLiteral("war"), QStringLiteral("wars"), QIcon(), true);
        view.addRow(QStringLiteral("art"), QStringLiteral("Art"), QIcon(), false);
        // Added rows are held back until finishedAdding, so the table is still empty.
        QCOMPARE(view.tableView()->rowCount(), 0);
        view.finishedAdding();
        QCOMPARE(
            labelsShown(view.tableView()), (QStringList {QStringLiteral("wars"), QStringLiteral("Art")}));
        QCOMPARE(view.tableView()->item(0, 0)->checkState(), Qt::Checked);
        QCOMPARE(view.tableView()->item(1, 0)->checkState(), Qt::Unchecked);
        // Sorting changes only the order held by the view; the table keeps its old rows until
        // finishedAdding is called again.
        view.sortRowsByLabel();
        QCOMPARE(
            labelsShown(view.tableView()), (QStringList {QStringLiteral("wars"), QStringLiteral("Art")}));
        view.finishedAdding();
        QCOMPARE(
            labelsShown(view.tableView()), (QStringList {QStringLiteral("Art"), QStringLiteral("wars")}));
        // The check mark moves with its row: "wars" was ticked in row 0 and must still be ticked
        // in row 1.
        QCOMPARE(view.tableView()->item(1, 0)->checkState(), Qt::Checked);
    }

    void clickingACheckBoxWritesTheSetAndClickingALabelDoesNothing()
    {
        CheckBoxSelectionView view;
        view.resize(220, 120);
        for (const char *name : {"art", "war", "science"})
            view.addRow(QString::fromLatin1(name), QString::fromLatin1(name), QIcon(), false);
        view.finishedAdding();
        ReportOptions options;
        QVERIFY(Binding::bind(
            &view, QStringLiteral("checkedIdentifiers"), &options, QStringLiteral("categories")));
        // All rows were added unticked, so this tick can only have come from the options through
        // the binding.
        QCOMPARE(asSet(view.checkedIdentifiers()), QSet<QString> {QStringLiteral("war")});
        QCOMPARE(view.tableView()->item(1, 0)->checkState(), Qt::Checked);
        int changes = 0;
        // Set after the binding, so the first transfer from the options is not counted as a
        // change.
        view.setChangesAction([&changes](CheckBoxSelectionView *) { ++changes; });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        clickTableCell(view.tableView(), 0, CheckBoxSelectionView::CheckboxColumn);
        QCOMPARE(changes, 1);
        QCOMPARE(asSet(options.categories()), (QSet<QString> {QStringLiteral("art"), QStringLiteral("war")}));
        // The second click unticks "war", which the binding had ticked, so one click adds an
        // identifier and the other removes one.
        clickTableCell(view.tableView(), 1, CheckBoxSelectionView::CheckboxColumn);
        QCOMPARE(asSet(options.categories()), QSet<QString> {QStringLiteral("art")});

        // Column and not row decides: a click on the label neither toggles the box nor selects the
        // row, and the count stays at 2.
        clickTableCell(view.tableView(), 2, CheckBoxSelectionView::LabelColumn);
        QCOMPARE(changes, 2);
        QCOMPARE(asSet(options.categories()), QSet<QString> {QStringLiteral("art")});
        QVERIFY(view.tableView()->selectedItems().isEmpty());
        view.grab().save(QStringLiteral(KW_BINARY_DIR "/CheckBoxSelectionView.png"));
    }

    void theFontSelectorShowsStoresAndResetsTheFont()
    {
        ReportOptions options;
        QFont tenAndAHalf = BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
        // 10.5 pixels at 96 dpi are 10.5 * 72 / 96 = 7.875 points. The chooser is expected to show
        // this as 10, so the fraction is dropped and not rounded up to 11.
        tenAndAHalf.setPointSizeF(10.5 * 72 / 96);
        options.setBaseFontString(BRDrawing_FontsHelper::stringFromPlattformFont(tenAndAHalf));

        FontSelectorView view;
        view.resize(320, 26);
        // The key path alone has no object to read from, so the text must stay as it was. The
        // chooser needs both, and the second one below gets them in the opposite order.
        const QString asLoaded = view.fontNameTextField()->text();
        view.setKeyPathToGetCurrentFont(QStringLiteral("baseFontString"));
        QCOMPARE(view.fontNameTextField()->text(), asLoaded);
        view.setObjectToGetCurrentFont(&options);
        QVERIFY(view.fontNameTextField()->text().endsWith(QStringLiteral(" (10)")));
        QVERIFY(view.fontNameTextField()->text().startsWith(tenAndAHalf.family()));
        view.show();
        view.grab().save(QStringLiteral(KW_BINARY_DIR "/FontSelectorView.png"));

        // The user opens the panel and picks a font there.
        QTest::mouseClick(
            view.findChild<QPushButton *>(QStringLiteral("openFontPanelButton")), Qt::LeftButton);
        QFontDialog *panel = FontSelectorView::sharedFontPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(FontSelectorView::fontPanelTarget(), &view);
        // Opening the panel must not write anything: the stored font, with its fraction, is still
        // the same string.
        QCOMPARE(options.baseFontString(), BRDrawing_FontsHelper::stringFromPlattformFont(tenAndAHalf));
        QFont picked = BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(20);
        // Emitting the signal stands in for the user's choice in the dialog, so the test does not
        // depend on how the dialog is laid out.
        emit panel->currentFontChanged(picked);
        QCOMPARE(options.baseFontString(), BRDrawing_FontsHelper::stringFromPlattformFont(picked));
        QVERIFY(view.fontNameTextField()->text().endsWith(QStringLiteral(" (20)")));

        // Once another chooser opened the panel, its changes no longer reach this one.
        ReportOptions other;
        {
            // The inner block ends the life of this chooser while the panel is still open. Its
            // destruction must clear the panel's target, and the next signal must then change
            // neither options object.
            FontSelectorView second;
            second.setObjectToGetCurrentFont(&other);
            second.setKeyPathToGetCurrentFont(QStringLiteral("baseFontString"));
            second.openFontPanel();
            emit panel->currentFontChanged(tenAndAHalf);
            QCOMPARE(options.baseFontString(), BRDrawing_FontsHelper::stringFromPlattformFont(picked));
            QCOMPARE(other.baseFontString(), BRDrawing_FontsHelper::stringFromPlattformFont(tenAndAHalf));
        }
        QVERIFY(!FontSelectorView::fontPanelTarget());
        emit panel->currentFontChanged(picked);
        QCOMPARE(other.baseFontString(), BRDrawing_FontsHelper::stringFromPlattformFont(tenAndAHalf));
        // The panel is shared and does not belong to the view, so it would remain open after the
        // test.
        panel->hide();

        // Reset writes the default font at size 12 into the options and does not merely empty the
        // stored string.
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("resetFontButton")), Qt::LeftButton);
        QCOMPARE(options.baseFontString(),
            BRDrawing_FontsHelper::stringFromPlattformFont(
                BRDrawing_FontsHelper::defaultPlattformFontOfSize(12)));
        QVERIFY(view.fontNameTextField()->text().endsWith(QStringLiteral(" (12)")));
    }
};

KW_TEST_MAIN(TestOptionSelectors)
#include "tst_optionselectors.moc"
