#pragma once

#include "LoadedModule.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A VST3 host of the tests' own, talking to a bundle's factory directly, that loads a preset as
// Ardour 7.3 does: it holds one lock, which is not recursive, around the component's setState
// and the controller's setComponentState (reading every parameter's value before it lets go),
// and its restartComponent takes the same lock before it reads them again. Where Ardour would
// wait for ever (the plug-in calling back from inside the load), this host gives up after a few
// seconds and records that it did.
class LockingHost
{
public:
    explicit LockingHost (const juce::File& bundle);
    ~LockingHost();

    // The component and the controller created, initialised and connected, the host's handler set.
    bool ready() const noexcept { return controller != nullptr; }

   #if JUCE_LINUX
    // The editor's view attached to a window of the host's, with this program's message loop as
    // its run loop: the plug-in's messages then run on the host's thread whenever the host runs
    // its loop (needs an X server).
    bool openEditor();
   #endif

    // Every parameter's normalised value by its ID, as the controller gives them now.
    using Values = std::map<Steinberg::Vst::ParamID, double>;
    Values values() const;

    struct Load
    {
        Steinberg::tresult componentResult = Steinberg::kResultFalse, controllerResult = Steinberg::kResultFalse;
        Values values;   // read under the lock, right after the controller's setComponentState
    };

    // A component state (the bytes of the component's getState) loaded on the calling thread.
    Load loadPreset (const juce::MemoryBlock& componentState);

    struct Restart
    {
        Steinberg::int32 flags = 0;
        bool fromInsideTheLoad = false;      // on the loading thread before the load returned
        bool gaveUpWaitingForLock = false;   // the lock never came free: Ardour would hang here
        bool afterHandlerRemoved = false;    // the plug-in no longer had this host's handler
        Values values;                       // read under the lock, as Ardour reads them
    };

    std::vector<Restart> restarts() const;

    // Runs this program's message loop until a restartComponent has arrived, for up to the time.
    bool waitForRestart (int milliseconds) const;

    // Lets go of the plug-in at once: the handler removed, the editor closed, the controller and
    // the component terminated and released. The module stays loaded until the host goes.
    void releasePlugIn();

    LockingHost (const LockingHost&) = delete;
    LockingHost& operator= (const LockingHost&) = delete;

private:
    // Ardour's lock is a plain mutex: its holder locking it again waits for ever. This one waits
    // as long, but gives up after a while.
    class Lock
    {
    public:
        void lock();
        bool tryLockFor (int milliseconds);
        void unlock();

    private:
        std::mutex mutex;
        std::condition_variable freed;
        bool held = false;
    };

    struct Handler;
    struct Frame;

    Steinberg::tresult restartComponent (Steinberg::int32 flags);

    LoadedModule module;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    std::unique_ptr<Handler> handler;
    std::unique_ptr<Frame> frame;
    Steinberg::IPlugView* view = nullptr;

    Lock lock;
    mutable std::mutex recordMutex;
    bool loading = false;
    std::thread::id loadingThread;
    bool handlerRemoved = false;
    std::vector<Restart> recorded;
};
