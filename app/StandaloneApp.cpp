// The standalone application: the framework's standalone window around the
// processor, with the audio and MIDI devices of the shell's saved setup (none where
// the machine has no sound card), and a clean quit on SIGTERM and SIGINT.

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "StandalonePorts.h"

#include "glimmora/look/LookAndFeel.h"
#include "oska/folders/FileReplacer.h"
#include "oska/folders/GuardedRead.h"
#include "oska/folders/UserFolders.h"
#include "oska/xml/SafeXml.h"
#include "oska/xml/WritableXml.h"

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

// The shell reads its settings file with the framework's own XML parser, which some damaged
// files send into an endless loop. The file is read with the instrument's own reader first.
// One that does not read is moved aside whole (nothing of it is lost) and the shell starts
// with fresh settings; one that reads but is not in the framework's own written form is
// written again in that form, so that the framework only ever parses what it writes itself.
void makeSettingsSafeToRead (const juce::File& file)
{
    if (! file.exists())
        return;

    // The state inside is at most 16 MB, in base64 and with the device setup beside it.
    oska::xml::Limits limits;
    limits.maxBytes = 64 * 1024 * 1024;
    juce::MemoryBlock data;
    juce::String why;
    const auto xml = oska::folders::readGuarded (file, limits.maxBytes, data, why) ? oska::xml::parse (data, why, limits)
                                                                                   : nullptr;
    if (xml == nullptr)
    {
        file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false));
        return;
    }

    const auto normal = oska::xml::writableText (*xml);
    juce::String whyNot;
    if (juce::String::fromUTF8 (static_cast<const char*> (data.getData()), (int) data.getSize()) != normal
        && ! oska::folders::replaceFile (file, normal, whyNot))
    {
        // Not written again (a full disk): the framework must not parse it as it stands,
        // so it goes aside whole, which a rename does without room on the disk.
        file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable").getNonexistentSibling (false));
    }
}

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
        juce::XmlElement document ("PROPERTIES");
        {
            const juce::ScopedLock hold (settings.getLock());
            const auto& properties = settings.getAllProperties();
            for (int i = 0; i < properties.size(); ++i)
            {
                auto* value = document.createNewChildElement ("VALUE");
                value->setAttribute ("name", properties.getAllKeys()[i]);

                // A value that is XML is kept as an element, as the framework keeps it.
                juce::String why;
                if (auto element = oska::xml::parse (properties.getAllValues()[i], why))
                    value->addChildElement (element.release());
                else
                    value->setAttribute ("val", properties.getAllValues()[i]);
            }
        }

        juce::String whyNot;
        if (! oska::folders::replaceFile (settings.getFile(), oska::xml::writableText (document), whyNot))
            return false;
        settings.setNeedsToBeSaved (false);
        return true;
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
        makeSettingsSafeToRead (file);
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
