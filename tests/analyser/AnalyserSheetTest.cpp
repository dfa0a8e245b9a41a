// Writes the analyser's review sheet: the window with a known signal (mono, wide, anti-phase) in
// dots and envelope modes, with the settings column closed and open, in English and Spanish.
//   build/tests/analyser/analyser-sheet.png
#include "AnalyserWindowSupport.h"
#include "common/BuildPaths.h"

#include <cmath>
#include <random>

using namespace analysertest;

namespace
{
    // Each signal gets two rows on the sheet, one in dots mode and one in envelope mode.
    enum class Signal { mono, wide, antiPhase };

    // Any value that is neither mono nor wide is captioned as anti-phase.
    const char* nameOf (Signal s)
    {
        return s == Signal::mono ? "mono" : s == Signal::wide ? "wide" : "anti-phase";
    }

    // Takes the value in the parameter's own units and converts it to the normalised value that
    // setValueNotifyingHost expects, so callers can write a width of 130 rather than a fraction.
    void setParameter (WendraxAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    // Feeds the signal block by block, one block per tick of the window, so the scope fills as
    // it would while playing. The window shows meanwhile: one that is not on screen measures
    // nothing until it shows again.
    void play (AnalyserWindow&, WendraxAudioProcessor& p, Signal s, int ticks)
    {
        // Both the generator and the frame counter are static, so every call continues the same
        // noise sequence and the same tone phase. The whole sheet therefore sees one unbroken
        // signal, and seed 5 makes it the same on every run.
        static std::mt19937 rng (5);
        std::normal_distribution<float> noise (0.0f, 0.18f);
        // 800 frames matches the block size passed to prepareToPlay for each row.
        juce::AudioBuffer<float> buffer (2, 800);
        juce::MidiBuffer midi;
        static long long frame = 0;

        for (int t = 0; t < ticks; ++t)
        {
            // The frame counter advances with i, so the 9000-frame swell and the 330 Hz tone at 48
            // kHz carry on across blocks instead of restarting.
            for (int i = 0; i < 800; ++i, ++frame)
            {
                // A tone with a slow swell, so the dots spread over the levels.
                const auto swell = 0.35f + 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * (double) frame / 9000.0);
                const auto tone = swell * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * (double) frame / 48000.0);
                float l = tone, r = tone;

                // In the wide signal both channels keep only 0.4 of the tone. The shared noise a
                // (0.35 of it on the right) and the separate noise b leave the channels partly
                // correlated, so the dots spread out instead of lying on a line.
                if (s == Signal::wide)
                {
                    const float a = noise (rng), b = noise (rng);
                    l = a + 0.4f * tone;
                    r = 0.35f * a + 0.9f * b + 0.4f * tone;
                }
                else if (s == Signal::antiPhase)
                {
                    // Equal level with opposite sign.
                    r = -tone;
                }

                buffer.setSample (0, i, l);
                buffer.setSample (1, i, r);
            }

            // After each block the loop runs for 17 ms, so the window can tick between blocks.
            p.processBlock (buffer, midi);
            pump (17);
        }

        // A final pump lets the window draw the last block before the caller takes a snapshot.
        pump();
    }

    struct Shot
    {
        juce::String caption;
        juce::Image image;
    };

    // Pixels in the scope that carry the output layer's gold.
    int goldDots (const juce::Image& window, int titleBar)
    {
        // Counts pixels with red above 150, green above 100 and blue below 80. It only looks in a
        // band from 20 to 290 px below the title bar and from 20 to 580 px across.
        int n = 0;
        for (int y = titleBar + 20; y < titleBar + 290; ++y)
            for (int x = 20; x < 580; ++x)
            {
                const auto c = window.getPixelAt (x, y);
                n += c.getRed() > 150 && c.getGreen() > 100 && c.getBlue() < 80;
            }
        return n;
    }
}

TEST_F (AnalyserOnScreen, WritesTheReviewSheet)
{
    std::vector<std::vector<Shot>> rows;

    for (auto signal : { Signal::mono, Signal::wide, Signal::antiPhase })
    {
        for (bool envelope : { false, true })
        {
            // Each row gets a fresh processor, so the mode, column and language left by the
            // previous row do not carry over.
            processor = std::make_unique<WendraxAudioProcessor>();
            processor->prepareToPlay (48000.0, 800);
            setParameter (*processor, "width", 130.0f);
            setParameter (*processor, "asymmetry", 15.0f);
            setParameter (*processor, "rotation", -8.0f);
            processor->analyserTriangleAlpha = 0.2f;

            auto window = open();
            // The Envelope button sits in the settings column. The gear opens the column for the
            // click and closes it again, so the first shot shows the column closed.
            if (envelope)
            {
                click (*window, gear (*window));
                click (*window, button (*window, "Envelope"));
                click (*window, gear (*window));
            }

            std::vector<Shot> row;
            const auto label = juce::String (nameOf (signal)) + (envelope ? ", envelope" : ", dots");

            // 40 ticks fill the scope before the first shot. Later shots only need a few ticks to
            // redraw after each change.
            play (*window, *processor, signal, 40);
            row.push_back ({ label + ", English", window->createComponentSnapshot (window->getLocalBounds()) });

            // Only the mono dots shot must show more than 100 gold pixels; this guards against a
            // sheet with an empty scope.
            if (signal == Signal::mono && ! envelope)
                EXPECT_GT (goldDots (row.back().image, window->getTitleBarHeight()), 100);

            click (*window, gear (*window));
            play (*window, *processor, signal, 6);
            row.push_back ({ label + ", column open", window->createComponentSnapshot (window->getLocalBounds()) });

            window->setLanguage (true);
            play (*window, *processor, signal, 6);
            row.push_back ({ label + ", Spanish", window->createComponentSnapshot (window->getLocalBounds()) });

            click (*window, gear (*window));
            play (*window, *processor, signal, 4);
            row.push_back ({ label + ", Spanish, closed", window->createComponentSnapshot (window->getLocalBounds()) });

            rows.push_back (std::move (row));
        }
    }

    // Every row takes the same steps, so the first row's shot widths serve for all rows. A row's
    // height comes from its first shot, because opening the column widens the window but keeps its
    // height.
    constexpr int margin = 10, captionHeight = 18;
    int sheetWidth = margin, sheetHeight = margin;
    for (auto& shot : rows.front())
        sheetWidth += shot.image.getWidth() + margin;
    for (auto& row : rows)
        sheetHeight += captionHeight + row.front().image.getHeight() + margin;

    juce::Image sheet (juce::Image::RGB, sheetWidth, sheetHeight, true);
    {
        // The Graphics object lives in its own scope, so drawing has finished before the image is
        // encoded.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff101010));
        g.setFont (13.0f);
        int y = margin;

        for (auto& row : rows)
        {
            int x = margin;
            for (auto& shot : row)
            {
                g.setColour (juce::Colours::lightgrey);
                g.drawText (shot.caption, x, y, shot.image.getWidth(), captionHeight, juce::Justification::centredLeft);
                g.drawImageAt (shot.image, x, y + captionHeight);
                x += shot.image.getWidth() + margin;
            }
            y += captionHeight + row.front().image.getHeight() + margin;
        }
    }

    const auto file = buildPath (KV_ANALYSER_SHEET_PATH);
    // JUCE's FileOutputStream writes at the end of an existing file, so the old sheet is deleted
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    out.flush();
    // More than 10000 bytes indicates the PNG holds real pictures rather than a blank image.
    EXPECT_GT (file.getSize(), 10000);
}
