// "On Top" under a window manager (X11; openbox is started for each case): the analyser stays
// above a host's window that the user brings to the front, also once it has been hidden and
// shown again; without "On Top" the host's window comes over it.
#include "AnalyserWindowSupport.h"
#include "common/XHost.h"

using namespace analysertest;

namespace
{
    class AnalyserUnderWindowManager : public AnalyserOnScreen
    {
    protected:
        void SetUp() override
        {
            AnalyserOnScreen::SetUp();
            if (IsSkipped())
                return;

            windowManager = std::make_unique<xhost::WindowManager>();
            ASSERT_TRUE (windowManager->running()) << "openbox did not take over the display";
        }

        void TearDown() override
        {
            windowManager.reset();
        }

        std::unique_ptr<xhost::WindowManager> windowManager;
    };
}

TEST_F (AnalyserUnderWindowManager, OnTopKeepsTheWindowAboveTheHostsAlsoAfterItWasHidden)
{
    const struct { bool onTop, hiddenAndShownAgain; } cases[] = {
        { true, false }, { true, true }, { false, false }, { false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "on top " << c.onTop << ", shown again " << c.hiddenAndShownAgain);
        processor->analyserAlwaysOnTop = c.onTop;
        processor->analyserWinX = 300;   // over the host's window
        processor->analyserWinY = 200;
        auto window = open();

        xhost::HostWindow host (100, 100, 900, 700);
        ASSERT_TRUE (waitFor ([&] { return xhost::frameOf (host.id()) != host.id(); })) << "the host's window is not managed";

        if (c.hiddenAndShownAgain)
        {
            window->setVisible (false);
            pump (200);
            window->setVisible (true);
            ASSERT_TRUE (waitFor ([&] { return window->isShowing(); }));
            pump (200);
        }

        // The user brings the host's window to the front.
        xhost::activate (host.id());
        const auto analyserAbove = [&] { return xhost::isStackedAbove (windowIdOf (*window), host.id()); };
        EXPECT_TRUE (waitFor ([&] { return analyserAbove() == c.onTop; }, 3000));
        pump (300);
        EXPECT_EQ (analyserAbove(), c.onTop);
    }
}
