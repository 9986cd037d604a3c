#pragma once

namespace plenko {

/// The engine's life in this process (engine internal). An application
/// starts it; the director's release ends it, tearing every service down in
/// one order (see Director's destructor). A process may then start another
/// engine with a new application. Frame-loop thread only.
class EngineLifetime {
public:
    /// The application's constructor: from here until the end, services
    /// may be created.
    static void start();
    /// The teardown has begun: services that still exist answer, none is
    /// created any more.
    static void beginEnd();
    /// The scheduler and the event dispatcher are about to go: nodes that
    /// end from now on have nothing to sign off from.
    static void endFrameServices();
    /// The teardown is over: until a new application starts the engine,
    /// asking for a service is a mistake.
    static void finishEnd();

    /// Called by a service's getInstance() before it creates its instance.
    /// Before the first application and while an engine runs, does nothing;
    /// during or after the end, writes one line naming the mistake and the
    /// remedy and stops the process (a misuse).
    static void checkCreation(const char* service);

    /// The number of engines started so far; a node remembers the one it
    /// was made in.
    static unsigned int generation();
    /// True while the scheduler and event dispatcher of engine `generation`
    /// exist (or no engine has started yet, and generation is 0).
    static bool hasFrameServices(unsigned int generation);

    /// What every service's getInstance() does: the instance in slot,
    /// created with new Made (checkCreation first) when there is none.
    template <typename Service, typename Made = Service>
    static Service* instance(Service*& slot, const char* service)
    {
        if (!slot) {
            checkCreation(service);
            slot = new Made;
        }
        return slot;
    }

    /// What every service's end does first: takes the instance out of slot,
    /// so nothing reaches it while it ends, and hands it over (null when
    /// there was none).
    template <typename Service>
    static Service* takeInstance(Service*& slot)
    {
        Service* taken = slot;
        slot = nullptr;
        return taken;
    }
};

} // namespace plenko
