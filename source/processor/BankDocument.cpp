// The two documents a host saves: the bank document (all programs, the current index, the controller bindings)
// and the program document (one program's values and name), as XML inside JUCE's binary wrapper.
#include "BankDocument.h"

#include "StateChunk.h"
#include "StateValueText.h"
#include "TuningDocument.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>

namespace
{
const char* const programListTag = "programs";
const char* const programTag = "program";
const char* const currentProgramAttribute = "currentProgram";
const char* const programNameAttribute = "programName";
const char* const defaultProgramName = "Default";

// Polyphonic expression: an element after the programs list, each zone's members and bend ranges and the slide range.
const char* const mpeTag = "mpe";
const char* const lowerMembersAttribute = "lowerMembers";
const char* const lowerMemberBendAttribute = "lowerMemberBendRange";
const char* const lowerMasterBendAttribute = "lowerMasterBendRange";
const char* const upperMembersAttribute = "upperMembers";
const char* const upperMemberBendAttribute = "upperMemberBendRange";
const char* const upperMasterBendAttribute = "upperMasterBendRange";
const char* const slideRangeAttribute = "slideRange";

// Values and bindings are stored under their plain decimal index: "0", "7", "254". The names are made once: each
// name made anew would be looked up in JUCE's pool of names, once per value of every program saved.
const juce::Identifier& indexAttribute (int index)
{
    static const auto names = []
    {
        std::array<juce::Identifier, controllerMapSize> made;
        for (int i = 0; i < controllerMapSize; ++i)
            made[static_cast<size_t> (i)] = juce::String (i);
        return made;
    }();
    static_assert (ParameterCount <= controllerMapSize);
    return names[static_cast<size_t> (index)];
}

// The index an attribute name spells as indexAttribute writes it (plain decimal: no sign, space or leading zero),
// or -1 for any other name and for an index of `count` or more.
int attributeIndex (const juce::String& name, int count)
{
    auto p = name.getCharPointer();
    if (p.isEmpty())
        return -1;
    if (*p == '0')
        return p[1] == 0 ? 0 : -1;

    int index = 0;
    for (; ! p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        if (c < '0' || c > '9')
            return -1;
        index = index * 10 + static_cast<int> (c - '0');
        if (index >= count)
            return -1;
    }
    return index;
}

// The value text of each index attribute 0..N-1 of the element, nullptr where it has none; of two attributes of one
// name, the first. One pass over the attributes: looking each index up by name would compare every name with every
// other.
template <size_t N>
std::array<const juce::String*, N> indexAttributeTexts (const juce::XmlElement& element)
{
    std::array<const juce::String*, N> texts {};
    const int count = element.getNumAttributes();
    for (int a = 0; a < count; ++a)
    {
        const int index = attributeIndex (element.getAttributeName (a), static_cast<int> (N));
        if (index >= 0 && texts[static_cast<size_t> (index)] == nullptr)
            texts[static_cast<size_t> (index)] = &element.getAttributeValue (a);
    }
    return texts;
}

void writeValues (juce::XmlElement& element, const Program& program)
{
    for (int i = 0; i < ParameterCount; ++i)
        element.setAttribute (indexAttribute (i), stateValueText (program.values[static_cast<size_t> (i)]));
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

// A value read from a document, or the fallback when the attribute is missing (`text` is nullptr) or its text is no
// finite float (nan, inf, beyond the float range, or an exponent beyond four digits). Finite values outside 0..1
// are kept; a zero of either sign ("-.0", "-1e-50") reads as +0, as JUCE reads "-0".
float readValue (const juce::String* text, float fallback)
{
    if (text == nullptr || hasHugeExponent (*text))
        return fallback;

    const double value = text->getDoubleValue();

    if (! std::isfinite (value) || std::abs (value) > static_cast<double> (std::numeric_limits<float>::max()))
        return fallback;

    const auto narrowed = static_cast<float> (value);
    return narrowed == 0.0f ? 0.0f : narrowed;
}

// Fills a fresh program (defaults, "Default") from the element's value attributes and its name.
void readProgramElement (const juce::XmlElement& element, Program& program)
{
    const auto texts = indexAttributeTexts<ParameterCount> (element);
    for (size_t i = 0; i < ParameterCount; ++i)
        program.values[i] = readValue (texts[i], program.values[i]);

    program.name = element.getStringAttribute (programNameAttribute, defaultProgramName);
}

void writeMpe (juce::XmlElement& root, const MpeSetup& mpe)
{
    auto* element = root.createNewChildElement (mpeTag);
    element->setAttribute (lowerMembersAttribute, mpe.lower.members);
    element->setAttribute (lowerMemberBendAttribute, mpe.lower.memberBendRange);
    element->setAttribute (lowerMasterBendAttribute, mpe.lower.masterBendRange);
    element->setAttribute (upperMembersAttribute, mpe.upper.members);
    element->setAttribute (upperMemberBendAttribute, mpe.upper.memberBendRange);
    element->setAttribute (upperMasterBendAttribute, mpe.upper.masterBendRange);
    element->setAttribute (slideRangeAttribute, mpe.slideRange);
}

// The setup as the zones take it (so clamped, and the zones apart), the lower zone first.
MpeSetup readMpe (const juce::XmlElement& element)
{
    const auto zone = [&element] (const char* members, const char* memberBend, const char* masterBend)
    {
        MpeZones::Zone z;
        z.members = element.getIntAttribute (members, 0);
        z.memberBendRange = element.getIntAttribute (memberBend, MpeZones::defaultMemberBendRange);
        z.masterBendRange = element.getIntAttribute (masterBend, MpeZones::defaultMasterBendRange);
        return z;
    };
    MpeZones zones;
    zones.setZone (MpeZones::Side::lower,
                   zone (lowerMembersAttribute, lowerMemberBendAttribute, lowerMasterBendAttribute));
    zones.setZone (MpeZones::Side::upper,
                   zone (upperMembersAttribute, upperMemberBendAttribute, upperMasterBendAttribute));

    MpeSetup mpe;
    mpe.lower = zones.get (MpeZones::Side::lower);
    mpe.upper = zones.get (MpeZones::Side::upper);
    mpe.slideRange = juce::jlimit (0, MpeSetup::maxSlideRange,
                                   element.getIntAttribute (slideRangeAttribute, MpeSetup::defaultSlideRange));
    return mpe;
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

const char* const BankDocument::rootTag = "Fellworth";

void BankDocument::writeBank (const BankContent& bank, juce::MemoryBlock& destData)
{
    juce::XmlElement root (rootTag);
    root.setAttribute (currentProgramAttribute, bank.currentProgram);

    auto* programList = root.createNewChildElement (programListTag);
    for (const auto& program : bank.programs)
    {
        auto* element = programList->createNewChildElement (programTag);
        element->setAttribute (programNameAttribute, program.name);
        writeValues (*element, program);
    }

    if (bank.mpe != MpeSetup())
        writeMpe (root, bank.mpe);

    for (int c = 0; c < controllerMapSize; ++c)
        root.setAttribute (indexAttribute (c), bank.controllerMap[static_cast<size_t> (c)]);
    TuningDocument::write (root, bank.tuning);

    juce::AudioProcessor::copyXmlToBinary (root, destData);
}

std::unique_ptr<LoadedBank> BankDocument::readBank (const void* data, int sizeInBytes)
{
    const auto root = parseStateChunk (data, sizeInBytes);
    if (root == nullptr)
        return nullptr;

    auto loaded = std::make_unique<LoadedBank>();
    auto& bank = loaded->content;

    // The programs list is the root's first child element; its children fill entries 0, 1, ... in document order,
    // whatever their tags. A bank holds 128: further children are ignored, missing ones leave their entries alone.
    if (const auto* programList = firstChildElement (*root))
    {
        for (auto* child : programList->getChildIterator())
        {
            if (child->isTextElement())
                continue;
            if (loaded->programCount == ProgramBank::size)
                break;
            readProgramElement (*child, bank.programs[static_cast<size_t> (loaded->programCount++)]);
        }
    }

    // A binding that names no parameter slot would let a later controller message write outside the program.
    const auto bindings = indexAttributeTexts<controllerMapSize> (*root);
    for (size_t c = 0; c < controllerMapSize; ++c)
    {
        const int binding = bindings[c] != nullptr ? bindings[c]->getIntValue() : 0;
        bank.controllerMap[c] = isParameterIndex (binding) ? binding : 0;
    }

    if (const auto* mpe = root->getChildByName (mpeTag))
        bank.mpe = readMpe (*mpe);

    const int current = root->getIntAttribute (currentProgramAttribute, 0);
    bank.currentProgram = ProgramBank::isProgramIndex (current) ? current : 0;
    bank.tuning = TuningDocument::read (*root, loaded->tuningProblem);

    return loaded;
}

void BankDocument::writeProgram (const Program& program, juce::MemoryBlock& destData)
{
    juce::XmlElement root (rootTag);
    writeValues (root, program);
    root.setAttribute (programNameAttribute, program.name);

    juce::AudioProcessor::copyXmlToBinary (root, destData);
}

std::optional<Program> BankDocument::readProgram (const void* data, int sizeInBytes)
{
    const auto root = parseStateChunk (data, sizeInBytes);
    if (root == nullptr)
        return std::nullopt;

    Program program;
    readProgramElement (*root, program);
    return program;
}
