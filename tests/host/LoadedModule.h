#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>

// A module binary loaded as a host loads it (Linux: dlopen; Windows: LoadLibrary) and unloaded
// with the object, for the tests that talk to a module through its factory directly.
class LoadedModule
{
public:
    explicit LoadedModule (const juce::File& binary);
    ~LoadedModule();

    // Its entry function (Linux: ModuleEntry with the library handle; Windows: InitDll) and its
    // exit function (ModuleExit, ExitDll): false when missing or when they answer false.
    bool enter() const;
    bool exit() const;

    // Its factory through GetPluginFactory (null when missing); the caller releases it.
    Steinberg::IPluginFactory* factory() const;

    LoadedModule (const LoadedModule&) = delete;
    LoadedModule& operator= (const LoadedModule&) = delete;

private:
    void* find (const char* name) const;

    void* handle = nullptr;
};
