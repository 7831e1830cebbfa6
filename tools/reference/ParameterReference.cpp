// The parameter reference page: every row of the parameter table with its panel caption, its kind, its range in
// the readout's units and its default.
#include "ParameterReference.h"

#include "ParameterDescription.h"
#include "ParameterReadout.h"
#include "ParameterTable.h"

namespace
{
// A panel's heading as a sentence: "VOICE PAN" becomes "Voice pan".
juce::String sectionName (PanelSection section)
{
    // Only the first character keeps its case, so an abbreviation in a heading comes out in small
    // letters too.
    const juce::String heading (panelHeading (section));
    return heading.substring (0, 1) + heading.substring (1).toLowerCase();
}

// The switch has no default case, which lets a compiler that checks enumerations point out a
// stepping added later. The continuous case breaks out to the final return.
juce::String kindText (int index)
{
    switch (parameterStepping (index))
    {
        case ParameterStepping::toggle:
            return "switch";
        case ParameterStepping::selector:
            return "selector, " + juce::String (parameterPositions (index)) + " positions";
        case ParameterStepping::continuous:
            break;
    }
    return "continuous";
}

// Asks the readout for its text at both ends, 0 and 1. A switch shows the two as alternatives and
// a continuous parameter as a span, while a selector lists its position labels and uses neither.
juce::String rangeText (int index)
{
    const auto low = ParameterReadout::valueText (index, 0.0f);
    const auto high = ParameterReadout::valueText (index, 1.0f);
    switch (parameterStepping (index))
    {
        case ParameterStepping::selector:
            return parameterPositionLabels (index).joinIntoString (", ");
        case ParameterStepping::toggle:
            return low + " or " + high;
        case ParameterStepping::continuous:
            break;
    }
    // An empty text at the low end is taken to mean that the parameter has no readout.
    return low.isEmpty() ? juce::String ("none") : low + " to " + high;
}

// Puts the normalized value in brackets after the readout's text, or alone when the readout has
// none: a default of 0.5 ends in "(0.50)" or is just "0.50".
juce::String defaultText (int index)
{
    const float value = parameterDefault (index);
    const auto shown = ParameterReadout::valueText (index, value);
    // Two decimals are for reading only; a default of 0.142857 appears as 0.14.
    const auto normalized = juce::String (value, 2);
    return shown.isEmpty() ? normalized : shown + " (" + normalized + ")";
}

// A table cell: pipes would end the cell.
juce::String cell (const juce::String& text)
{
    // The backslash makes Markdown show the pipe as a character. Cells with text from the tables
    // pass through here; the index and the kind contain no pipes.
    return text.replace ("|", "\\|");
}
} // namespace

// The text before the rows holds exactly eight line breaks: two after each of the title and the
// two paragraphs, and two in the table's head. ReferenceMain.cpp subtracts that 8 from the page's
// line breaks to report the number of parameters, so a line added here must be counted there too.
juce::String parameterReferencePage()
{
    juce::String page;
    page << "# Quon's parameters\n\n"
         << "Generated from the parameter table by `quon-parameter-reference` (`cmake --build build --target "
            "parameter-reference`); edit the table, not this file.\n\n"
         << "Every parameter is a value from 0 to 1 to the host; the range shows what the two ends mean in the "
            "window's units, and the default is the value of a fresh program. The index is the parameter's number "
            "in every host and saved document; the VST 2.4 name is the one hosts of that format show, the readable "
            "name the one other formats show.\n\n"
         << "| Index | VST 2.4 name | Readable name | Panel | Caption | Kind | Range | Default |\n"
         << "|---:|---|---|---|---|---|---|---|\n";
    // Each parameter adds exactly one line, in index order. An empty name or caption becomes "-",
    // so that no cell is blank.
    for (int index = 0; index < ParameterCount; ++index)
    {
        const auto& description = parameterDescription (index);
        const juce::String caption (description.caption);
        const juce::String name (parameterName (index));
        page << "| " << index << " | " << cell (name.isEmpty() ? "-" : name) << " | "
             << cell (parameterHostName (index)) << " | "
             << cell (description.section == PanelSection::none ? juce::String ("-")
                                                                : sectionName (description.section))
             << " | " << cell (caption.isEmpty() ? "-" : caption) << " | " << kindText (index) << " | "
             << cell (rangeText (index)) << " | " << cell (defaultText (index)) << " |\n";
    }
    return page;
}
