/*
 * Installs the error hooks before anything else is built, then hands the startup run to the
 * guarded zone and enters the event loop.
 */
#include "core/common/error_hooks.h"
#include "core/common/guarded_zone.h"
#include "core/storage/store_helper.h"
#include "platform/data_protection.h"
#include "view/desktop/home/app_startup.h"
#include "view/desktop/home/guarded_application.h"

int main(int argc, char *argv[])
{
    ErrorHooks::install();
    GuardedApplication app(argc, argv);
    DataProtection protection;
    AppStartup startup(StoreHelper::instance(), StoreEngine::instance().registry(), protection);
    GuardedZone::post(&app, [&startup] { startup.run(); });
    return app.exec();
}
