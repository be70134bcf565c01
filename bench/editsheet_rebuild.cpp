// The rebuild of an edit sheet of ten blocks (each a title, a few labelled fields and a button) when
// its root object changes: the main-thread time of the pass that builds the new content, with and
// without the fly-in (which adds a picture of the old content), of painting it afterwards, the sum of
// both, and the longest single step of the fly-in that follows (which takes the new content's
// picture). The pass includes deleting the old content.
// Usage: editsheet_rebuild [rebuilds]. Lines starting with "#" explain.
#include "app/EditSheets/BaseEditSheetTitledContentSubView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/RunLoopObserver.h"
#include "platform/UserDefaults.h"

#include "bench/EditSheetBenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// Times an edit sheet whose blocks come from a delegate: BenchHost answers ten class names, and
// the blocks of these names build, measure and lay out four labelled fields. main switches the
// root between two persons, first with the animation setting off and then with it on, and times
// the pass, the repaint and each turn of the event loop while the fly-in runs. The names in
// BenchHost must match the registered classes, and the row count and the step of 26 pixels must
// agree between building, height and layout.
class BenchBlock : public BaseEditSheetTitledContentSubView
{
    Q_OBJECT
public:
    using BaseEditSheetTitledContentSubView::BaseEditSheetTitledContentSubView;
    QString title() const override { return QStringLiteral("Events"); }
    QString countDisplayString() const override { return QStringLiteral("4"); }
    void buildContentViews() override
    {
        // The block is the parent of both widgets and deletes them with itself; m_rows holds plain
        // pointers for the layout.
        for (int i = 0; i < 4; ++i) {
            auto *label = new QLabel(QStringLiteral("Field %1").arg(i), this);
            auto *field = new QLineEdit(QStringLiteral("Value %1").arg(i), this);
            m_rows.append({label, field});
        }
    }
    void buildButtons() override
    {
        BaseEditSheetTitledContentSubView::buildButtons();
        QPushButton *add = standardButton();
        add->setText(QStringLiteral("Add"));
        addButton(add);
    }
    qint64 requiredHeightForWidth(qint64 width) override
    {
        // Four rows at a step of 26 add 104 pixels to what the base class asks for; another row in
        // buildContentViews needs another 26 here.
        return BaseEditSheetTitledContentSubView::requiredHeightForWidth(width) + 4 * 26;
    }
    void layoutContentViews() override
    {
        BaseEditSheetTitledContentSubView::layoutContentViews();
        const QRect r = rectForContent();
        int y = r.y();
        // Rows are 22 high with a gap of 4, so with the content at y = 100 they start at 100, 126,
        // 152 and 178. The field begins 104 to the right: the label's 100 and a gap of 4.
        for (const auto &[label, field] : m_rows) {
            label->setGeometry(r.x(), y, 100, 22);
            field->setGeometry(r.x() + 104, y, r.width() - 104, 22);
            y += 26;
        }
    }

private:
    QList<std::pair<QLabel *, QLineEdit *>> m_rows;
};

class HalfBenchBlock : public BenchBlock
{
    Q_OBJECT
public:
    using BenchBlock::BenchBlock;
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
};

class BenchHost : public EditSheetViewDelegate
{
public:
    QStringList contentSubViewClassNamesForEditSheetView(EditSheetView *, ManagedObject *) override
    {
        QStringList names;
        // Indexes 0, 3, 6 and 9 take the plain block; the pairs 1-2, 4-5 and 7-8 between them ask
        // for half the width each.
        for (int i = 0; i < 10; ++i)
            names << (i % 3 == 0 ? QStringLiteral("BenchBlock") : QStringLiteral("HalfBenchBlock"));
        return names;
    }
    BaseEditSheetBorderBarView *topBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    BaseEditSheetBorderBarView *bottomBorderViewForEditSheetView(EditSheetView *) override { return nullptr; }
    bool isEditSheetViewInReadOnlyMode(EditSheetView *) override { return false; }
};

} // namespace

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(BenchBlock)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(HalfBenchBlock)

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    // Set before QApplication exists, so that whatever reads the configuration folder finds the
    // temporary one from the start.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    UserDefaults::setStorageFolder(home.path());
    const int rebuilds = argc > 1 ? std::max(10, atoi(argv[1])) : 60;

    ManagedObjectContext context;
    Person *a = context.createNewPerson();
    Person *b = context.createNewPerson();
    BenchHost host;
    QWidget window;
    window.resize(900, 1000);
    auto *sheet = new EditSheetView(&window);
    sheet->setGeometry(window.rect());
    sheet->setEditSheetViewDelegate(&host);
    window.show();
    timeOfRebuildPass(sheet, a); // the first build, without animation

    std::printf("# %d rebuilds of a sheet of 10 blocks (4 fields each) at 900 x 1000\n", rebuilds);
    for (bool animated : {false, true}) {
        UserDefaults::standardUserDefaults()->setBoolForKey(animated, QStringLiteral("AnimateGUIElements"));
        std::vector<double> pass;
        std::vector<double> paint;
        std::vector<double> steps;
        std::vector<double> total;
        for (int i = 0; i < rebuilds; ++i) {
            // The first build showed a, so round 0 takes b, and the root then changes from round
            // to round.
            ManagedObject *root = i % 2 ? a : b;
            // This call lies outside the time that timeOfRebuildPass returns for the pass.
            if (animated)
                sheet->rebuildWithRootObjectAndAnimateContentViewFromRect(root, QRectF(20, 20, 100, 60));
            pass.push_back(timeOfRebuildPass(sheet, root));
            QElapsedTimer clock;
            clock.start();
            window.repaint();
            paint.push_back(double(clock.nsecsElapsed()) / 1e6);
            total.push_back(pass.back() + paint.back());
            // Let the fly-in finish before the next change.
            double longest = 0;
            // Each turn handles the events that are pending and returns without waiting, so
            // longest holds the worst single turn, not the length of the fly-in. It stays 0 when
            // no animation runs.
            while (sheet->isAnimationRunning()) {
                QElapsedTimer step;
                step.start();
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                longest = std::max(longest, double(step.nsecsElapsed()) / 1e6);
            }
            steps.push_back(longest);
        }
        report(animated ? "editsheet_rebuild_flyin_pass" : "editsheet_rebuild_pass", pass);
        report(animated ? "editsheet_rebuild_flyin_paint" : "editsheet_rebuild_paint", paint);
        report(animated ? "editsheet_rebuild_flyin_total" : "editsheet_rebuild_total", total);
        if (animated)
            report("editsheet_rebuild_flyin_longest_step", steps);
    }
    sheet->teardown();
    return 0;
}

#include "editsheet_rebuild.moc"
