/*
 * `Drives a processor the way a host would, for the Tessik tests. Parameters are set by plain
 * value through their normalised range. Blocks of a constant are processed, either one at a time
 * or chopped from a longer run, with channel 0 collected. Lock files with chosen ages can be
 * planted and listed, and the instance's own lock file can be found.`
 */
#include "TessikTestSupport.h"

#include "gainpair/settings/LinkId.h"

namespace tessiktest
{
    // `The plain value goes through the parameter's own convertTo0to1, so it is clamped and
    // snapped as a host's would be. A failed ASSERT here returns only from this helper, not from
    // the calling test.`
    void setParameter (juce::AudioProcessor&, juce::AudioProcessorValueTreeState& tree,
                       const char* id, float plainValue)
    {
        auto* parameter = tree.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    juce::AudioBuffer<float> processConstant (juce::AudioProcessor& processor, int numChannels,
                                              int numSamples, float value)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, numSamples);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return buffer;
    }

    std::vector<float> processSamples (juce::AudioProcessor& processor, int numChannels, int total,
                                       int blockSize, float value)
    {
        std::vector<float> out;
        out.reserve ((size_t) total);

        // `The last block may be shorter. For example, 7136 samples in blocks of 64 give 111 full
        // blocks and a final one of 32.`
        for (int done = 0; done < total; done += blockSize)
        {
            const auto n = std::min (blockSize, total - done);
            const auto buffer = processConstant (processor, numChannels, n, value);
            for (int i = 0; i < n; ++i)
                out.push_back (buffer.getSample (0, i));
        }

        return out;
    }

    // `The folder is ensured before the write. The file holds "0", and its last-write time is set
    // ageMs behind LinkPlatform::nowMs().`
    juce::File plantLockFile (int id, const juce::String& name, juce::int64 ageMs)
    {
        LinkLockFiles::ensureLinkFolder (id);
        const auto file = LinkLockFiles::linkFolder (id).getChildFile (name);
        file.replaceWithText ("0");
        LinkPlatform::setLastWriteMs (file, LinkPlatform::nowMs() - ageMs);
        return file;
    }

    // `Scans every Link ID from LinkId::min to LinkId::max. It keeps only Tessik-kind lock files
    // whose name splits at "_" into exactly four tokens, and returns one only if exactly one is
    // found.`
    juce::File instanceLockFile()
    {
        juce::Array<juce::File> found;
        for (int id = LinkId::min; id <= LinkId::max; ++id)
            for (const auto& f : LinkLockFiles::listLockFiles (id, LinkLockFiles::Kind::tessik))
                if (juce::StringArray::fromTokens (f.getFileNameWithoutExtension(), "_", {}).size() == 4)
                    found.add (f);

        return found.size() == 1 ? found.getFirst() : juce::File();
    }

    // `Lists only this folder, not its subfolders, and only *.lock files. The sort is
    // case-sensitive.`
    juce::StringArray lockFileNames (int id)
    {
        juce::StringArray names;
        for (const auto& f : LinkLockFiles::linkFolder (id).findChildFiles (juce::File::findFiles, false, "*.lock"))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }
}
