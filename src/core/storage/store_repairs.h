#pragma once

#include <QObject>
#include <QString>

#include <vector>

// The collections that opening repaired by skipping damage that valid frames followed, each
// with the copy of its damaged file. The shell shows them to the user; until it has, the
// automatic backup must not upload what may be a partial library.
class StoreRepairs : public QObject
{
    Q_OBJECT

public:
    struct Repair
    {
        QString collection;
        QString copyPath;
    };

    void add(Repair repair);
    // Hands over the repairs not yet shown; the caller shows them to the user.
    std::vector<Repair> takeUnseen();
    // True while a repair of this run has not been shown to the user.
    bool holdsBackups() const { return !m_unseen.empty(); }

signals:
    void repaired();

private:
    std::vector<Repair> m_unseen;
};
