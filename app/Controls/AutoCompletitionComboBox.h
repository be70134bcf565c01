#pragma once

#include <QComboBox>
#include <QPointer>
#include <QStringList>

#include "KinweaveCore/Model/ManagedObjectContext.h"
class QStringListModel;

// An editable combo box for names and places whose list holds the values already stored for one
// attribute of one entity that begin with the typed text (see AutoCompletition), recomputed at every
// change the user makes. While the setting "AutoCompletitionEnabled" is on, the field also completes
// the text inline with the first suggestion, the completed part selected; a completion selected in
// the field is not part of what the user typed.
//
// Nothing is fetched before the first change or the first opening of the list; suggestions are not
// refreshed when the database changes while the user is not typing.
class AutoCompletitionComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit AutoCompletitionComboBox(QWidget *parent = nullptr);
    ~AutoCompletitionComboBox() override;

    // The entity and attribute whose values are suggested; the context is not owned.
    void setName(const QString &name, const QString &andKey, ManagedObjectContext *andContext);
    QString name() const { return m_name; }
    QString key() const { return m_key; }
    ManagedObjectContext *context() const { return m_context; }

    // The current suggestions; empty (and hasAutoCompletitions() false) before the first computation.
    QStringList currentAutoCompletitions() const { return m_currentAutoCompletitions; }
    bool hasAutoCompletitions() const { return m_computed; }
    // Whether the field completes inline (follows "AutoCompletitionEnabled").
    bool completes() const { return m_completes; }

    // The text the user typed: the field's text without a selected inline completion.
    QString typedText() const;
    // Recomputes the suggestions for typedText() and reloads the list.
    void controlTextDidChange();
    // The completion of typed (nothing while inline completion is off).
    QString completedString(const QString &typed) const;

    void showPopup() override;

    void teardown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void userEdited(const QString &text);
    void readCompletionSetting();
    void setSuggestions(const QStringList &suggestions);

    QString m_name;
    QString m_key;
    QPointer<ManagedObjectContext> m_context;
    QStringList m_currentAutoCompletitions;
    bool m_computed = false;
    bool m_completes = true;
    bool m_completing = false;
    bool m_typedCharacter = false;
    bool m_warmedUp = false;
    QStringListModel *m_list = nullptr;
    QMetaObject::Connection m_settingConnection;
};
