#pragma once

#include <QObject>

#include <utility>

// The signal half of Observable and ObservableList: moc cannot read templates, so the
// templates derive from this.
class ObservableBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // For a held object changed in place: the value is the same, its content is not.
    void refresh() { emit changed(); }

    // For callers that are not QObjects; a QObject receiver connects to changed() itself, so
    // the connection dies with it.
    template <typename Callback>
    QMetaObject::Connection subscribe(Callback &&callback)
    {
        return connect(this, &ObservableBase::changed, std::forward<Callback>(callback));
    }

signals:
    void changed();
};
