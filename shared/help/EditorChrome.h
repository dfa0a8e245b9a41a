#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The frame every Kestrovane editor paints under its controls: background, vignette, a 30 px
// header with the logo and the plug-in's title, and a 28 px footer with the version and the
// maker's name. The editors differ only in the title and the width of its box.
// Message thread only.
namespace EditorChrome
{
    constexpr int headerHeight = 30;
    constexpr int footerHeight = 28;

    // The plug-in's name in the header and the width of the box it is drawn in.
    struct Title
    {
        juce::String text;
        int boxWidth = 0;
    };

    // Paints the whole frame into an editor of the given size.
    void paint (juce::Graphics&, int width, int height, const Title&);

    // The logo box: a click inside it opens the maker's page.
    juce::Rectangle<int> logoBounds() noexcept;
}

// The maker's web page, opened by a click on an editor's logo.
namespace MakerPage
{
    // A constant: the platform's launcher hands the address to a shell.
    constexpr const char* url = "https://kestrovane.com";

    // Opens the page through the current launcher (the default browser unless replaced).
    void open();

    // Opens another of the maker's pages the same way. Pass only constant addresses.
    void open (const char* constantUrl);

    // Replaces the way the page is opened, for the whole process (tests record the call instead
    // of starting a browser). An empty function restores the default browser.
    using Launcher = std::function<void (const juce::URL&)>;
    void setLauncher (Launcher);
}
