#include "common/DataRoot.h"
#include "common/Failure.h"
#include "common/QtCompat.h"
#include "gui/app/Application.h"
#include "gui/app/GuardedApplication.h"

int main(int argc, char* argv[])
{
    // Windows follow the screen's pixel density at its exact ratio (1.5 on a
    // 144 dpi screen), on Qt 5 as on Qt 6.
    qtcompat::scaleForScreenDensity();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    GuardedApplication qapp(argc, argv);
    Q_INIT_RESOURCE(icons);
    try {
        Application app(DataRoot::systemRoot());
        app.show();
        return qapp.exec();
    } catch (const BrinewellError& e) {
        failure::report("start-up", e.what(), e.trace());
    } catch (const std::exception& e) {
        failure::report("start-up", e.what(), failure::currentTrace());
    }
    return 1;
}
