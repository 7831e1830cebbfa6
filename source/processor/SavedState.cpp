// The saved state: the bank document (all programs, current index, controller bindings) and the program document.
#include "QuonAudioProcessor.h"
#include "StateChunk.h"

#include "StateValueText.h"

#include <cmath>
#include <limits>

namespace
{
const char* const rootTag = "Fellworth";
const char* const programListTag = "programs";
const char* const programTag = "program";
const char* const currentProgramAttribute = "currentProgram";
const char* const programNameAttribute = "programName";
const char* const defaultProgramName = "Default";

// Values and bindings are stored under their plain decimal index: "0", "7", "254".
juce::String indexAttribute (int index)
{
    return juce::String (index);
}

void writeValues (juce::XmlElement& element, const Program& program)
{
    for (int i = 0; i < ParameterCount; ++i)
        element.setAttribute (indexAttribute (i), stateValueText (program.values[(size_t) i]));
}

// Whether the number text has an exponent of more than four digits (after its leading zeros): such a number is 0 or
// beyond any float, and JUCE's number reader overflows an int on an exponent of more than nine digits.
bool hasHugeExponent (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && *p != 'e' && *p != 'E')
        ++p;
    if (p.isEmpty())
        return false;
    ++p;
    if (*p == '+' || *p == '-')
        ++p;
    while (*p == '0')
        ++p;
    int digits = 0;
    while (p.isDigit() && digits <= 4)
    {
        ++p;
        ++digits;
    }
    return digits > 4;
}

// A value read from a document, or the fallback when the attribute is missing or its text is no finite float
// (nan, inf, beyond the float range, or an exponent beyond four digits). Finite values outside 0..1 are kept.
float readValue (const juce::XmlElement& element, int index, float fallback)
{
    const auto name = indexAttribute (index);
    if (hasHugeExponent (element.getStringAttribute (name)))
        return fallback;

    const double value = element.getDoubleAttribute (name, fallback);

    if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return fallback;

    return (float) value;
}

// Fills a fresh program (defaults, "Default") from the element's value attributes and its name.
void readProgram (const juce::XmlElement& element, Program& program)
{
    for (int i = 0; i < ParameterCount; ++i)
        program.values[(size_t) i] = readValue (element, i, program.values[(size_t) i]);

    program.name = element.getStringAttribute (programNameAttribute, defaultProgramName);
}

// The first child that is an element, not text.
const juce::XmlElement* firstChildElement (const juce::XmlElement& parent)
{
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement())
            return child;

    return nullptr;
}
} // namespace

// The bank as it is saved or loaded, taken or installed under the callback lock in one go, so the document is built
// or parsed without holding up the audio thread.
struct QuonAudioProcessor::BankSnapshot
{
    std::array<Program, ProgramBank::size> programs;
    std::array<int, controllerMapSize> controllerMap {};
    int currentProgram = 0;
};

void QuonAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto snapshot = std::make_unique<BankSnapshot>();
    {
        const juce::ScopedLock lock (getCallbackLock());
        for (int k = 0; k < ProgramBank::size; ++k)
            snapshot->programs[(size_t) k] = bank[k];
        snapshot->controllerMap = controllerMap;
        snapshot->currentProgram = bank.getCurrentProgram();
    }

    juce::XmlElement root (rootTag);
    root.setAttribute (currentProgramAttribute, snapshot->currentProgram);

    auto* programList = root.createNewChildElement (programListTag);
    for (const auto& program : snapshot->programs)
    {
        auto* element = programList->createNewChildElement (programTag);
        element->setAttribute (programNameAttribute, program.name);
        writeValues (*element, program);
    }

    for (int c = 0; c < controllerMapSize; ++c)
        root.setAttribute (indexAttribute (c), snapshot->controllerMap[(size_t) c]);

    copyXmlToBinary (root, destData);
}

void QuonAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // No document (too short, no header, not parseable) changes nothing.
    const auto root = parseStateChunk (data, sizeInBytes);
    if (root == nullptr)
        return;

    auto loaded = std::make_unique<BankSnapshot>();

    // The programs list is the root's first child element; its children fill entries 0, 1, ... in document order,
    // whatever their tags. A bank holds 128: further children are ignored, missing ones leave their entries alone.
    int programCount = 0;
    if (const auto* programList = firstChildElement (*root))
    {
        for (auto* child : programList->getChildIterator())
        {
            if (child->isTextElement())
                continue;
            if (programCount == ProgramBank::size)
                break;
            readProgram (*child, loaded->programs[(size_t) programCount++]);
        }
    }

    // A binding that names no parameter slot would let a later controller message write outside the program.
    for (int c = 0; c < controllerMapSize; ++c)
    {
        const int binding = root->getIntAttribute (indexAttribute (c), 0);
        loaded->controllerMap[(size_t) c] = isParameterIndex (binding) ? binding : 0;
    }

    const int current = root->getIntAttribute (currentProgramAttribute, 0);
    loaded->currentProgram = ProgramBank::isProgramIndex (current) ? current : 0;

    const juce::ScopedLock lock (getCallbackLock());
    for (int k = 0; k < programCount; ++k)
        bank[k] = loaded->programs[(size_t) k];
    controllerMap = loaded->controllerMap;
    setCurrentProgram (loaded->currentProgram);
}

void QuonAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    Program program;
    {
        const juce::ScopedLock lock (getCallbackLock());
        program = bank.current();
    }

    juce::XmlElement root (rootTag);
    writeValues (root, program);
    root.setAttribute (programNameAttribute, program.name);

    copyXmlToBinary (root, destData);
}

void QuonAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    const auto root = parseStateChunk (data, sizeInBytes);
    if (root == nullptr)
        return;

    Program loaded;
    readProgram (*root, loaded);

    // Only the current entry changes; its 71 values are then applied again.
    const juce::ScopedLock lock (getCallbackLock());
    bank.current() = loaded;
    setCurrentProgram (bank.getCurrentProgram());
}
