#pragma once

#include "core/logic/hint/term_hint_state.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class ConfigValues;
class TermModel;

// The command hints of one terminal view: follows what the user types at the prompt of the
// view's session, composes the rows, moves the selection and types the chosen row into the shell
// without running it. The first row asks the online service to translate the typed text.
class TermHintLogic : public QObject
{
    Q_OBJECT
public:
    using Session = std::function<std::shared_ptr<TermModel>()>;

    // The keys that drive the list; every other key is Other.
    enum class Key { Escape, Space, Up, Down, Backspace, Other };

    TermHintLogic(Session session, const ConfigValues &settings, QObject *parent = nullptr);

    TermHintState state;

    // Text about to be typed (not pasted), with the caret in view coordinates.
    void typed(const QString &text, const QRect &caret);
    // A key after no binding took it; true when it is consumed.
    bool key(Key key);
    // Enter: applies the selected row; false when none is selected.
    bool insertSelectedHint(TermModel &session);
    void resetCommand();

private:
    bool hintsOn(const TermModel &session) const;
    bool listActive() const;
    void filterCommands(const QString &text);
    void moveSelection(int by);
    void insertCommand(const ShortcutSearchService::Hint &row, TermModel &session);
    void translate(const TermModel &session);
    void replaceAiRow(const ShortcutSearchService::Hint &result, quint64 generation);

    Session m_session;
    const ConfigValues &m_settings;
    // Raised by every new list, so an AI reply only lands on the list it was asked from.
    quint64 m_generation = 0;
    quint64 m_latestRequest = 0;
};
