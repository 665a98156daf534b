/*
 * Drives a controller from outside by emitting the scripted view's signals, and learns how far it
 * has come from the text lines the view reports. A line goes first to the bench's hook, then to
 * whichever waiter WaitForCall has installed. A step therefore takes a Mark, emits its signal and
 * waits from that mark, as AcquireAllData does once SelectDevice has chosen a device. Construction
 * order matters: environment before settings, plug-ins and watcher factory before the controller.
 */
#include "bench/gui/ControllerRun.h"

#include "platform/settings/Settings.h"
#include "pluginmanager/LoaderWrapper.h"
#include "widgets/DialogsManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace GuiBench {

namespace {

    const int32_t IPhoneId = 37;

    // The view's line for a run that succeeded and whose seal gave no reason, the outcome's last field.
    bool SucceededAndSealed(const QString& outcome)
    {
        // "slotAcquisitionFinished 4|a|" passes because nothing follows the last bar;
        // "slotAcquisitionFinished 4|a|reason" does not.
        return outcome.startsWith(QLatin1String("slotAcquisitionFinished 4|")) && outcome.endsWith(QLatin1Char('|'));
    }

} // namespace

// The controller with its case model open to the bench.
class ControllerRun::OpenController : public ModelViewController::MVC_Controller {
public:
    using MVC_Controller::MVC_Controller;
    ModelViewController::MVC_Model& CaseModel() { return *model_; }
};

ControllerRun::ControllerRun()
{
    // The bench's settings and cases stay in its own folder.
    qputenv("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config")).toUtf8());
    const QString cases = folder_.filePath(QStringLiteral("cases"));
    if (!QDir().mkpath(cases))
        throw std::runtime_error("cannot make the cases folder");
    Settings().SetCasesFolder(cases);
    const QString plugins = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
    // Any result but 0 ends the construction. The destructor does not run then, but folder_ is
    // already built and still removes its directory.
    if (Loader::Instance()->InitializeLoader(1, 0, 0, 1, plugins.toStdU16String().c_str(), 0) != 0)
        throw std::runtime_error("the plug-ins could not be loaded");
    // The program's file dialogs, which the controller's Save As asks for.
    dialogs_ = std::make_shared<ModelViewController::DialogsManager>(&window_, 0);
    view_.UseDialogsManager(dialogs_);
    view_.OnCall([this](const QString& line) {
        if (hook_)
            hook_(line);
        if (waiting_)
            waiting_(line);
    });
    ModelViewController::MVC_Controller::SetWatcherFactory(std::make_shared<FakeWatcherFactory>(journal_));
    controller_ = std::make_unique<OpenController>(nullptr, &window_, &view_);
}

ControllerRun::~ControllerRun()
{
    // The controller holds plain pointers to window_ and view_, so it goes while both still exist.
    // The factory is set through a static call and would otherwise stay set after this object is
    // gone.
    controller_.reset();
    dialogs_.reset();
    ModelViewController::MVC_Controller::SetWatcherFactory(nullptr);
}

ModelViewController::MVC_Controller& ControllerRun::Controller()
{
    return *controller_;
}

ModelViewController::MVC_Model& ControllerRun::Model()
{
    return controller_->CaseModel();
}

QString ControllerRun::FilePath(const QString& name) const
{
    return folder_.filePath(name);
}

void ControllerRun::SelectDevice(const QByteArray& scenario)
{
    const QString path = FilePath(QStringLiteral("device.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(scenario) != scenario.size())
        throw std::runtime_error("cannot write the scenario");
    // Closing flushes the buffered bytes, so the scenario is complete on disk before its path is
    // announced as a device.
    file.close();
    const std::u16string device = path.toStdU16String();
    emit view_.signalDeviceSelected(Autodetect::DeviceInfo(device, u"Stand-in", IPhoneId,
        PluginManager::ConnectionInfo(PluginManager::ConnectionInfo::ByName, u"Stand-in", device)));
}

int ControllerRun::Mark() const
{
    // With 12 lines recorded the mark is 12, the index the next line will get.
    return view_.Calls().size();
}

QString ControllerRun::WaitForCall(const QStringList& prefixes, int mark)
{
    const auto matches = [&prefixes](const QString& line) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&line](const QString& prefix) { return line.startsWith(prefix); });
    };
    const QStringList calls = view_.Calls();
    for (int index = mark; index < calls.size(); ++index)
        if (matches(calls.at(index)))
            return calls.at(index);
    QString found;
    QEventLoop loop;
    // No events are handled between the scan above and this point, so a line delivered by this
    // thread's loop cannot slip between them.
    waiting_ = [&](const QString& line) {
        // More matching lines may come before the loop returns; the first one is kept.
        if (found.isEmpty() && matches(line)) {
            found = line;
            loop.quit();
        }
    };
    loop.exec();
    // The waiter refers to the locals found and loop, so it must not outlive this call.
    waiting_ = nullptr;
    return found;
}

void ControllerRun::AcquireAllData()
{
    // Taken before the signal, so that an outcome reported during the emit itself is still found.
    const int mark = Mark();
    emit view_.signalStartAcquisitionAllData();
    const QString outcome = WaitForCall({ QStringLiteral("slotAcquisitionFinished ") }, mark);
    if (!SucceededAndSealed(outcome))
        throw std::runtime_error("the acquisition failed: " + outcome.toStdString());
}

} // namespace GuiBench
