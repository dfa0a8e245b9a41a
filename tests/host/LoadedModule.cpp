/*
 * Wraps one platform library handle. The constructor opens the binary, and find looks up its
 * exported symbols. enter, exit and factory call the module's exported functions through find, and
 * the destructor closes the handle. A failed open leaves the handle null, which find and the
 * destructor check, so enter and exit then answer false and factory answers null.
 */
#include "LoadedModule.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

LoadedModule::LoadedModule (const juce::File& binary)
{
   #if JUCE_WINDOWS
    handle = ::LoadLibraryW (binary.getFullPathName().toWideCharPointer());
   #else
    // RTLD_NOW resolves every symbol while loading, so a binary with unresolved symbols fails here
    // and not at a later call; RTLD_LOCAL keeps its symbols out of the process's global lookup.
    handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
   #endif
}

LoadedModule::~LoadedModule()
{
    if (handle == nullptr)
        return;

   #if JUCE_WINDOWS
    ::FreeLibrary ((HMODULE) handle);
   #else
    dlclose (handle);
   #endif
}

void* LoadedModule::find (const char* name) const
{
    if (handle == nullptr)
        return nullptr;

   #if JUCE_WINDOWS
    return reinterpret_cast<void*> (::GetProcAddress ((HMODULE) handle, name));
   #else
    return dlsym (handle, name);
   #endif
}

bool LoadedModule::enter() const
{
   #if JUCE_WINDOWS
    auto* init = reinterpret_cast<bool (*)()> (find ("InitDll"));
    return init != nullptr && init();
   #else
    auto* entry = reinterpret_cast<bool (*) (void*)> (find ("ModuleEntry"));
    // On Linux the entry function receives the library handle itself.
    return entry != nullptr && entry (handle);
   #endif
}

bool LoadedModule::exit() const
{
   #if JUCE_WINDOWS
    auto* fn = reinterpret_cast<bool (*)()> (find ("ExitDll"));
   #else
    auto* fn = reinterpret_cast<bool (*)()> (find ("ModuleExit"));
   #endif
    return fn != nullptr && fn();
}

Steinberg::IPluginFactory* LoadedModule::factory() const
{
    auto* getFactory = reinterpret_cast<Steinberg::IPluginFactory* (*)()> (find ("GetPluginFactory"));
    // A missing export gives null here, not a crash.
    return getFactory != nullptr ? getFactory() : nullptr;
}
