// What the LV2 bundle's Turtle files say about the parameters and the presets.
#include "LV2Turtle.h"

#include "FactoryLibrary.h"
#include "ParameterDescription.h"

#include <cstdio>
#include <cstdlib>

namespace
{
juce::String quoted (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

// The subject line that begins parameter `index`'s description in dsp.ttl.
juce::String subjectLine (int index)
{
    return "plug:" + parameterIdentifier (index) + "\n";
}

// "Bass Acid" -> "bass-acid": a name as the last part of a URI.
juce::String uriWord (const juce::String& name)
{
    juce::String word;
    for (auto c : name.toLowerCase())
        word += juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : juce::String ("-");
    return word;
}

bool startsWithAny (const juce::String& block, const juce::StringArray& starts)
{
    for (const auto& start : starts)
        if (block.startsWith (start))
            return true;
    return false;
}
} // namespace

juce::String LV2Turtle::floatText (float value)
{
    char text[32] = {};
    for (int digits = 1; digits <= 9; ++digits)
    {
        std::snprintf (text, sizeof (text), "%.*g", digits, static_cast<double> (value));
        if (std::strtof (text, nullptr) == value)
            break;
    }
    juce::String result (text);
    // A Turtle number with a point is a decimal, as the helper writes the range.
    return result.containsAnyOf (".e") ? result : result + ".0";
}

juce::String LV2Turtle::parameterDescription (int index)
{
    // A switch is a parameter of range atom:Bool, which hosts draw as a toggle (lv2:toggled and lv2:enumeration
    // are properties of ports, not of parameters); a selector lists its positions as labelled scale points. The
    // plug-in reads any number a host sends as the value itself (a Bool as 0 or 1).
    const bool toggle = parameterStepping (index) == ParameterStepping::toggle;
    juce::String text;
    text << "\ta lv2:Parameter ;\n"
         << "\trdfs:label " << quoted (parameterHostName (index)) << " ;\n"
         << "\trdfs:range " << (toggle ? "atom:Bool" : "atom:Float") << " ;\n"
         << "\tlv2:default " << floatText (parameterDefault (index)) << " ;\n"
         << "\tlv2:minimum 0.0 ;\n"
         << "\tlv2:maximum 1.0";

    const auto labels = parameterPositionLabels (index);
    if (! toggle && ! labels.isEmpty())
    {
        text << " ;\n\tlv2:scalePoint ";
        for (int k = 0; k < labels.size(); ++k)
            text << (k > 0 ? " , " : "") << "[\n\t\trdfs:label " << quoted (labels[k]) << " ;\n\t\trdf:value "
                 << floatText (parameterPositionValue (index, k)) << " ;\n\t]";
    }
    return text + " .\n";
}

juce::Result LV2Turtle::describeParameters (juce::String& dspTurtle)
{
    auto text = dspTurtle;
    for (int i = 0; i < ParameterCount; ++i)
    {
        const auto subject = subjectLine (i);
        const int start = text.indexOf (subject + "\ta lv2:Parameter ;\n");
        const int end = start < 0 ? -1 : text.indexOf (start, "\n\n");
        if (end < 0)
            return juce::Result::fail ("no description of parameter " + parameterIdentifier (i));
        const int body = start + subject.length();
        text = text.substring (0, body) + parameterDescription (i) + text.substring (end + 1);
    }
    dspTurtle = text;
    return juce::Result::ok();
}

juce::Result LV2Turtle::listFactoryPresets (juce::String& manifestTurtle, const juce::String& pluginUri)
{
    const auto& library = FactoryLibrary::get();
    if (library.getSounds().empty())
        return juce::Result::fail ("the factory library is empty");

    const auto stateProperty = "<" + pluginUri + ":StateString>";
    const auto bankUri = [&] (const juce::String& category)
    { return "<" + pluginUri + ":bank-" + uriWord (category) + ">"; };

    // The helper's program selections and this function's earlier output give way to what follows.
    const juce::StringArray replaced { "<" + pluginUri + ":preset", "<" + pluginUri + ":factory-",
                                       "<" + pluginUri + ":bank-", stateProperty, "<" + pluginUri + ":Program>" };
    juce::StringArray blocks;
    for (int from = 0; from < manifestTurtle.length();)
    {
        int to = manifestTurtle.indexOf (from, "\n\n");
        to = to < 0 ? manifestTurtle.length() : to + 2;
        const auto block = manifestTurtle.substring (from, to);
        if (! startsWithAny (block, replaced))
            blocks.add (block);
        from = to;
    }
    auto text = blocks.joinIntoString ({}).trimEnd() + "\n\n";

    text << stateProperty << "\n"
         << "\ta <http://www.w3.org/1999/02/22-rdf-syntax-ns#Property> ;\n"
         << "\trdfs:label \"state\" ;\n"
         << "\trdfs:comment \"The plug-in's saved state: a program file (one sound, loaded into the current "
            "program) or a bank, in JUCE's base-64 text.\" ;\n"
         << "\trdfs:range xsd:string .\n\n";

    for (const auto& category : library.getCategories())
        text << bankUri (category) << "\n\ta pset:Bank ;\n\trdfs:label " << quoted (category) << " .\n\n";

    const auto& sounds = library.getSounds();
    for (int k = 0; k < static_cast<int> (sounds.size()); ++k)
    {
        const auto& sound = sounds[static_cast<size_t> (k)];
        text << "<" << pluginUri << ":factory-" << uriWord (sound.name) << ">\n"
             << "\ta pset:Preset ;\n"
             << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
             << "\trdfs:label " << quoted (sound.name) << " ;\n"
             << "\tpset:bank " << bankUri (sound.category) << " ;\n"
             << "\tstate:state [\n\t\t" << stateProperty << " "
             << quoted (library.getProgramFile (k).toBase64Encoding()) << " ;\n\t] .\n\n";
    }
    manifestTurtle = text.trimEnd() + "\n";
    return juce::Result::ok();
}
