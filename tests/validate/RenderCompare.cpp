// The seeded demo rendered three ways, part by part: through the VST 2.4 library in its host, through the CLAP
// library in its host, and by the renderer's own player on a processor in this process (quon-render --demo
// --seed S). The three must be equal bit for bit: the host layers carry notes, program changes and state
// without changing a sample.
#include "RenderCompare.h"

#include "BankDocument.h"
#include "DemoPhrase.h"
#include "PartPlayer.h"

#include <algorithm>
#include <cstring>

namespace quon::validate
{
namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;
// The most events one host call carries (the VST 2.4 host's fixed list).
constexpr size_t eventsPerCall = 16;
// The demo parts' seeds lie this far apart, as quon-render spaces them.
constexpr std::int64_t partSeedSpacing = 16;
constexpr double tailSeconds = 2.0;

// Makes `program` current: VST 2.4 has programs; CLAP has none, so its host loads the bank with that program
// current, as a host restores a song (the same programs, bindings and values).
void selectProgram (PluginUnderTest& plugin, int program)
{
    if (plugin.numPrograms() > 0)
    {
        plugin.setCurrentProgram (program);
        return;
    }
    const auto bytes = plugin.getState();
    auto bank = BankDocument::readBank (bytes.data(), static_cast<int> (bytes.size()));
    if (bank == nullptr)
        return;
    bank->content.currentProgram = program;
    juce::MemoryBlock written;
    BankDocument::writeBank (bank->content, written);
    const auto* data = static_cast<const char*> (written.getData());
    plugin.setState (std::vector<char> (data, data + written.getSize()));
}

// One part through a plug-in in its host: every left sample, then every right one.
// Nothing when the plug-in has no seeding hook.
std::vector<float> renderThroughHost (PluginUnderTest& plugin, const RenderPart& part, juce::int64 frames)
{
    if (! plugin.seedCharacter (*part.seed))
        return {};
    if (part.state)
    {
        const auto* data = static_cast<const char*> (part.state->chunk.getData());
        plugin.setState (std::vector<char> (data, data + part.state->chunk.getSize()));
    }
    if (part.program)
        selectProgram (plugin, *part.program);
    for (const auto& setting : part.parameters)
        plugin.setParameter (setting.index, setting.value);
    plugin.prepare (sampleRate, blockSize);

    auto events = part.events;
    std::stable_sort (events.begin(), events.end(),
                      [] (const RenderEvent& a, const RenderEvent& b)
                      {
                          if (a.sample != b.sample)
                              return a.sample < b.sample;
                          return a.kind != RenderEvent::Kind::midi && b.kind == RenderEvent::Kind::midi;
                      });
    std::vector<float> out (static_cast<size_t> (frames) * 2);
    std::vector<float> left (blockSize), right (blockSize);
    size_t next = 0;
    for (juce::int64 start = 0; start < frames;)
    {
        // Program and parameter changes before their frame; the call ends where the next one falls.
        while (next < events.size() && events[next].sample <= start && events[next].kind != RenderEvent::Kind::midi)
        {
            if (events[next].kind == RenderEvent::Kind::program)
                selectProgram (plugin, events[next].index);
            else
                plugin.setParameter (events[next].index, events[next].value);
            ++next;
        }
        juce::int64 end = std::min<juce::int64> (frames, start + blockSize);
        std::vector<MidiEvent> midi;
        size_t scan = next;
        for (; scan < events.size() && events[scan].sample < end; ++scan)
        {
            if (events[scan].kind != RenderEvent::Kind::midi || midi.size() == eventsPerCall)
            {
                end = std::max (start + 1, events[scan].sample);
                break;
            }
            const auto& message = events[scan].message;
            MidiEvent event { static_cast<int> (std::max<juce::int64> (0, events[scan].sample - start)), { 0, 0, 0 } };
            std::memcpy (event.bytes, message.getRawData(),
                         static_cast<size_t> (std::min (3, message.getRawDataSize())));
            midi.push_back (event);
        }
        // Events the shortened call does not reach stay for the next.
        while (! midi.empty() && midi.back().position >= end - start)
            midi.pop_back();
        next += midi.size();
        const int n = static_cast<int> (end - start);
        plugin.process (left.data(), right.data(), n, midi);
        std::copy (left.begin(), left.begin() + n, out.begin() + static_cast<std::ptrdiff_t> (start));
        std::copy (right.begin(), right.begin() + n, out.begin() + static_cast<std::ptrdiff_t> (frames + start));
        start = end;
    }
    plugin.release();
    return out;
}

// The same part by the renderer's player (its bits do not depend on the block size).
std::vector<float> renderInProcess (const RenderPart& part, juce::int64 frames)
{
    PartPlayer player (part, sampleRate, blockSize);
    std::vector<float> out (static_cast<size_t> (frames) * 2);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (juce::int64 start = 0; start < frames; start += blockSize)
    {
        const int n = static_cast<int> (std::min<juce::int64> (blockSize, frames - start));
        player.renderBlock (buffer, start, n);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n,
                   out.begin() + static_cast<std::ptrdiff_t> (start));
        std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + n,
                   out.begin() + static_cast<std::ptrdiff_t> (frames + start));
    }
    return out;
}
} // namespace

void compareDemoRenders (const PluginFactory& vst2, const PluginFactory& clap, std::int64_t seed,
                         ValidationReport& report)
{
    auto parts = makeDemoParts (sampleRate);
    juce::int64 frames = 0;
    for (auto& part : parts)
        frames = std::max (frames, endOfEvents (part.events));
    frames += static_cast<juce::int64> (tailSeconds * sampleRate);

    for (size_t i = 0; i < parts.size(); ++i)
    {
        auto& part = parts[i];
        part.seed = seed + partSeedSpacing * static_cast<std::int64_t> (i);
        auto vst2Plugin = vst2();
        auto clapPlugin = clap();
        const std::string what = "the seeded demo's part " + std::to_string (i + 1) + " (seed "
                                 + std::to_string (*part.seed) + "), " + std::to_string (frames) + " frames";
        if (vst2Plugin == nullptr || clapPlugin == nullptr)
        {
            report.check (false, what, "an instance could not be made");
            continue;
        }
        const auto throughVst2 = renderThroughHost (*vst2Plugin, part, frames);
        const auto throughClap = renderThroughHost (*clapPlugin, part, frames);
        const auto inProcess = renderInProcess (part, frames);
        if (throughVst2.empty() || throughClap.empty())
        {
            report.check (false, what, "a library has no seeding hook");
            continue;
        }
        const bool clapSame =
            std::memcmp (throughClap.data(), throughVst2.data(), throughVst2.size() * sizeof (float)) == 0;
        const bool processorSame =
            std::memcmp (inProcess.data(), throughVst2.data(), throughVst2.size() * sizeof (float)) == 0;
        float peak = 0.0f;
        for (const float x : throughVst2)
            peak = std::max (peak, std::abs (x));
        report.check (clapSame && processorSame && peak > 0.0f,
                      what + ": through CLAP equal to through VST 2.4 and to the renderer's, bit for bit",
                      std::string (clapSame ? "" : "CLAP differs; ") + (processorSame ? "" : "the renderer's differs; ")
                          + "peak " + std::to_string (peak));
    }
}
} // namespace quon::validate
