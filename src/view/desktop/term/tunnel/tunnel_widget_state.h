#pragma once

#include "core/common/observable.h"
#include "base/result.h"
#include "core/model/forward_model.h"

#include <QList>
#include <QString>

#include <memory>

// The tunnel dialog's form: the five fields, the chosen kind and the sentence that explains them. QtCore
// only; the dialog's fields write here as they are typed.
class TunnelWidgetState
{
public:
    static constexpr int kLocal = 0;
    static constexpr int kRemote = 1;
    static constexpr char kIncomplete[] = "请补充完整内容";

    Observable<QString> localIP{QStringLiteral("127.0.0.1")};
    Observable<QString> localPort{QStringLiteral("3307")};
    Observable<QString> remoteHost{QStringLiteral("127.0.0.1")};
    Observable<QString> remotePort{QStringLiteral("3306")};
    Observable<QString> name;
    Observable<int> type{kLocal};
    Observable<QString> tips;

    TunnelWidgetState();

    // The toggle's segments, one true.
    QList<bool> selection() const { return {type.value() == kLocal, type.value() == kRemote}; }
    void setType(int chosen);
    void updateTips();
    // A new running record of the host from the fields, or why the fields cannot make one.
    Result<std::shared_ptr<ForwardModel>> forward(const QString &hostId) const;
};
