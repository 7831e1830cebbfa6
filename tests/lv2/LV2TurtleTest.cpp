// The parameters' and presets' Turtle text written into the LV2 bundle.
#include "FactoryLibrary.h"
#include "LV2Turtle.h"
#include "ParameterDescription.h"

#include <gtest/gtest.h>

namespace
{
// Must stay above helperDsp, which reads it while being initialised: globals in one source file
// are built in the order they are defined.
const juce::String uri = "https://fellworth.example/plugins/quon";

// Two parameters and two presets as JUCE's helper writes them.
const juce::String helperDsp =
    "@prefix plug:  <" + uri
    + ":> .\n\n"
      "plug:Volume\n\ta lv2:Parameter ;\n\trdfs:label \"Volume\" ;\n\trdfs:range atom:Float ;\n"
      "\tlv2:default 0 ;\n\tlv2:minimum 0.0 ;\n\tlv2:maximum 1.0 .\n\n"
      "plug:LegatoMode\n\ta lv2:Parameter ;\n\trdfs:label \"LegatoMode\" ;\n"
      "\trdfs:range atom:Float ;\n\tlv2:default 0 ;\n\tlv2:minimum 0.0 ;\n\tlv2:maximum 1.0 .\n\n"
      "<"
    + uri + ">\n\ta lv2:InstrumentPlugin .\n";

// Stands in for a complete helper output: one stub block per index, with a placeholder label and
// no range, so a match with the real description can only come from a rewrite. The plugin's own
// block closes the text, to show that what follows the parameters survives.
juce::String allParameters()
{
    juce::String text;
    for (int i = 0; i < ParameterCount; ++i)
        text << "plug:" << parameterIdentifier (i) << "\n\ta lv2:Parameter ;\n\trdfs:label \"x\" ;\n"
             << "\tlv2:default 0 ;\n\tlv2:maximum 1.0 .\n\n";
    return text + "<" + uri + ">\n\ta lv2:InstrumentPlugin .\n";
}
} // namespace

TEST (LV2Turtle, SwitchesAreBooleanAndSelectorsListTheirPositions)
{
    const auto saw = LV2Turtle::parameterDescription (Osc1Saw);
    EXPECT_TRUE (saw.contains ("rdfs:label \"Osc 1 Saw\" ;\n\trdfs:range atom:Bool ;\n\tlv2:default 1.0 ;")) << saw;
    EXPECT_FALSE (saw.contains ("scalePoint"));

    const auto legato = LV2Turtle::parameterDescription (LegatoMode);
    EXPECT_TRUE (legato.contains ("rdfs:range atom:Float")) << legato;
    // Four modes spread over 0 to 1 lie a third apart, so the second is at 1/3, written 0.33333334
    // as the float's short text.
    for (const auto* point : { "\"Keep all\" ;\n\t\trdf:value 0.0 ;", "\"Keep fenv\" ;\n\t\trdf:value 0.33333334 ;",
                               "\"Retrig\" ;\n\t\trdf:value 1.0 ;" })
        EXPECT_TRUE (legato.contains (point)) << point << " in\n" << legato;

    const auto vibrato = LV2Turtle::parameterDescription (VibratoRate);
    EXPECT_TRUE (vibrato.contains ("lv2:default 0.6 ;")) << vibrato;
    // The full stop ends the Turtle statement, so lv2:maximum has to be the last property written.
    EXPECT_TRUE (vibrato.endsWith ("lv2:maximum 1.0 .\n")) << vibrato;
}

TEST (LV2Turtle, FloatTextsReadBackAsTheSameFloat)
{
    // Compared exactly, not within a tolerance: 1/7 has no finite decimal form, so its text needs
    // enough digits for strtof to land on the same float.
    for (const float value : { 0.0f, 0.5f, 1.0f, 0.6f, 0.4f, 1.0f / 7.0f, 0.291400015f })
        EXPECT_EQ (std::strtof (LV2Turtle::floatText (value).toRawUTF8(), nullptr), value) << value;
    // The point is kept on whole numbers because Turtle reads a bare 1 as an integer and 1.0 as a
    // decimal.
    EXPECT_EQ (LV2Turtle::floatText (1.0f), "1.0");
    // Widened to double, 0.6f is about 0.60000002, so the text must be the short one that still
    // reads back.
    EXPECT_EQ (LV2Turtle::floatText (0.6f), "0.6");
}

TEST (LV2Turtle, EveryParameterIsDescribedOnceAndAgainChangesNothing)
{
    auto text = allParameters();
    ASSERT_TRUE (LV2Turtle::describeParameters (text).wasOk());
    // The description has to follow directly on the line with the parameter's name, so a stub line
    // left between the two would fail here.
    for (int i = 0; i < ParameterCount; ++i)
        EXPECT_TRUE (text.contains ("plug:" + parameterIdentifier (i) + "\n" + LV2Turtle::parameterDescription (i)))
            << parameterIdentifier (i);
    EXPECT_TRUE (text.endsWith ("<" + uri + ">\n\ta lv2:InstrumentPlugin .\n"));
    // The second run starts from text that is already described, and must accept it and reproduce
    // it exactly.
    auto again = text;
    ASSERT_TRUE (LV2Turtle::describeParameters (again).wasOk());
    EXPECT_EQ (again, text);

    // A helper's output without one of the parameters is refused and left as it was.
    auto partial = helperDsp;
    // Volume and LegatoMode are present here, yet the unchanged text shows that neither is
    // rewritten when others are lacking: the call changes all or nothing.
    EXPECT_TRUE (LV2Turtle::describeParameters (partial).failed());
    EXPECT_EQ (partial, helperDsp);
}

TEST (LV2Turtle, FactorySoundsReplaceTheHelpersProgramPresets)
{
    juce::String manifest =
        "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n\n<" + uri + ">\n\ta lv2:Plugin .\n\n";
    // The two presets carry the program numbers 0 and 1, since k - 1 is worked out before it is
    // streamed.
    for (int k = 1; k <= 2; ++k)
        manifest << "<" << uri << ":preset" << k << ">\n\ta pset:Preset ;\n\trdfs:label \"Default\" ;\n"
                 << "\tstate:state [ <" << uri << ":Program> \"" << k - 1 << "\"^^xsd:int ; ] .\n\n";

    ASSERT_TRUE (LV2Turtle::listFactoryPresets (manifest, uri).wasOk());
    // Both marks of the helper's presets must go, the label and the program number, while the
    // plugin's block ahead of them stays.
    EXPECT_FALSE (manifest.contains ("\"Default\""));
    EXPECT_FALSE (manifest.contains (":Program>"));
    EXPECT_TRUE (manifest.contains ("<" + uri + ">\n\ta lv2:Plugin .\n"));
    const auto& library = FactoryLibrary::get();
    int presets = 0;
    // Each search starts one character past the last match, or it would find the same one for
    // ever; indexOf gives -1 when none is left, which ends the loop.
    for (int at = manifest.indexOf ("a pset:Preset"); at >= 0; at = manifest.indexOf (at + 1, "a pset:Preset"))
        ++presets;
    EXPECT_EQ (presets, static_cast<int> (library.getSounds().size()));

    // Each preset's state is its sound's program file.
    const auto& first = library.getSounds().front();
    // front() is the sound at index 0, so it pairs with getProgramFile (0). The match runs from
    // label to state without a gap, which also fixes the order of the properties and the
    // lower-case category in the bank's name.
    EXPECT_TRUE (manifest.contains ("rdfs:label \"" + first.name + "\" ;\n\tpset:bank <" + uri + ":bank-"
                                    + first.category.toLowerCase() + "> ;\n\tstate:state [\n\t\t<" + uri
                                    + ":StateString> \"" + library.getProgramFile (0).toBase64Encoding() + "\""));

    // On the second run the presets found are the factory ones, which must be neither doubled nor
    // dropped.
    auto again = manifest;
    ASSERT_TRUE (LV2Turtle::listFactoryPresets (again, uri).wasOk());
    EXPECT_EQ (again, manifest);
}
