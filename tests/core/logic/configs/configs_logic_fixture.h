#pragma once

#include "core/common/current_term_theme.h"
#include "core/common/observable.h"
#include "core/common/theme_color_controller.h"
#include "core/common/toast.h"
#include "core/logic/configs/configs_logic.h"
#include "core/logic/logic_fixture.h"
#include "support/fake_online_service.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The settings controller against the fake online service, with the window's globals, the
// colour controller and the store of its own; toasts and offered installers are collected.
class ConfigsLogicFixture : public LogicFixture
{
protected:
    struct Offered
    {
        QString path;
        qint64 version;
        QString note;
    };

    ConfigsLogicFixture();
    ~ConfigsLogicFixture() override;

    // Registers the controller; `verifier` stands in for the platform's signature check.
    ConfigsLogic &startLogic(std::unique_ptr<SignatureVerifier> verifier = nullptr, QStringList schemes = {QStringLiteral("http")},
                             int stallMs = InstallerDownload::kStallLimitMs);
    static bool waitUntil(const std::function<bool()> &condition, int ms = 10000);
    // The stored value of a setting; a null value when it is not stored.
    StoreValue stored(const QString &name);

    FakeOnlineService fake;
    Observable<QString> backGroundImg;
    Observable<int> backGroundOpa{0};
    Observable<int> mainThemeModel{ThemeColorController::kDarkThemeModel};
    CurrentTermTheme termTheme;
    ThemeColorController colors{termTheme, mainThemeModel, backGroundOpa};
    QStringList toasts;
    std::vector<Offered> offered;
};
