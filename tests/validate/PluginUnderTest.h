// One loaded plug-in as the validation checks drive it, whatever its format: the calls a host makes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quon::validate
{
// A short MIDI message at a sample position of the next block.
struct MidiEvent
{
    int position;
    std::uint8_t bytes[3];
};

class PluginUnderTest
{
public:
    virtual ~PluginUnderTest() = default;

    // The plug-in's own parameters (a format's extra ones, such as a bypass, are left out).
    virtual int numParameters() = 0;
    virtual std::string parameterName (int index) = 0;
    // The display text of the parameter's current value.
    virtual std::string parameterText (int index) = 0;
    virtual float getParameter (int index) = 0;
    // A host's change of a normalised value, from any thread; it reaches the sound by the next block.
    virtual void setParameter (int index, float value) = 0;

    virtual int numPrograms() = 0;
    virtual std::string programName (int index) = 0;
    virtual int currentProgram() = 0;
    virtual void setCurrentProgram (int index) = 0;

    // The whole saved state (the bank), as the host stores it in a song.
    virtual std::vector<char> getState() = 0;
    virtual void setState (const std::vector<char>& bytes) = 0;

    virtual void prepare (double sampleRate, int maximumBlockSize) = 0;
    virtual void release() = 0;
    // Renders `numSamples` (up to the prepared maximum) into left and right, with `events` in the block.
    virtual void process (float* left, float* right, int numSamples, const std::vector<MidiEvent>& events) = 0;

    // The plug-in's seeding hook (platform/CharacterSeedHook.h), for renders that must repeat; false where the
    // format or the plug-in has none.
    virtual bool seedCharacter (std::int64_t) { return false; }

    virtual bool openEditor() = 0;
    virtual void closeEditor() = 0;
    // The host's GUI loop for a while: its window events, and the plug-in's idle calls.
    virtual void runGuiFor (int milliseconds) = 0;
};

// Makes a fresh instance of the plug-in under test, or nullptr when it cannot.
using PluginFactory = std::function<std::unique_ptr<PluginUnderTest>()>;
} // namespace quon::validate
