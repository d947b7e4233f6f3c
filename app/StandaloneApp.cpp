// The standalone application: the framework's standalone window around the
// processor, with the audio and MIDI devices of the shell's saved setup (none where
// the machine has no sound card), and a clean quit on SIGTERM and SIGINT.

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "StandalonePorts.h"

#include "glimmora/look/LookAndFeel.h"
#include "oska/folders/FileReplacer.h"
#include "oska/folders/UserFolders.h"
#include "oska/xml/SettingsFile.h"

#include <clocale>
#include <csignal>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// A signal may arrive on any thread at any moment, so its handler only writes one
// byte into a pipe; the message thread watches the pipe and quits from there.
int quitPipe[2] = { -1, -1 };

extern "C" void onQuitSignal (int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write (quitPipe[1], &byte, 1);
}

// The shell's settings file holds the processor's state (at most 16 MB, in base64) with
// the device setup beside it.
constexpr size_t kSettingsLimit = 64 * 1024 * 1024;

// The shell's settings are written by the instrument's one writer of the user's files, in
// the framework's own form, so that a full disk never leaves them cut short: the
// framework's own save is switched off, and this writes shortly after each change (as the
// framework would) and at the quit. A failed write leaves the old file as it was.
class SettingsWriter : private juce::ChangeListener,
                       private juce::Timer
{
public:
    explicit SettingsWriter (juce::PropertiesFile& s) : settings (s) { settings.addChangeListener (this); }
    ~SettingsWriter() override { settings.removeChangeListener (this); }

    bool write()
    {
        stopTimer();
        juce::String whyNot;
        return oska::xml::writeSettings (settings, whyNot);
    }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { startTimer (3000); }
    void timerCallback() override { write(); }

    juce::PropertiesFile& settings;
};

}

void openStandalonePorts()
{
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
        holder->showAudioSettingsDialog();
}

namespace
{
class GlimmoraApplication : public juce::JUCEApplication
{
public:
    GlimmoraApplication()
    {
        // Letter case follows Unicode (the words and labels upper-case Ñ, Á and Ø too);
        // numbers keep the C locale's form.
        std::setlocale (LC_CTYPE, "C.UTF-8");

        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.folderName = oska::folders::applicationSupport().getFullPathName();
        options.doNotSave = true;              // SettingsWriter writes them
        options.millisecondsBeforeSaving = -1;
        const auto file = options.getDefaultFile();
        oska::folders::removeLeftoverTemporaries (file.getParentDirectory(), { file.getFileName() });
        oska::xml::makeSettingsSafeToRead (file, kSettingsLimit);
        settings.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        listenForQuitSignals();
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.emplace());
        if (auto* user = settings.getUserSettings())
            settingsWriter.emplace (*user);

        const auto background = juce::LookAndFeel::getDefaultLookAndFeel()
                                    .findColour (juce::ResizableWindow::backgroundColourId);
        window = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(), background,
                                                                 settings.getUserSettings(), false,
                                                                 juce::String(), nullptr,
                                                                 juce::Array<juce::StandalonePluginHolder::PluginInOuts>(),
                                                                 true);
        window->setVisible (true);

        // Where no sound card could be opened the instrument runs without one, and the
        // shell's own Audio/MIDI settings say so (and let the user pick another).
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::StandaloneFilterWindow> (window.get())]
        {
            if (safe != nullptr && safe->getDeviceManager().getCurrentAudioDevice() == nullptr)
                safe->pluginHolder->showAudioSettingsDialog();
        });
    }

    void shutdown() override
    {
        stopListeningForQuitSignals();
        window = nullptr;
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();
        if (settingsWriter.has_value())
            settingsWriter->write();
        settingsWriter.reset();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
            return;
        }

        quit();
    }

private:
    void listenForQuitSignals()
    {
        if (::pipe (quitPipe) != 0)
            return;

        for (int fd : quitPipe)
            ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) | O_NONBLOCK);

        juce::LinuxEventLoop::registerFdCallback (quitPipe[0], [this] (int fd)
        {
            char bytes[16];
            while (::read (fd, bytes, sizeof (bytes)) > 0) {}
            systemRequestedQuit();
        });

        struct sigaction action {};
        action.sa_handler = onQuitSignal;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction (SIGTERM, &action, nullptr);
        ::sigaction (SIGINT, &action, nullptr);
    }

    void stopListeningForQuitSignals()
    {
        if (quitPipe[0] < 0)
            return;

        ::signal (SIGTERM, SIG_DFL);
        ::signal (SIGINT, SIG_DFL);
        juce::LinuxEventLoop::unregisterFdCallback (quitPipe[0]);
        ::close (quitPipe[0]);
        ::close (quitPipe[1]);
        quitPipe[0] = quitPipe[1] = -1;
    }

    juce::ApplicationProperties settings;
    std::optional<SettingsWriter> settingsWriter;
    std::optional<oska::glimmora::LookAndFeel> lookAndFeel;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};
}

JUCE_CREATE_APPLICATION_DEFINE (GlimmoraApplication)
