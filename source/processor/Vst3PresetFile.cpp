// VST3 preset files (.vstpreset) of the factory sounds.
#include "Vst3PresetFile.h"

// JUCE's wrapper names the component with four numbers: 0xABCDEF01, 0x9182FAEB, the maker code 'Fwth' and the
// plug-in code 'Quon', each written as eight hexadecimal digits.
const char* const vst3ComponentClassId = "ABCDEF019182FAEB4677746851756F6E";

namespace
{
// 48 bytes, the sum of the four writes that open the file in makeVst3PresetFile; it is also the
// offset of the first chunk, so it must change with them.
constexpr juce::int64 headerSize = 4 + 4 + 32 + 8;

juce::MemoryBlock metaInformation (const juce::String& name, const juce::String& category)
{
    juce::XmlElement info ("MetaInfo");
    const auto add = [&info] (const char* id, const juce::String& value)
    {
        auto* attribute = info.createNewChildElement ("Attribute");
        attribute->setAttribute ("id", id);
        attribute->setAttribute ("value", value);
        attribute->setAttribute ("type", "string");
        attribute->setAttribute ("flags", "writeProtected");
    };
    add ("MediaType", "VstPreset");
    add ("PlugInName", "Quon");
    add ("PlugInCategory", "Instrument|Synth");
    add ("Name", name);
    add ("MusicalInstrument", "Synth|" + category);

    juce::XmlElement::TextFormat format;
    format.customEncoding = "utf-8";
    const auto text = info.toString (format);
    const auto utf8 = text.toUTF8();
    // sizeInBytes counts the closing zero, which must not end up in the chunk.
    return juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1);
}
} // namespace

// The meta information is built first because its size is needed for the list offset in the
// header, before either chunk is written.
juce::MemoryBlock makeVst3PresetFile (const juce::MemoryBlock& componentState, const juce::String& name,
                                      const juce::String& category)
{
    const auto info = metaInformation (name, category);
    const auto componentSize = static_cast<juce::int64> (componentState.getSize());
    const auto infoSize = static_cast<juce::int64> (info.getSize());

    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.write (vst3ComponentClassId, 32);
    // With 1000 bytes of state and 300 of information the list starts at 48 + 1000 + 300 = 1348.
    out.writeInt64 (headerSize + componentSize + infoSize);
    out << componentState << info;

    out.write ("List", 4);
    // The count must match the entries written below, whose offsets follow the order of the chunks
    // above: state at 48, information right after it.
    out.writeInt (2);
    out.write ("Comp", 4);
    out.writeInt64 (headerSize);
    out.writeInt64 (componentSize);
    out.write ("Info", 4);
    out.writeInt64 (headerSize + componentSize);
    out.writeInt64 (infoSize);
    return out.getMemoryBlock();
}
