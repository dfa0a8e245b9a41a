/*
 * Hosts one VST3 module directly through its factory. The constructor enters the module, creates
 * and initialises the component and its controller, connects them, and installs the handler. The
 * destructor undoes this through releasePlugIn, the factory's release and the module's exit.
 * loadPreset and restartComponent share one non-recursive Lock, while recordMutex guards the
 * bookkeeping that restartComponent reads and writes from whatever thread the plug-in calls it on.
 * A restart that arrives on the thread already holding the lock for a load cannot get it, so
 * tryLockFor gives up after giveUpAfterMs, and the Restart records that it did.
 */
#include "LockingHost.h"
#include "HostLoading.h"

#include "common/MessageLoop.h"

#if JUCE_LINUX
 #include "common/XHost.h"
#endif

#include <juce_events/juce_events.h>

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <public.sdk/source/common/memorystream.h>

#include <algorithm>
#include <chrono>
#include <cstring>

using namespace Steinberg;

namespace
{
    // How long the host waits for its lock before it records that it would wait for ever.
    constexpr int giveUpAfterMs = 2000;

    // Component and controller connected to each other both ways, as hosts do, so that the
    // controller reaches the processor; or disconnected again.
    void connectBothWays (FUnknown* component, FUnknown* controller, bool connect)
    {
        // If either side lacks IConnectionPoint, nothing is connected and no error is reported.
        const FUnknownPtr<Vst::IConnectionPoint> a (component), b (controller);
        if (a == nullptr || b == nullptr)
            return;

        if (connect)
        {
            a->connect (b);
            b->connect (a);
        }
        else
        {
            a->disconnect (b);
            b->disconnect (a);
        }
    }
}

//==============================================================================
void LockingHost::Lock::lock()
{
    // The lock is a flag guarded by a mutex that is held only inside each call. A thread that
    // locks twice therefore just waits, instead of locking a std::mutex it already owns, and
    // tryLockFor can bound that wait.
    std::unique_lock<std::mutex> l (mutex);
    freed.wait (l, [this] { return ! held; });
    held = true;
}

bool LockingHost::Lock::tryLockFor (int milliseconds)
{
    std::unique_lock<std::mutex> l (mutex);
    // With a predicate, wait_for re-checks after spurious wakeups; it returns false only when the
    // time ran out and held was still true.
    if (! freed.wait_for (l, std::chrono::milliseconds (milliseconds), [this] { return ! held; }))
        return false;
    held = true;
    return true;
}

void LockingHost::Lock::unlock()
{
    {
        const std::lock_guard<std::mutex> l (mutex);
        held = false;
    }
    // Notifies after the mutex is released, so woken waiters need not block on it. notify_all
    // wakes both lock and tryLockFor waiters.
    freed.notify_all();
}

//==============================================================================
// The host's IComponentHandler. Like Ardour's, it belongs to the host and ignores counting.
struct LockingHost::Handler : public Vst::IComponentHandler
{
    explicit Handler (LockingHost& h) : host (h) {}

    // Edits are accepted and ignored; only restartComponent reaches the host.
    tresult PLUGIN_API beginEdit (Vst::ParamID) override                     { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override  { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override                       { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32 flags) override               { return host.restartComponent (flags); }

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            *obj = this;
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override   { return 1; }
    uint32 PLUGIN_API release() override  { return 1; }

    LockingHost& host;
};

//==============================================================================
#if JUCE_LINUX
// The window a view is attached to, and the run loop the host hands it: as JUCE's own hosting
// does, the view's file descriptors are served by this program's message loop.
struct LockingHost::Frame : public IPlugFrame,
                            public Linux::IRunLoop
{
    tresult PLUGIN_API resizeView (IPlugView* v, ViewRect* size) override
    {
        // Passes the request straight back to the view's onSize; the host window itself is never
        // resized.
        return v != nullptr && size != nullptr ? v->onSize (size) : kInvalidArgument;
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* h, Linux::FileDescriptor fd) override
    {
        if (h == nullptr)
            return kInvalidArgument;

        // operator[] creates the list on the first registration. The loop callback is registered
        // only once per descriptor, and it fans out to every handler on that descriptor.
        auto& handlers = handlersByFd[fd];
        if (handlers.empty())
            juce::LinuxEventLoop::registerFdCallback (fd, [this] (int d)
            {
                // Looks the list up when it is called, so handlers added after registration are
                // served too.
                for (auto* each : handlersByFd[d])
                    each->onFDIsSet (d);
            });

        handlers.push_back (h);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* h) override
    {
        // One handler may sit on several descriptors, so it is removed from each list. A
        // descriptor whose list becomes empty is unregistered from the loop and erased, and erase
        // yields the next iterator.
        for (auto it = handlersByFd.begin(); it != handlersByFd.end();)
        {
            auto& handlers = it->second;
            handlers.erase (std::remove (handlers.begin(), handlers.end(), h), handlers.end());

            if (handlers.empty())
            {
                juce::LinuxEventLoop::unregisterFdCallback (it->first);
                it = handlersByFd.erase (it);
            }
            else
            {
                ++it;
            }
        }

        return kResultTrue;
    }

    // The framework's plug-ins ask for none.
    tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override  { return kNotImplemented; }
    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override                        { return kNotImplemented; }

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            *obj = static_cast<IPlugFrame*> (this);
            return kResultOk;
        }

        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
        {
            *obj = static_cast<Linux::IRunLoop*> (this);
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override   { return 1; }
    uint32 PLUGIN_API release() override  { return 1; }

    std::unique_ptr<xhost::HostWindow> window;
    std::map<int, std::vector<Linux::IEventHandler*>> handlersByFd;
};
#else
struct LockingHost::Frame {};
#endif

//==============================================================================
LockingHost::LockingHost (const juce::File& bundle)
    : module (moduleBinary (bundle)),
      handler (std::make_unique<Handler> (*this))
{
    // Each later step returns early on failure, which leaves the members after it null, so ready()
    // is false and the destructor copes with the partial state.
    entered = module.enter();
    factory = entered ? module.factory() : nullptr;
    if (factory == nullptr)
        return;

    // The component's class by its category; the component names its controller's class.
    for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info;
        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            factory->createInstance (info.cid, Vst::IComponent::iid, (void**) &component);
    }

    TUID controllerCid;
    if (component == nullptr || component->initialize (nullptr) != kResultOk
        || component->getControllerClassId (controllerCid) != kResultOk)
        return;

    Vst::IEditController* created = nullptr;
    if (factory->createInstance (controllerCid, Vst::IEditController::iid, (void**) &created) != kResultOk || created == nullptr)
        return;

    // A controller that fails to initialise is released here, because it is not yet stored in
    // controller and releasePlugIn would never see it.
    if (created->initialize (nullptr) != kResultOk)
    {
        created->release();
        return;
    }

    connectBothWays (component, created, true);
    created->setComponentHandler (handler.get());
    // Assigned last, so ready() turns true only after the connection and the handler are in place.
    controller = created;
}

LockingHost::~LockingHost()
{
    releasePlugIn();

    if (factory != nullptr)
        factory->release();

    if (entered)
        module.exit();
}

#if JUCE_LINUX
bool LockingHost::openEditor()
{
    // Only one editor at a time: a second call answers false.
    if (controller == nullptr || view != nullptr)
        return false;

    view = controller->createView (Vst::ViewType::kEditor);
    if (view == nullptr)
        return false;

    ViewRect size;
    view->getSize (&size);
    frame = std::make_unique<Frame>();
    // The window is placed at 200, 100 with the size the view reports.
    frame->window = std::make_unique<xhost::HostWindow> (200, 100, size.getWidth(), size.getHeight());
    view->setFrame (frame.get());
    return view->attached ((void*) (juce::pointer_sized_uint) frame->window->id(), kPlatformTypeX11EmbedWindowID) == kResultOk;
}
#endif

void LockingHost::releasePlugIn()
{
    // The handler is removed first, and handlerRemoved is set under recordMutex, so any restart
    // arriving during teardown is recorded without touching the lock or the plug-in.
    if (controller != nullptr)
    {
        controller->setComponentHandler (nullptr);
        const std::lock_guard<std::mutex> l (recordMutex);
        handlerRemoved = true;
    }

    if (view != nullptr)
    {
        // The view holds a pointer to frame, so it is detached and released before frame is
        // destroyed.
        view->removed();
        view->setFrame (nullptr);
        view->release();
        view = nullptr;
    }
    frame.reset();

    if (controller != nullptr)
    {
        // Disconnected before terminate, reversing the constructor's order; the component goes
        // last.
        connectBothWays (component, controller, false);
        controller->terminate();
        controller->release();
        controller = nullptr;
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
        component = nullptr;
    }
}

LockingHost::Values LockingHost::values() const
{
    Values result;
    if (controller == nullptr)
        return result;

    // Parameters whose info cannot be read are left out; the keys are ParamIDs, not indices.
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo (i, info) == kResultOk)
            result[info.id] = controller->getParamNormalized (info.id);
    }
    return result;
}

LockingHost::Load LockingHost::loadPreset (const juce::MemoryBlock& componentState)
{
    Load load;
    if (controller == nullptr)
        return load;

    // The plug-in only reads the stream.
    auto* data = const_cast<void*> (componentState.getData());
    const auto size = (TSize) componentState.getSize();

    // The lock is taken before loading is set. A restart from another thread during the load then
    // waits on the lock, while one from this thread is marked fromInsideTheLoad.
    lock.lock();
    {
        const std::lock_guard<std::mutex> l (recordMutex);
        loading = true;
        loadingThread = std::this_thread::get_id();
    }

    {
        // Each call gets a fresh stream, so the controller reads from the start and not from where
        // the component stopped. Passing false adopts the stream's first reference.
        IPtr<MemoryStream> stream (new MemoryStream (data, size), false);
        load.componentResult = component->setState (stream);
    }
    {
        IPtr<MemoryStream> stream (new MemoryStream (data, size), false);
        load.controllerResult = controller->setComponentState (stream);
    }
    // Read while the lock is still held, as the Load's comment promises.
    load.values = values();

    {
        const std::lock_guard<std::mutex> l (recordMutex);
        loading = false;
    }
    lock.unlock();
    return load;
}

tresult LockingHost::restartComponent (int32 flags)
{
    Restart r;
    r.flags = flags;
    {
        const std::lock_guard<std::mutex> l (recordMutex);
        // loading alone is not enough: a restart from another thread during a load is not inside
        // it.
        r.fromInsideTheLoad = loading && loadingThread == std::this_thread::get_id();
        r.afterHandlerRemoved = handlerRemoved;
    }

    // A plug-in that calls a host it has left may be gone itself: nothing more is asked of it.
    if (! r.afterHandlerRemoved)
    {
        // Tried only after recordMutex is released. Otherwise a waiting restart would hold
        // recordMutex while loadPreset, still holding the lock, needs it to clear loading.
        r.gaveUpWaitingForLock = ! lock.tryLockFor (giveUpAfterMs);
        if (! r.gaveUpWaitingForLock)
        {
            r.values = values();
            lock.unlock();
        }
    }

    const std::lock_guard<std::mutex> l (recordMutex);
    recorded.push_back (std::move (r));
    return kResultOk;
}

std::vector<LockingHost::Restart> LockingHost::restarts() const
{
    const std::lock_guard<std::mutex> l (recordMutex);
    // Returns a copy, so the caller can read it without holding the mutex.
    return recorded;
}

bool LockingHost::waitForRestart (int milliseconds) const
{
    // Each check of the condition goes through restarts(), taking recordMutex every time.
    return testloop::run (milliseconds, [this] { return ! restarts().empty(); });
}
