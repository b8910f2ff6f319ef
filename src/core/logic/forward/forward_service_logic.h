#pragma once

#include "core/logic/forward/forward_state.h"
#include "core/logic/repository/record_box.h"
#include "core/model/forward_model.h"

#include <QList>
#include <QString>

#include <memory>

// The repository of the saved tunnels (collection "forwards", keyed by uuid).
class ForwardServiceLogic
{
public:
    static constexpr char collectionName[] = "forwards";
    using Ptr = std::shared_ptr<ForwardModel>;
    using Done = StoreBox::Done;

    ForwardServiceLogic();

    void onInit();

    // Adds or replaces the tunnel under its uuid, reloads. Also the way to save a changed one.
    void addForward(Ptr forward, Done done = {});
    // Several in one write, as by addForward.
    void addForwards(const QList<Ptr> &forwards, Done done);
    void deleteForward(const QString &uuid, Done done = {});
    // The listed tunnels of the host, in list order.
    QList<Ptr> getForwardsByHostUUID(const QString &hostUUID) const;
    Ptr getForwardById(const QString &uuid) const;

    ForwardState &state;

private:
    void initBox();
    void reload();

    RecordBox<ForwardModel> m_box;
};
