/*
 * Drives the web site pane of a real window from end to end: a test opens the pane on a one-person
 * tree, changes theme properties through the popover's editors or directly on the themes manager,
 * then reads the outcome back. Three places are compared for that outcome: the manager's current
 * values, the style.css written to the preview folder, and the user settings or stored picture
 * files. OpenSite carries the steps the tests share and has to be opened before its other helpers
 * are used, as they go through the pane. Settings and the picture folder lie outside a test's
 * database, so the tests clean up after themselves and use a database name of their own.
 */
#include "tests/app/Application/ApplicationTestDoubles.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportBackgroundImageSelectionController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportEmblemSelectView.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPaneTableViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertiesViewController.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPropertyView.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"
#include "KinweaveCore/WebSite/WebSiteExportThemesManager.h"

#include "platform/UserDefaults.h"

#include <QColorDialog>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>

namespace {
// Each key serves several purposes: it names the entry in the manager's value map, is the object
// name by which the editor is found in the popover, and, for the radius, ends the settings key.
const QString kRadius = QStringLiteral("_WebSiteExport_Property_CardRadius");
const QString kAccent = QStringLiteral("_WebSiteExport_Property_AccentColor");
const QString kCard = QStringLiteral("_WebSiteExport_Property_CardColor");
const QString kFont = QStringLiteral("_WebSiteExport_Property_HeadingFont");
const QString kPicture = QStringLiteral("_WebSiteExport_Property_PageBackgroundImage");

// Passed to the test database as its filling step. One person is enough, because the tests look at
// the style sheet and the assets and not at the text of the pages.
void smallTree(ManagedObjectContext *context)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QStringLiteral("Only"));
    person->setLastName(QStringLiteral("Person"));
}

// A file that can't be opened gives a null string, not an error. A check that some text is present
// then fails as it should, but a check that text is absent would pass, so such a check needs a
// positive one beside it.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The suffix in the name decides the format QImage saves in, so "red.png" becomes a PNG. The
// result is the full path.
QString writePicture(const QString &folder, const QString &name, QColor colour)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

// Lists the pictures kept for the themes. The undo copy, named ThemePropertyUndoImage_..., doesn't
// match the pattern and has to be looked for separately.
QStringList storedPictures()
{
    return QDir(WebSiteExportThemesManager::themePropertyImagesFolder())
        .entryList({QStringLiteral("ThemePropertyImage_*")}, QDir::Files);
}

// Holds the window and database of one test. Declared as a local, it goes away when the test
// function returns, also when a QVERIFY returns early.
struct OpenSite : EditorPaneTestDatabase
{
    explicit OpenSite(const QString &name)
        : EditorPaneTestDatabase(name, smallTree)
    {
    }
    // Null while another pane is shown, which the tests use to see that the pane has been left.
    // After a return to the pane, pointers taken from the earlier one must be fetched again.
    WebSiteExportPreviewPane *site() const { return pane<WebSiteExportPreviewPane>(); }
    bool open() const
    {
        // The pane appears some time after the function is chosen, so site() is asked first within
        // the condition. Waiting for the animations as well keeps later clicks from landing on
        // buttons that are still moving.
        return openFunction(QStringLiteral("WebSiteCreate")) && waitUntil([this] {
            return site() && site()->lastPreviewSucceeded()
                && !controller()->areAnyPaneAnimationsInProgress();
        });
    }
    // Read from disk at each call, so a test sees the style sheet as last written and can compare
    // it before and after a change.
    QString css() const { return readFile(site()->previewFolder() + QStringLiteral("/assets/style.css")); }
    QVariantMap values() const
    {
        // Holds what was set on top of the theme and not the theme's defaults: after a reset the
        // map is empty while the style sheet still has a radius of 14px.
        return site()->webSiteExportController()->themesManager()->currentPropertyValues();
    }
    // Properties, in the bottom bar: the popover with the current theme's editors.
    WebSiteExportPropertiesViewController *openProperties() const
    {
        // Null comes back when the button is missing, the click made no controller, or the view
        // never became visible. Callers check for it before they use an editor.
        ButtonBarButton *button = site()->bottomButtonNamed(QStringLiteral("propertiesButton"));
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        WebSiteExportPropertiesViewController *properties = site()->propertiesViewController();
        // The controller has to be there as soon as the click returns; only its view is given time
        // to show up.
        if (!properties || !waitUntil([&] { return properties->view() && properties->view()->isVisible(); }))
            return nullptr;
        return properties;
    }
    template<class T>
    T *editor(WebSiteExportPropertiesViewController *properties, const QString &key) const
    {
        // Finds the editor by object name and class together, so a key whose editor is of another
        // class gives null, just as an unknown key does.
        return properties->view()->findChild<T *>(key);
    }
    void chooseTheme(const QString &theme) const
    {
        // Selects the row as a user would, so the pane itself reacts to the change. The shown text
        // may differ from the theme's name, which is why the name is compared with the item's user
        // data. An unknown name leaves the selection as it was.
        QListWidget *list = site()->themesListTableView();
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toString() == theme)
                list->setCurrentRow(row);
        }
    }
    void shotOf(QWidget *widget, const QString &name) const
    {
        // Pictures are written only if the environment variable names a folder; in a plain run
        // this does nothing. A null widget is skipped too.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && widget)
            widget->grab().save(
                QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

// Works on Qt's own file dialog, whose buttons are child widgets. Null if the panel has no button
// box or the box lacks that button.
QPushButton *panelButton(QFileDialog *panel, QDialogButtonBox::StandardButton which)
{
    auto *box = panel->findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

// A release of the slider at a value, as the mouse does it.
void releaseSliderAt(QSlider *slider, int value)
{
    // The order matters: the position is moved while the slider counts as held down, and letting
    // go then sends the release signal. Setting the value directly would skip the press and the
    // release.
    slider->setSliderDown(true);
    slider->setSliderPosition(value);
    slider->setSliderDown(false);
}
} // namespace

// Each private slot is a test of its own, except cleanup and the _data slot, which Qt Test calls
// around the tests and for their rows.
class TestWebSiteProperties : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Runs after each test and each data row, also after a failed one, so an open popover or a
        // stored picture can't disturb the next. The picture test counts files in this folder and
        // would be wrong with leftovers.
        BaseFloatingWidget::closeCurrentTopmostWidget();
        QDir(WebSiteExportThemesManager::themePropertyImagesFolder()).removeRecursively();
    }

    // Opening Properties, moving a slider, leaving the pane, resetting, switching themes.
    void aSliderChangeReachesTheSiteIsKeptPerThemeAndResets()
    {
        OpenSite db(QStringLiteral("PropertiesSlider"));
        QVERIFY(db.window);
        QVERIFY(db.open());
        WebSiteExportPropertiesViewController *properties = db.openProperties();
        QVERIFY(properties);
        db.shotOf(properties->view()->window(), QStringLiteral("websiteproperties-Water"));
        auto *radius = db.editor<WebSiteExportIntegerPropertyView>(properties, kRadius);
        QVERIFY(radius);
        // The theme's default, as nothing is stored yet.
        QCOMPARE(radius->slider()->doubleValue(), 14.0);
        // The editor and the site have to agree on the default before anything is moved; otherwise
        // the later change to 7 would prove little.
        QVERIFY(db.css().contains(QStringLiteral("--card-radius: 14px;")));
        releaseSliderAt(radius->slider(), 7);
        // No wait is needed here: the release sets the value and rewrites the style sheet before
        // it returns.
        QCOMPARE(db.values().value(kRadius).toInt(), 7);
        QVERIFY2(db.css().contains(QStringLiteral("--card-radius: 7px;")), qPrintable(db.css()));

        // Leaving the pane keeps it under the theme's values of this database.
        const QString stored = QStringLiteral("WebSiteExportPreviewPane_")
            + db.site()->packageDatabaseIdentifier() + QStringLiteral("_Water") + kRadius;
        // The value is looked up in the settings only once the pane is gone, since leaving is the
        // step under test that must have stored it. The key joins the pane's name, the database
        // identifier, the theme and the property, so 7 belongs to Water in this database alone.
        QVERIFY(db.chooseFunction(QStringLiteral("ExportGEDCOM")));
        QVERIFY(db.waitUntil([&] { return !db.site(); }));
        QCOMPARE(UserDefaults::standardUserDefaults()->objectForKey(stored).toInt(), 7);

        // Back again: the editor starts at the kept value; reset takes it away, even from the settings.
        QVERIFY(db.chooseFunction(QStringLiteral("WebSiteCreate")));
        QVERIFY(db.waitUntil([&] { return db.site() && db.site()->lastPreviewSucceeded(); }));
        // The popover and its slider are fetched anew, because the earlier ones belonged to the
        // pane that was left.
        properties = db.openProperties();
        QVERIFY(properties);
        radius = db.editor<WebSiteExportIntegerPropertyView>(properties, kRadius);
        QCOMPARE(radius->slider()->doubleValue(), 7.0);
        QTest::mouseClick(properties->resetButton(), Qt::LeftButton);
        QCOMPARE(radius->slider()->doubleValue(), 14.0);
        QVERIFY(db.values().isEmpty());
        QVERIFY(db.css().contains(QStringLiteral("--card-radius: 14px;")));
        // Validity is tested and not the number, since toInt() gives 0 for a missing entry as well
        // as for a stored 0.
        QVERIFY(!UserDefaults::standardUserDefaults()->objectForKey(stored).isValid());
        BaseFloatingWidget::closeCurrentTopmostWidget();
        // Leaving Water and coming back must not revive the 7 from anywhere; the editor has to
        // show 14 again and the settings entry has to stay away.
        db.chooseTheme(QStringLiteral("Slate"));
        db.chooseTheme(QStringLiteral("Water"));
        properties = db.openProperties();
        QVERIFY(properties);
        QCOMPARE(
            db.editor<WebSiteExportIntegerPropertyView>(properties, kRadius)->slider()->doubleValue(), 14.0);
        QVERIFY(!UserDefaults::standardUserDefaults()->objectForKey(stored).isValid());
    }

    // Every shipped theme has its popover; each editor opens on the current value.
    void everyThemeShowsItsEditorsOnTheirValues()
    {
        OpenSite db(QStringLiteral("PropertiesThemes"));
        QVERIFY(db.open());
        for (const QString &theme : WebSiteExportThemesManager::availableThemes()) {
            db.chooseTheme(theme);
            QCOMPARE(db.site()->webSiteExportController()->theme(), theme);
            WebSiteExportPropertiesViewController *properties = db.openProperties();
            QVERIFY2(properties, qPrintable(theme));
            // The count holds for every theme in the loop, so a theme shipped with more or fewer
            // properties needs this number changed.
            QCOMPARE(properties->allPropertyViews().size(), 7);
            db.shotOf(properties->view()->window(), QStringLiteral("websiteproperties-") + theme);
            BaseFloatingWidget::closeCurrentTopmostWidget();
        }
        db.chooseTheme(QStringLiteral("Water"));
        WebSiteExportThemesManager *manager = db.site()->webSiteExportController()->themesManager();
        // The values go to the manager while no popover is open, so what the editors show next
        // comes from opening alone. 2 is the index of the font and not its name.
        manager->setCurrentPropertyValues({{kFont, 2}, {kAccent, QStringLiteral("#112233")},
            {kCard, QStringLiteral("rgba(10, 20, 30, 0.5)")}});
        WebSiteExportPropertiesViewController *properties = db.openProperties();
        QVERIFY(properties);
        QCOMPARE(
            db.editor<WebSiteExportOptionPropertyView>(properties, kFont)->popUpButton()->currentIndex(), 2);
        QCOMPARE(db.editor<WebSiteExportColorPropertyView>(properties, kAccent)->colorWell()->color(),
            QColor(0x11, 0x22, 0x33));
        const QColor card =
            db.editor<WebSiteExportColorWithAlphaPropertyView>(properties, kCard)->colorWell()->color();
        QCOMPARE(card.red(), 10);
        // QColor keeps alpha as an integer, so 0.5 doesn't come back exactly; rounding to
        // hundredths gives 50 all the same.
        QCOMPARE(qRound(card.alphaF() * 100), 50);
        BaseFloatingWidget::closeCurrentTopmostWidget();

        // Stored text that is no colour: the well and the site show the theme's colour.
        for (const QString &garbage :
            {QStringLiteral("red;}</style><script>"), QStringLiteral("url(javascript:alert(1))")}) {
            // The first text would end the style rule if it were written out as it stands, the
            // second is a function and no colour. Both contain "script", so one search of the
            // style sheet covers the two.
            manager->setCurrentPropertyValues({{kAccent, garbage}, {kCard, garbage}});
            properties = db.openProperties();
            QVERIFY(properties);
            QCOMPARE(db.editor<WebSiteExportColorPropertyView>(properties, kAccent)->colorWell()->color(),
                QColor(0x1b, 0x6c, 0xa8));
            QCOMPARE(
                db.editor<WebSiteExportColorWithAlphaPropertyView>(properties, kCard)->colorWell()->color(),
                QColor(Qt::white));
            // These values didn't pass through an editor, so the test itself marks the site as out
            // of date and rebuilds it before reading the style sheet.
            db.site()->webSiteExportController()->setNeedsUpdate(true);
            db.site()->updatePreview();
            QVERIFY(!db.css().contains(QStringLiteral("script")));
            // Shows that the style sheet was really read and holds the theme's accent, which the
            // absence of a word alone wouldn't prove.
            QVERIFY(db.css().contains(QStringLiteral("--accent: #1b6ca8;")));
            BaseFloatingWidget::closeCurrentTopmostWidget();
        }
        manager->setCurrentPropertyValues({{kFont, 2}});
        properties = db.openProperties();
        QVERIFY(properties);

        // Choosing an option sends its index.
        LightBorderedPopUpButton *font =
            db.editor<WebSiteExportOptionPropertyView>(properties, kFont)->popUpButton();
        // As in a QComboBox, setting the index in code doesn't send activated, the signal of a
        // user's choice, so it is emitted by hand.
        font->setCurrentIndex(1);
        emit font->activated(1);
        QCOMPARE(db.values().value(kFont).toInt(), 1);
        QVERIFY(db.css().contains(QStringLiteral("--heading-font: \"DejaVu Sans\"")));

        // The colour panel shows opacity for the colour with opacity only, and belongs to the popover.
        auto *alphaWell = db.editor<WebSiteExportColorWithAlphaPropertyView>(properties, kCard)->colorWell();
        QTest::mouseClick(alphaWell, Qt::LeftButton);
        // One panel serves all the wells. A click on another well turns the same panel to that
        // well's needs, which is why the later click on the accent takes the opacity option away.
        QColorDialog *panel = ColorWell::sharedColorPanel();
        QVERIFY(panel->isVisible());
        QVERIFY(panel->testOption(QColorDialog::ShowAlphaChannel));
        // The colour takes effect while the panel is open, without OK. An alpha of 128 out of 255
        // is 0.50196, written with three decimals as 0.502.
        panel->setCurrentColor(QColor(200, 100, 50, 128));
        QCOMPARE(db.values().value(kCard).toString(), QStringLiteral("rgba(200, 100, 50, 0.502)"));
        QVERIFY(db.css().contains(QStringLiteral("--card-color: rgba(200, 100, 50, 0.502);")));
        // Showing the panel takes the focus elsewhere, yet the popover has to stay open. The other
        // way round, closing the popover takes the panel with it.
        QVERIFY(properties->view()->isVisible());
        QTest::mouseClick(
            db.editor<WebSiteExportColorPropertyView>(properties, kAccent)->colorWell(), Qt::LeftButton);
        QVERIFY(!panel->testOption(QColorDialog::ShowAlphaChannel));
        BaseFloatingWidget::closeCurrentTopmostWidget();
        QVERIFY(db.waitUntil([&] { return !panel->isVisible(); }));
    }

    // Built from the editors' sizes: content heights, a box without editors, one width for all.
    void theLayoutFollowsTheEditorsSizes_data()
    {
        QTest::addColumn<QList<qreal>>("heights");
        QTest::addColumn<qreal>("content");
        // The rows fix the rule of 5 on top for each editor: 20 + 24 + 20 is 64, plus 3 times 5
        // makes 79. Without editors the 5 remains once, so an empty box isn't flat.
        QTest::newRow("three") << QList<qreal> {20, 24, 20} << qreal(79);
        QTest::newRow("one") << QList<qreal> {30} << qreal(35);
        QTest::newRow("none") << QList<qreal> {} << qreal(5);
    }
    void theLayoutFollowsTheEditorsSizes()
    {
        QFETCH(QList<qreal>, heights);
        QFETCH(qreal, content);
        QCOMPARE(
            WebSiteExportPropertiesViewController::boxContentViewHeightForEditorHeights(heights), content);
    }

    void unknownAndForeignItemsGetNoEditor()
    {
        OpenSite db(QStringLiteral("PropertiesLayout"));
        QVERIFY(db.open());
        // Made directly and not through the button, so that the test can hand it groups of its own
        // instead of a theme's.
        WebSiteExportPropertiesViewController properties(
            db.site()->webSiteExportController()->themesManager(), db.site());
        const auto item = [](const char *type, const char *key) {
            return QVariantMap {{QStringLiteral("Type"), QLatin1String(type)},
                {QStringLiteral("LocalizedNameKey"), QLatin1String(key)}, {QStringLiteral("DefaultValue"), 0},
                {QStringLiteral("MaxValue"), 10}};
        };
        // Group _A has a single item of a type without an editor, group _B has two usable ones
        // whose names differ greatly in length, so their needed widths differ too.
        const QVariantList groups = {
            QVariantMap {{QStringLiteral("GroupName"), QStringLiteral("_A")},
                {QStringLiteral("GroupItems"), QVariantList {item("Text", "_Unknown")}}},
            QVariantMap {{QStringLiteral("GroupName"), QStringLiteral("_B")},
                {QStringLiteral("GroupItems"),
                    QVariantList {item("Integer", "_Short"),
                        item("Color", "_WebSiteExport_Property_A_Much_Longer_Property_Name")}}},
        };
        // The caller owns the returned view. Declared after the controller, it is destroyed before
        // it.
        std::unique_ptr<QWidget> view(properties.PropertiesView(groups));
        QVERIFY(view);
        QCOMPARE(properties.groupRecords().size(), 2);
        // A group whose items were all passed over still has its record, with an empty list, and
        // gets the height of 5 from the "none" row above.
        QCOMPARE(properties.groupRecords().at(0).propertyViews.size(), 0);
        QCOMPARE(properties.boxContentViewHeightForGroupViewDictionary(properties.groupRecords().at(0)), 5.0);
        QCOMPARE(properties.allPropertyViews().size(), 2);
        const int widest = std::max(properties.allPropertyViews().at(0)->neededSize().width(),
            properties.allPropertyViews().at(1)->neededSize().width());
        // The widest need sets the width of every editor, also across groups, so that their
        // controls line up.
        for (const auto &editor : properties.allPropertyViews())
            QCOMPARE(editor->width(), widest);
        QCOMPARE(properties.maxPropertyViewWidth(), qreal(widest));
        // No view for a theme without properties, and an editor refuses an item not of its type.
        QVERIFY(!properties.PropertiesView({}));
        WebSiteExportColorPropertyView refused(item("Integer", "_X"), &properties);
        // A constructor can't return a failure, so the refusal is asked for afterwards; a refused
        // editor has no control to use.
        QVERIFY(refused.isRefused());
        QVERIFY(!refused.control());
    }

    // The picture of a page: stored on browsing, kept on OK, put back on Cancel.
    void aBackgroundPictureIsStoredAppliedAndPutBackOnCancel()
    {
        QTemporaryDir pictures;
        const QString red = writePicture(pictures.path(), QStringLiteral("red.png"), Qt::red);
        const QString green = writePicture(pictures.path(), QStringLiteral("green.png"), Qt::green);
        OpenSite db(QStringLiteral("PropertiesPicture"));
        QVERIFY(db.open());
        WebSiteExportPropertiesViewController *properties = db.openProperties();
        QVERIFY(properties);
        auto *editor = db.editor<WebSiteExportImagePropertyView>(properties, kPicture);
        QVERIFY(editor);
        // A click on the file in the panel's list
        const auto pick = [&](QFileDialog *panel, const QString &path) {
            panel->setDirectory(pictures.path());
            auto *list = panel->findChild<QListView *>(QStringLiteral("listView"));
            auto *model = panel->findChild<QFileSystemModel *>();
            // QFileSystemModel reads a folder in the background, so the file's index may not be
            // valid at once. False means the panel lacks its parts or the file never turned up.
            if (!list || !model || !db.waitUntil([&] { return model->index(path).isValid(); }))
                return false;
            // The change of the current index is what the dialog reports as browsing; the name in
            // the field is what Open later takes. Both are needed for a full click.
            list->selectionModel()->setCurrentIndex(model->index(path), QItemSelectionModel::ClearAndSelect);
            // and its name in the name field, as the click puts it there.
            panel->selectFile(path);
            return true;
        };
        // Waits for the panel that the editor's button opens, then picks the file in it. Null if
        // either step fails.
        const auto choose = [&](const QString &path) -> QFileDialog * {
            auto *panel = waitForVisible<QFileDialog>(QStringLiteral("backgroundImageSelectionPanel"));
            return panel && pick(panel, path) ? panel : nullptr;
        };

        // Cancel with no picture before: none after, and the browsed file is gone.
        QTest::mouseClick(editor->button(), Qt::LeftButton);
        QFileDialog *panel = choose(red);
        QVERIFY(panel);
        // Browsing alone already stores the file and sets the value, with the panel still open.
        // That is why Cancel has something to undo.
        QVERIFY(db.waitUntil([&] { return db.values().contains(kPicture); }));
        QCOMPARE(storedPictures().size(), 1);
        QTest::mouseClick(panelButton(panel, QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(db.waitUntil([&] { return !db.values().contains(kPicture); }));
        QVERIFY(storedPictures().isEmpty());
        QVERIFY(db.css().contains(QStringLiteral("--page-image: none;")));

        // Chosen and confirmed: the file named by its digest, the value with its placement.
        QTest::mouseClick(editor->button(), Qt::LeftButton);
        panel = choose(red);
        QVERIFY(panel);
        db.shotOf(panel, QStringLiteral("websiteproperties-picture"));
        WebSiteExportBackgroundImageSelectionController *selection =
            editor->backgroundImageSelectionController();
        QVERIFY(selection);
        selection->repeatPopUpButton()->setCurrentIndex(1);
        emit selection->repeatPopUpButton()->activated(1);
        // Going from red to green and back must leave one file: the name follows from the content,
        // so the same picture gets the same name, and the green one is dropped on the way.
        QVERIFY(pick(panel, green));
        QVERIFY(pick(panel, red)); // the same picture again
        QTest::mouseClick(panelButton(panel, QDialogButtonBox::Open), Qt::LeftButton);
        QVERIFY(db.waitUntil([&] { return !panel || !panel->isVisible(); }));
        QCOMPARE(storedPictures().size(), 1);
        const QVariantMap value = db.values().value(kPicture).toMap();
        const QString stored = value.value(QStringLiteral("ImagePath")).toString();
        QFile file(stored);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The digest is taken over the bytes of the stored file and not over red.png, and the same
        // digest returns in the name of the copy among the site's assets.
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
        QCOMPARE(QFileInfo(stored).fileName(),
            QStringLiteral("ThemePropertyImage_Water_") + digest + QStringLiteral(".jpg"));
        // Only the repeat setting was touched, but the value has to carry the whole placement. The
        // key is given as the message, to show which one is missing.
        for (const char *key :
            {"ImagePosition", "ImageRepeat", "ImageSizeX", "ImageSizeY", "ImageSizeXUnit", "ImageSizeYUnit"})
            QVERIFY2(value.contains(QLatin1String(key)), key);
        QCOMPARE(value.value(QStringLiteral("ImageRepeat")).toInt(), 1);
        QVERIFY(db.css().contains(
            QStringLiteral("--page-image: url(\"theme-image-") + digest + QStringLiteral(".jpg\");")));
        QVERIFY(QFile::exists(db.site()->previewFolder() + QStringLiteral("/assets/theme-image-") + digest
            + QStringLiteral(".jpg")));

        // Browsing to another and cancelling: the first picture and its placement are back.
        QTest::mouseClick(editor->button(), Qt::LeftButton);
        panel = choose(green);
        QVERIFY(panel);
        // A picture is already set, so its mere presence says nothing here; the wait is for a path
        // other than the first one.
        QVERIFY(db.waitUntil([&] {
            return db.values().value(kPicture).toMap().value(QStringLiteral("ImagePath")) != stored;
        }));
        QTest::mouseClick(panelButton(panel, QDialogButtonBox::Cancel), Qt::LeftButton);
        // Comparing the whole map covers the placement too, including the repeat of 1 chosen
        // earlier, and not just the path.
        QVERIFY(db.waitUntil([&] { return db.values().value(kPicture).toMap() == value; }));
        QVERIFY(QFile::exists(stored));
        // The first file is the only one left: browsing to green didn't cost it, and the cancelled
        // green file is gone. The undo copy must be gone as well.
        QCOMPARE(storedPictures(), QStringList {QFileInfo(stored).fileName()});
        QVERIFY(!QFile::exists(WebSiteExportThemesManager::themePropertyImagesFolder()
            + QStringLiteral("/ThemePropertyUndoImage_Water.jpg")));

        // The panel's reset: no picture, the default placement, the panel closed.
        QTest::mouseClick(editor->button(), Qt::LeftButton);
        // The panel is awaited without choose(), because that would pick a file, and the reset has
        // to work with nothing browsed.
        panel = waitForVisible<QFileDialog>(QStringLiteral("backgroundImageSelectionPanel"));
        QVERIFY(panel);
        QTest::mouseClick(
            panel->findChild<QPushButton *>(QStringLiteral("resetToDefaultsButton")), Qt::LeftButton);
        QVERIFY(db.waitUntil([&] { return !panel || !panel->isVisible(); }));
        QVERIFY(!db.values().value(kPicture).toMap().contains(QStringLiteral("ImagePath")));
        QCOMPARE(db.values().value(kPicture).toMap().value(QStringLiteral("ImageRepeat")).toInt(), 0);
        QVERIFY(storedPictures().isEmpty());
    }

    // Only PNG and JPEG pictures become the emblem, whatever a file's name says.
    void theEmblemWellTakesPngAndJpegOnly()
    {
        QTemporaryDir pictures;
        const QString png = writePicture(pictures.path(), QStringLiteral("emblem.png"), Qt::blue);
        QImage gif(8, 8, QImage::Format_RGB32);
        gif.fill(Qt::red);
        const QString bmpNamedPng = pictures.filePath(QStringLiteral("fake.png"));
        // The format given here overrides the suffix, so the file holds BMP data under a .png
        // name. The well can refuse it only by looking at the content.
        QVERIFY(gif.save(bmpNamedPng, "BMP"));
        OpenSite db(QStringLiteral("PropertiesEmblem"));
        QVERIFY(db.open());
        auto *well = qobject_cast<WebSiteExportEmblemSelectView *>(db.site()->emblemImageView());
        QVERIFY(well);
        db.shotOf(well, QStringLiteral("websiteproperties-emblem-empty"));
        // Hands the well the same data a drag from a file manager would bring, without any mouse
        // events. The result tells whether the file was taken.
        const auto drop = [&](const QString &path) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            return well->performDrop(&data);
        };
        QVERIFY(!drop(bmpNamedPng));
        // A refused drop must leave the well as it was, here empty.
        QVERIFY(well->emblemImage().isNull());
        QVERIFY(drop(png));
        // PNG keeps colours exactly, so the pixel can be compared without tolerance. The accepted
        // emblem is among the site's assets as soon as the drop returns.
        QCOMPARE(well->emblemImage().pixelColor(1, 1), QColor(Qt::blue));
        QVERIFY(QFile::exists(db.site()->previewFolder() + QStringLiteral("/assets/emblem.png")));
    }
};

// The include after it is needed because a class with Q_OBJECT is defined in this source file and
// not in a header.
KW_TEST_MAIN(TestWebSiteProperties)
#include "tst_websiteproperties.moc"
