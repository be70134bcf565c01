// The suggestion boxes and selection tables over a generated tree of N persons (default 100,000):
// the time of each keystroke typed into a surname box (suggestions, list and inline completion),
// and scrolling a table with a row per person. Usage: controls_bench [persons]. Lines starting
// with "#" explain.
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AutoCompletition.h"
#include "app/Controls/AutoCompletitionComboBox.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Surnames as trees hold them: many distinct names, a few very common ones (a Zipf-like spread),
// with diacritics and prefixes.
QStringList makeSurnames(QRandomGenerator &random, int count)
{
    // Five of the thirty beginnings start with M, so about one name in six does, which makes that
    // letter a heavy prefix to complete.
    static const char *const starts[] = {"M", "Mü", "Ma", "Me", "Mo", "S", "Sch", "St", "B", "Br", "K", "Kr",
        "H", "L", "N", "W", "J", "A", "An", "Ö", "Å", "D", "G", "P", "R", "T", "V", "Z", "C", "F"};
    static const char *const middles[] = {"a", "e", "i", "o", "u", "ü", "ö", "ä", "ei", "au", "ie", "er",
        "ar", "an", "el", "in", "or", "ul", "ås", "ey"};
    // An ending listed twice is drawn twice as often, here 2 times in 25.
    static const char *const ends[] = {"ller", "ller", "son", "sen", "mann", "berg", "ström", "ek", "ski",
        "ová", "ez", "ini", "ard", "ot", "ton", "ley", "wood", "ford", "er", "s", "ic", "ak", "ens", "ke",
        "dt"};
    QStringList names;
    QSet<QString> seen;
    // Runs until enough different names exist, so count has to stay well below what the parts can
    // form: at most 30 × 420 × 24 = 302,400 spellings before upper case. A tree of 100,000 persons
    // asks for 16,666.
    while (names.size() < count) {
        QString name = QString::fromUtf8(starts[random.bounded(int(std::size(starts)))]);
        const int syllables = 1 + random.bounded(2);
        for (int s = 0; s < syllables; ++s)
            name += QString::fromUtf8(middles[random.bounded(int(std::size(middles)))]);
        name += QString::fromUtf8(ends[random.bounded(int(std::size(ends)))]);
        // The set compares case, so a name in capitals counts as a different surname from the same
        // name in mixed case.
        if (random.bounded(8) == 0)
            name = name.toUpper();
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

void generate(ManagedObjectContext *context, int personCount)
{
    // A fixed seed gives the same tree on every run with the same person count, so figures can be
    // compared. Names, persons and places draw from this one generator in turn; an added or
    // removed draw changes everything after it.
    QRandomGenerator random(20261227);
    const QStringList surnames = makeSurnames(random, std::max(50, personCount / 6));
    const QStringList firstNames = makeSurnames(random, 800);
    context->beginBulkChanges();
    for (int i = 0; i < personCount; ++i) {
        Person *p = context->createNewPerson();
        // Index ~ exp(uniform): a few names carry most persons.
        const double u = random.generateDouble();
        // The position in the list is the size raised to u, less one. With 16,666 surnames, u =
        // 0.5 gives 129 - 1 = 128, so about half of the persons share the first 128 or so names,
        // and the first name alone gets about 7 % of them.
        const int surname = std::min(int(surnames.size()) - 1, int(std::pow(double(surnames.size()), u)) - 1);
        p->setLastName(surnames[std::max(0, surname)]);
        p->setFirstName(firstNames[random.bounded(int(firstNames.size()))]);
        p->setGender(i % 2);
    }
    for (int i = 0; i < personCount / 20; ++i)
        context->createNewPlace()->setPlace(
            surnames[random.bounded(int(surnames.size()))] + QStringLiteral("ville"));
    context->endBulkChanges();
}

// Sends a key as the user types it, through the event system.
void typeKey(QWidget *widget, QChar c)
{
    // The line edit inserts the event's text, not its key code, so an unknown key serves for
    // letters such as Ö too. sendEvent returns only after the widget has handled the event, which
    // lets the caller time it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
}
void backspace(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Collects the milliseconds of one kind of step; without any steps both figures are 0.
struct Stats
{
    std::vector<double> times;
    // Sorts the times in place, so their order of measurement is lost. An even count gives the
    // upper of the two middle values: of four times, the third.
    double median()
    {
        std::sort(times.begin(), times.end());
        return times.empty() ? 0 : times[times.size() / 2];
    }
    double worst() const { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }
};

// A row per person: surname and first name.
class PersonsModel : public QAbstractTableModel
{
public:
    // Holds plain pointers and does not own the persons; the context they come from has to outlive
    // the model.
    explicit PersonsModel(QList<Person *> persons)
        : m_persons(std::move(persons))
    {
    }
    int rowCount(const QModelIndex &parent) const override
    {
        // The table is flat: only the invisible root has rows, and a cell has no children.
        return parent.isValid() ? 0 : int(m_persons.size());
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Other roles, such as fonts and colours, are answered before the counter, so dataCalls
        // counts only reads of a cell's text.
        if (role != Qt::DisplayRole)
            return QVariant();
        ++dataCalls;
        const Person *p = m_persons[index.row()];
        return index.column() == 0 ? p->lastName() : p->firstName();
    }
    // Mutable because data() is const; main sets it to 0 before scrolling.
    mutable qint64 dataCalls = 0;

private:
    QList<Person *> m_persons;
};

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before QApplication is constructed, which chooses the platform plugin.
    // Offscreen runs without a display; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    // The settings changed below go into a temporary folder, leaving the user's own alone.
    UserDefaults::setStorageFolder(settings.path());
    const int personCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;

    ManagedObjectContext context;
    QElapsedTimer timer;
    timer.start();
    generate(&context, personCount);
    figure("generate", timer.elapsed() / 1000.0, "s");
    std::printf("# %d persons\n", personCount);

    // Keystrokes into a surname box: every prefix of several names, with inline completion on,
    // then deleting back to empty. The first keystroke also builds the model's text column.
    UserDefaults::standardUserDefaults()->setBoolForKey(
        true, QString::fromUtf8(ApplicationKeys::AutoCompletitionEnabledKey));
    // Declared after the context, so the window and the box it owns are destroyed before the data
    // they read.
    QWidget window;
    auto *box = new AutoCompletitionComboBox(&window);
    box->setName(QStringLiteral("Person"), QStringLiteral("lastName"), &context);
    window.show();
    QLineEdit *edit = box->lineEdit();
    timer.restart();
    edit->setFocus();
    // setFocus reaches the edit with an event only if the window is active, so one is sent
    // directly as well.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &focus);
    figure("focus_in_with_column_build", timer.nsecsElapsed() / 1e6, "ms");
    timer.restart();
    // Timed apart from the rest, so that work done only once does not appear as the worst of the
    // later keystrokes.
    typeKey(edit, QLatin1Char('x'));
    figure("first_keystroke", timer.nsecsElapsed() / 1e6, "ms");
    backspace(edit);

    Stats typing;
    Stats deleting;
    int maxSuggestions = 0;
    for (const char *word :
        {"Müller", "Schmidt", "Anderson", "Mo", "S", "Br", "Kr", "Åström", "Öberg", "M"}) {
        edit->clear();
        const QString text = QString::fromUtf8(word);
        for (const QChar c : text) {
            timer.restart();
            // Typing over a selected completion replaces it, as it does for the user.
            typeKey(edit, c);
            typing.times.push_back(timer.nsecsElapsed() / 1e6);
            // Read after the time is taken, so fetching the list is not charged to the keystroke.
            maxSuggestions = std::max(maxSuggestions, int(box->currentAutoCompletitions().size()));
        }
        // Goes by the text left and not by the word's length, since an inline completion may have
        // added characters. It relies on Backspace shortening the text in the end.
        while (!edit->text().isEmpty()) {
            timer.restart();
            backspace(edit);
            deleting.times.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    figure("keystroke_median", typing.median(), "ms");
    figure("keystroke_worst", typing.worst(), "ms");
    figure("delete_keystroke_median", deleting.median(), "ms");
    figure("delete_keystroke_worst", deleting.worst(), "ms");
    figure("most_suggestions", maxSuggestions, "values");

    // The query alone for every one-letter prefix (the heaviest case).
    Stats oneLetter;
    for (const char *letter :
        {"A", "B", "C", "D", "F", "G", "H", "J", "K", "L", "M", "N", "P", "R", "S", "T", "W"}) {
        timer.restart();
        // Asks for the suggestions directly, without the box, its list or any drawing, so the
        // difference from the keystroke figures is what the control adds.
        const QStringList values = AutoCompletition::autoCompletitionStringsForObjectName(
            QStringLiteral("Person"), QStringLiteral("lastName"), &context, QString::fromUtf8(letter));
        oneLetter.times.push_back(timer.nsecsElapsed() / 1e6);
    }
    figure("query_one_letter_median", oneLetter.median(), "ms");
    figure("query_one_letter_worst", oneLetter.worst(), "ms");

    // A table with a row per person, scrolled page by page: each step draws only the rows it shows.
    PersonsModel model(context.objectsOfEntityAs<Person>(QStringLiteral("Person")));
    AquaSelectionContextualTableView table;
    table.resize(600, 800);
    timer.restart();
    table.setModel(&model);
    table.show();
    // Grabbing draws the table into a pixmap at once, so the drawing falls within the time without
    // an event loop.
    table.grab();
    figure("table_set_model_and_first_draw", timer.nsecsElapsed() / 1e6, "ms");
    QScrollBar *bar = table.verticalScrollBar();
    Stats scrolling;
    // Drops the reads of the first draw, so the figure per step covers scrolling only.
    model.dataCalls = 0;
    const int steps = 200;
    for (int i = 1; i <= steps; ++i) {
        timer.restart();
        // Spreads the steps evenly over the whole range, ending exactly at the bottom: with a
        // maximum of 100,000, step 1 goes to 500 and step 200 to 100,000. The product is taken in
        // 64 bits because a maximum above 10,737,418 times 200 would overflow an int.
        bar->setValue(int(qint64(bar->maximum()) * i / steps));
        table.grab();
        scrolling.times.push_back(timer.nsecsElapsed() / 1e6);
    }
    figure("table_scroll_step_median", scrolling.median(), "ms");
    figure("table_scroll_step_worst", scrolling.worst(), "ms");
    // One row is added for the one cut off at the edge: a viewport 770 high with rows of 30 gives
    // 25 + 1 = 26. With two columns, the cells read per step compare with twice this number.
    const int visibleRows = table.viewport()->height() / table.verticalHeader()->defaultSectionSize() + 1;
    figure("table_cells_read_per_step", double(model.dataCalls) / steps, "cells");
    std::printf("# about %d rows are visible; a step reads only their cells\n", visibleRows);
    return 0;
}
