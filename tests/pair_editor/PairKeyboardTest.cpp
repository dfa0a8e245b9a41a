// The pair editor's frame and the keyboard on a real X server (xvfb-run): no control of the frame
// takes keyboard focus, so keys pressed in the plug-in's window after a click into it open,
// toggle or change nothing (the UI-scale zone, whose menu the design keeps out of reach, was
// the first control to take the focus).
#include "PairOnScreen.h"
#include "shared/help/EditorChrome.h"

#include <gtest/gtest.h>

using namespace pairtest;

namespace
{
    // Counts the clicks of every button of an editor, however they come (mouse, keys).
    struct ClickCounter : juce::Button::Listener
    {
        explicit ClickCounter (juce::Component& editor)
        {
            for (auto* c : editor.getChildren())
                if (auto* b = dynamic_cast<juce::Button*> (c))
                {
                    b->addListener (this);
                    buttons.push_back (b);
                }
        }

        ~ClickCounter() override
        {
            for (auto* b : buttons)
                b->removeListener (this);
        }

        void buttonClicked (juce::Button* b) override
        {
            clicked.add (b->getComponentID().isNotEmpty() ? b->getComponentID() : juce::String ("a button without an id"));
        }

        std::vector<juce::Button*> buttons;
        juce::StringArray clicked;
    };

    class PairKeyboard : public PairOnScreenTest
    {
    protected:
        // The editor's help window (it has one at most) is open.
        static bool helpWindowShows()
        {
            auto* w = findOnDesktop<HelpWindow>();
            return w != nullptr && w->isVisible();
        }
    };
}

TEST_F (PairKeyboard, KeysAfterAClickIntoTheEditorOpenAndChangeNothing)
{
    // A click on the logo would open the maker's page: recorded instead of starting a browser.
    int pagesOpened = 0;
    MakerPage::setLauncher ([&] (const juce::URL&) { ++pagesOpened; });

    const struct { const char* name; std::vector<juce::KeyPress> keys; } cases[] = {
        { "Return", { juce::KeyPress (juce::KeyPress::returnKey) } },
        { "space", { juce::KeyPress (juce::KeyPress::spaceKey) } },
        { "arrows", { juce::KeyPress (juce::KeyPress::upKey), juce::KeyPress (juce::KeyPress::downKey) } },
        { "Tab, then Return", { juce::KeyPress (juce::KeyPress::tabKey), juce::KeyPress (juce::KeyPress::returnKey) } },
        { "Tab twice, then space", { juce::KeyPress (juce::KeyPress::tabKey), juce::KeyPress (juce::KeyPress::tabKey),
                                     juce::KeyPress (juce::KeyPress::spaceKey) } },
    };

    for (const auto plugin : { PairPlugin::lumora, PairPlugin::tessik })
    {
        TestPairProcessor p;
        p.setParameter ("linkID", 7.0f);
        TestPairEditor e (p, plugin);

        // The plug-in's window as the host shows it, holding the platform's keyboard focus.
        ASSERT_NO_FATAL_FAILURE (putOnScreen (e, { 500, 200 }));
        e.setWantsKeyboardFocus (false);
        ClickCounter clicks (e);
        ASSERT_GE (clicks.buttons.size(), (size_t) 6);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (plugin == PairPlugin::lumora ? "Lumora, " : "Tessik, ") + c.name);

            // A click on the footer, as a user clicks into the plug-in's window: it gives the
            // focus to the first control that wants it.
            clickAt (e, { 150.0f, (float) e.getHeight() - 10.0f });
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            EXPECT_TRUE (focused == nullptr || focused == &e) << focused->getComponentID();

            for (const auto& key : c.keys)
            {
                e.getPeer()->handleKeyPress (key);
                testloop::run (50);
            }
            testloop::run (150);

            // Nothing was clicked or opened (the UI-scale menu, the help window, the maker's
            // page) and nothing changed.
            EXPECT_EQ (clicks.clicked.joinIntoString (" "), "");
            clicks.clicked.clear();
            EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
            EXPECT_FALSE (helpWindowShows());
            EXPECT_EQ (pagesOpened, 0);
            EXPECT_FLOAT_EQ (p.uiScale.load(), 1.0f);
            EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("bypass")->load(), 0.0f);
            EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("linkID")->load(), 7.0f);
            testloop::run (50);
        }

        e.removeFromDesktop();
    }

    MakerPage::setLauncher ({});
}
