// The saved state: document layout and number text, bit-exact round trips, partial and untrusted documents.
#include "ProcessorFixture.h"

#include "ParameterTable.h"
#include "StateChunk.h"
#include "StateValueText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

using namespace testing_support;

namespace
{
// Renders set flush-to-zero and denormals-are-zero on this thread; the number text itself is tested without them.
struct KeepDenormals
{
    KeepDenormals()
    {
#if JUCE_INTEL
        _mm_setcsr (saved & ~0x8040u);
#endif
    }
    ~KeepDenormals()
    {
#if JUCE_INTEL
        _mm_setcsr (saved);
#endif
    }
#if JUCE_INTEL
    const unsigned int saved = _mm_getcsr();
#endif
};

// The text each slot of a fresh program is saved as.
juce::String defaultValueText (int index)
{
    switch (index)
    {
        case Volume:
        case Tune:
        case Octave:
        case Cutoff:
        case Pan1:
        case Pan2:
        case Pan3:
        case Pan4:
        case Pan5:
        case Pan6:
        case Pan7:
        case Pan8:
            return "0.5";
        case VoiceCount:
        case Osc1Saw:
        case Osc2Saw:
        case Brightness:
        case Osc1Mix:
        case Osc2Mix:
        case Sustain:
            return "1";
        case VibratoRate:
            return "0.60000002384185791016";
        case Oscillator2detune:
            return "0.40000000596046447754";
        default:
            return "0";
    }
}

juce::String freshValueAttributes()
{
    juce::String text;
    for (int i = 0; i < 71; ++i)
        text << " " << i << "=\"" << defaultValueText (i) << "\"";
    return text;
}

// A bank document with the given program elements (inner XML) and root attributes.
juce::MemoryBlock bankChunk (const juce::String& rootAttributes, const juce::String& programs)
{
    return chunkFromText ("<Fellworth " + rootAttributes + "><programs>" + programs + "</programs></Fellworth>");
}

// Fills every value, name and binding with distinct content.
void scramble (QuonAudioProcessor& p, juce::Random& random)
{
    for (int k = 0; k < 128; ++k)
    {
        p.setCurrentProgram (k);
        for (int i = 0; i < 71; ++i)
            if (i != MidiLearn && i != MidiUnlearn)
                p.setParameter (i, random.nextFloat());
        p.changeProgramName (k, "Program " + juce::String (k) + " <&\"'>");
    }
    p.setCurrentProgram (77);
}
} // namespace

TEST (SavedState, ValueTextHasTwentySignificantDigits)
{
    const KeepDenormals keep;
    const std::pair<float, const char*> cases[] = {
        { 0.5f, "0.5" },     { 0.4f, "0.40000000596046447754" },      { 1.0f, "1" },
        { 0.0f, "0" },       { 0.9f, "0.89999997615814208984" },      { 0.6f, "0.60000002384185791016" },
        { -0.25f, "-0.25" }, { 1e-45f, "1.4012984643248170709e-45" }, { 3.0e38f, "3.0000000054977557578e+38" },
        { -0.0f, "0" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (stateValueText (value), juce::String (text)) << value;
}

TEST (SavedState, ValueTextReadsBackAsTheIdenticalFloat)
{
    const KeepDenormals keep;
    juce::Random random (99);
    juce::XmlElement element ("program");
    for (int n = 0; n < 20000; ++n)
    {
        juce::uint32 bits = static_cast<juce::uint32> (random.nextInt());
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        if (! std::isfinite (value))
            continue;

        element.setAttribute ("44", stateValueText (value));
        const float back = static_cast<float> (element.getDoubleAttribute ("44"));
        // Bit for bit, except that -0 is written as "0" and comes back as +0 (equal in every mapping).
        if (value != 0.0f)
            ASSERT_EQ (std::memcmp (&back, &value, sizeof (value)), 0) << stateValueText (value);
        else
            ASSERT_EQ (back, 0.0f);
    }
}

TEST (SavedState, ZerosOfEitherSignLoadAsPlusZeroAndSaveBackTheSame)
{
    // JUCE reads "-0" as +0 but "-.0" as -0: a program loaded with -0 saved "-0", which saved back as "0".
    QuonAudioProcessor p;
    loadProgram (p, chunkFromText ("<Fellworth 2=\"-.0\" 9=\"-1e-50\" 16=\"-0\" 44=\"-0.0\"/>"));
    for (int index : { Volume, VibratoRate, Oscillator2detune, Cutoff })
    {
        EXPECT_EQ (p.getParameter (index), 0.0f) << index;
        EXPECT_FALSE (std::signbit (p.getParameter (index))) << index;
    }

    p.setParameter (Resonance, -0.0f); // as a host may set it
    const auto saved = programState (p);
    QuonAudioProcessor reloaded;
    loadProgram (reloaded, saved);
    EXPECT_EQ (programState (reloaded), saved);
}

TEST (SavedState, FreshBankDocumentText)
{
    QuonAudioProcessor p;

    juce::String expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Fellworth currentProgram=\"0\"";
    for (int c = 0; c < 255; ++c)
        expected << " " << c << "=\"0\"";
    expected << "><programs>";
    for (int k = 0; k < 128; ++k)
        expected << "<program programName=\"Default\"" << freshValueAttributes() << "/>";
    expected << "</programs></Fellworth>";

    EXPECT_EQ (documentText (bankState (p)), expected);
}

TEST (SavedState, FreshProgramDocumentText)
{
    QuonAudioProcessor p;
    juce::MemoryBlock chunk;
    p.getCurrentProgramStateInformation (chunk);

    EXPECT_EQ (documentText (chunk), "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Fellworth" + freshValueAttributes()
                                         + " programName=\"Default\"/>");
}

TEST (SavedState, BankRoundTripIsBitExact)
{
    juce::Random random (7);
    QuonAudioProcessor source;
    scramble (source, random);
    source.setParameter (Tune, 1.75f); // outside 0..1, kept as given
    source.setParameter (MidiLearn, 1.0f);
    source.setParameter (Attack, 0.0f);
    renderBlock (source, 0, { { controller (21, 50), 0 } });
    ASSERT_EQ (source.getControllerBinding (21), Attack);

    const auto chunk = bankState (source);
    QuonAudioProcessor copy;
    loadBank (copy, chunk);

    EXPECT_EQ (copy.getCurrentProgram(), 77);
    EXPECT_EQ (copy.getControllerBinding (21), Attack);
    EXPECT_EQ (copy.getParameter (Tune), 1.75f);
    EXPECT_EQ (copy.getEngine().getCutoffControl().target, 120.0f * copy.getParameter (Cutoff));
    for (int k = 0; k < 128; ++k)
    {
        EXPECT_EQ (copy.getProgramName (k), source.getProgramName (k));
        source.setCurrentProgram (k);
        copy.setCurrentProgram (k);
        for (int i = 0; i < 71; ++i)
            ASSERT_EQ (copy.getParameter (i), source.getParameter (i)) << k << " " << i;
    }
    EXPECT_EQ (documentText (bankState (copy)), documentText (bankState (source)));
}

TEST (SavedState, PartialBankDocuments)
{
    QuonAudioProcessor p;
    for (int k : { 0, 2, 3, 127 })
    {
        p.setCurrentProgram (k);
        p.setParameter (Cutoff, 0.25f);
        p.changeProgramName (k, "Old " + juce::String (k));
    }
    p.setCurrentProgram (9);

    // Three programs: the second lacks "44", the third lacks "programName"; no "currentProgram".
    loadBank (p, bankChunk ("", "<program programName=\"A\" 44=\"0.75\"/>"
                                "<program programName=\"B\" 2=\"0.125\"/>"
                                "<whatever 3=\"0\"/>"));

    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "A");
    EXPECT_EQ (p.getProgramName (1), "B");
    EXPECT_EQ (p.getProgramName (2), "Default");
    EXPECT_EQ (p.getProgramName (3), "Old 3");
    EXPECT_EQ (p.getProgramName (127), "Old 127");
    EXPECT_EQ (p.getParameter (Cutoff), 0.75f);
    EXPECT_EQ (p.getEngine().getCutoffControl().target, 90.0f);

    p.setCurrentProgram (1);
    EXPECT_EQ (p.getParameter (Cutoff), 0.5f);
    EXPECT_EQ (p.getParameter (Volume), 0.125f);
    p.setCurrentProgram (2);
    EXPECT_EQ (p.getParameter (Cutoff), 0.5f);
    EXPECT_EQ (p.getParameter (VoiceCount), 0.0f);
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getParameter (Cutoff), 0.25f);
}

TEST (SavedState, ProgramDocumentTouchesOnlyTheCurrentEntry)
{
    QuonAudioProcessor source;
    source.setParameter (Cutoff, 0.9f);
    source.setParameter (Resonance, 0.3f);
    source.changeProgramName (0, "Lead");
    juce::MemoryBlock chunk;
    source.getCurrentProgramStateInformation (chunk);

    QuonAudioProcessor p;
    p.setParameter (MidiLearn, 1.0f);
    p.setParameter (Volume, 0.0f);
    renderBlock (p, 0, { { controller (30, 10), 0 } });
    p.setCurrentProgram (4);
    p.setParameter (Tune, 0.1f);
    p.changeProgramName (5, "Keep");
    const auto before = documentText (bankState (p));

    loadProgram (p, chunk);
    EXPECT_EQ (p.getCurrentProgram(), 4);
    EXPECT_EQ (p.getProgramName (4), "Lead");
    EXPECT_EQ (p.getParameter (Cutoff), 0.9f);
    EXPECT_EQ (p.getParameter (Resonance), 0.3f);
    EXPECT_EQ (p.getParameter (Tune), 0.5f);
    EXPECT_EQ (p.getEngine().getCutoffControl().target, 120.0f * 0.9f);
    EXPECT_EQ (p.getControllerBinding (30), Volume);

    // Everything but entry 4 is as before.
    p.changeProgramName (4, "Default");
    p.setCurrentProgram (4);
    p.setParameter (Cutoff, 0.5f);
    p.setParameter (Resonance, 0.0f);
    p.setParameter (Tune, 0.1f);
    EXPECT_EQ (documentText (bankState (p)), before);

    // A program document without a name loads as "Default".
    loadProgram (p, chunkFromText ("<Fellworth 44=\"0.1\"/>"));
    EXPECT_EQ (p.getProgramName (4), "Default");
    EXPECT_EQ (p.getParameter (Cutoff), 0.1f);
    EXPECT_EQ (p.getParameter (Tune), 0.5f);
}

TEST (SavedState, NoDocumentChangesNothing)
{
    juce::Random random (3);
    QuonAudioProcessor p;
    scramble (p, random);
    const auto before = documentText (bankState (p));

    const char tooShort[] = "VC2!1234";
    const juce::uint8 noHeader[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    juce::MemoryBlock unparseable;
    {
        juce::MemoryOutputStream out (unparseable, false);
        out.writeInt (0x21324356);
        out.writeInt (12);
        out.write ("<Fellworth <", 12);
    }
    const auto wrapped = [] (const char* text, size_t size)
    {
        juce::MemoryBlock chunk;
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (size));
        out.write (text, size);
        return chunk;
    };
    // Text that is not UTF-8: JUCE's reader would step past the end of it on the broken lead bytes.
    const char brokenText[] = "<Fellworth programName=\"Bad\xff\xff\xff\xff\xff\xff\" 44=\"0.9\"/>";
    const auto notUtf8 = wrapped (brokenText, sizeof (brokenText));
    // An overlong form ("\xc0\x8d", a carriage return in two bytes) is not UTF-8 either.
    const char overlongText[] = "<Fellworth programName=\"Bad\xc0\x8d\" 44=\"0.9\"/>";
    const auto overlong = wrapped (overlongText, sizeof (overlongText));
    const std::pair<const void*, int> inputs[] = {
        { tooShort, 8 },
        { noHeader, static_cast<int> (sizeof (noHeader)) },
        { unparseable.getData(), static_cast<int> (unparseable.getSize()) },
        { unparseable.getData(), 0 },
        { unparseable.getData(), -5 },
        { notUtf8.getData(), static_cast<int> (notUtf8.getSize()) },
        { overlong.getData(), static_cast<int> (overlong.getSize()) },
    };
    for (const auto& [data, size] : inputs)
    {
        p.setStateInformation (data, size);
        p.setCurrentProgramStateInformation (data, size);
        EXPECT_EQ (documentText (bankState (p)), before) << size;
    }
}

TEST (SavedState, UntrustedBankDocuments)
{
    // A root without children loads no programs; the rest of the root still counts.
    {
        QuonAudioProcessor p;
        p.changeProgramName (0, "Mine");
        loadBank (p, chunkFromText ("<Fellworth currentProgram=\"3\" 7=\"44\"/>"));
        EXPECT_EQ (p.getProgramName (0), "Mine");
        EXPECT_EQ (p.getCurrentProgram(), 3);
        EXPECT_EQ (p.getControllerBinding (7), Cutoff);
    }

    // More than 128 programs: the first 128 fill the bank, the rest are ignored.
    {
        juce::String programs;
        for (int k = 0; k < 140; ++k)
            programs << "<program programName=\"P" << k << "\"/>";
        QuonAudioProcessor p;
        loadBank (p, bankChunk ("currentProgram=\"127\"", programs));
        EXPECT_EQ (p.getProgramName (0), "P0");
        EXPECT_EQ (p.getProgramName (127), "P127");
        EXPECT_EQ (p.getCurrentProgram(), 127);
    }

    // A current program outside 0..127 selects program 0.
    for (const char* current : { "128", "-1", "99999999999", "abc" })
    {
        QuonAudioProcessor p;
        p.setCurrentProgram (5);
        loadBank (p, bankChunk ("currentProgram=\"" + juce::String (current) + "\"", "<program/>"));
        EXPECT_EQ (p.getCurrentProgram(), 0) << current;
    }

    // A binding that names no parameter slot is stored as unbound, so its controller writes nothing.
    {
        QuonAudioProcessor p;
        loadBank (p, bankChunk ("10=\"71\" 11=\"-3\" 12=\"100000\" 13=\"70\"", "<program/>"));
        EXPECT_EQ (p.getControllerBinding (10), 0);
        EXPECT_EQ (p.getControllerBinding (11), 0);
        EXPECT_EQ (p.getControllerBinding (12), 0);
        EXPECT_EQ (p.getControllerBinding (13), MidiUnlearn);
        p.prepareToPlay (testSampleRate, 64);
        const auto before = documentText (bankState (p));
        renderBlock (p, 8, { { controller (10, 99), 0 }, { controller (11, 99), 0 }, { controller (12, 99), 0 } });
        EXPECT_EQ (documentText (bankState (p)), before);
    }
}

TEST (SavedState, ValuesThatAreNoFiniteFloatTakeTheDefault)
{
    QuonAudioProcessor p;
    loadBank (p, bankChunk ("", "<program 44=\"nan\" 2=\"inf\" 16=\"-inf\" 53=\"1e300\" 9=\"0.25\"/>"));
    EXPECT_EQ (p.getParameter (Cutoff), 0.5f);
    EXPECT_EQ (p.getParameter (Volume), 0.5f);
    EXPECT_EQ (p.getParameter (Oscillator2detune), 0.4f);
    EXPECT_EQ (p.getParameter (Sustain), 1.0f);
    EXPECT_EQ (p.getParameter (VibratoRate), 0.25f);

    loadProgram (p, chunkFromText ("<Fellworth 44=\"NaN\" 2=\"0.125\"/>"));
    EXPECT_EQ (p.getParameter (Cutoff), 0.5f);
    EXPECT_EQ (p.getParameter (Volume), 0.125f);

    // An exponent of more than four digits is no float (JUCE's reader overflowed on it); leading zeros do not count.
    loadProgram (p, chunkFromText ("<Fellworth 53=\"0.6E000002384185791016\" 16=\"1e-99999\" 9=\"2.5e-00001\"/>"));
    EXPECT_EQ (p.getParameter (Sustain), 1.0f);
    EXPECT_EQ (p.getParameter (Oscillator2detune), 0.4f);
    EXPECT_EQ (p.getParameter (VibratoRate), 0.25f);
}

TEST (SavedState, FiniteValuesOutsideTheRangeAreKeptAndTheEngineStaysSane)
{
    QuonAudioProcessor p;
    loadBank (p, bankChunk ("", "<program 3=\"5\" 5=\"-3\" 8=\"9\" 44=\"1.5\"/>"));

    EXPECT_EQ (p.getParameter (VoiceCount), 5.0f);
    EXPECT_EQ (p.getParameter (Octave), -3.0f);
    EXPECT_EQ (p.getParameter (LegatoMode), 9.0f);
    EXPECT_EQ (p.getParameter (Cutoff), 1.5f);
    EXPECT_EQ (p.getEngine().getVoiceCount(), 8);
    EXPECT_EQ (p.getEngine().patch().oscillators.octave, -24);
    EXPECT_EQ (p.getEngine().patch().legatoMode, 3);
    // The engine hears the value limited to 0..1.
    EXPECT_EQ (p.getEngine().getCutoffControl().target, 120.0f);
}

TEST (SavedState, ChunkWriterWritesAnyDocumentOnOneLine)
{
    // The processor's own bank comes out as the same bytes as JUCE's writer gives.
    QuonAudioProcessor processor;
    const auto chunk = bankState (processor);
    const auto bank = parseStateChunk (chunk.getData(), static_cast<int> (chunk.getSize()));
    ASSERT_NE (bank, nullptr);
    juce::MemoryBlock written;
    writeStateChunk (*bank, written);
    EXPECT_EQ (written, chunk);

    // An element after a text node, with more attributes than fit a line (JUCE's writer crashed on it).
    const auto document = parseStateText ("<Fellworth>text<programs 0=\"0.25\" 1=\"0.5\" 2=\"0.75\" 3=\"1\" 4=\"0\" "
                                          "5=\"0.125\" 6=\"0.375\" 7=\"0.625\"/></Fellworth>",
                                          1000);
    ASSERT_NE (document, nullptr);
    writeStateChunk (*document, written);
    const auto reread = parseStateChunk (written.getData(), static_cast<int> (written.getSize()));
    ASSERT_NE (reread, nullptr);
    ASSERT_EQ (reread->getNumChildElements(), 1); // the element, without the text before it
    const auto* programs = reread->getChildElement (0);
    EXPECT_TRUE (programs->hasTagName ("programs"));
    EXPECT_EQ (programs->getNumAttributes(), 8);
    EXPECT_EQ (programs->getStringAttribute ("7"), "0.625");
}

TEST (SavedState, ProcessingInstructionsAfterTheDeclarationAreRefused)
{
    // JUCE's parser loops for ever on an instruction followed by text inside an element.
    EXPECT_EQ (parseStateText ("<Fellworth><?x?>text</Fellworth>", 100), nullptr);
    EXPECT_EQ (parseStateText ("<?xml version=\"1.0\"?><Fellworth/><?x?>", 100), nullptr);
    EXPECT_NE (parseStateText ("  <?xml version=\"1.0\" encoding=\"UTF-8\"?> <Fellworth 0=\"0.5\"/>", 100), nullptr);
    EXPECT_NE (parseStateText ("<Fellworth programName=\"a &lt;? b\"/>", 100), nullptr);
}

TEST (SavedState, OnlyTheReferencesASavedDocumentHoldsAreRead)
{
    // JUCE's reader read past the end of its text after a hexadecimal reference the text ends in; other names it
    // looks up in the document's DTD, whose entities it parses again as markup.
    for (const char* text : { "<Fellworth>&#x4", "<Fellworth>&#x", "<Fellworth a=\"&#x41\"/>", "<Fellworth a=\"&#;\"/>",
                              "<Fellworth a=\"&#123456789012;\"/>x&#1234567890123;", "<Fellworth a=\"&#x123456789;\"/>",
                              "<Fellworth a=\"&\"/>", "<Fellworth a=\"&nbsp;\"/>", "<Fellworth a=\"&#x4g;\"/>",
                              "<!DOCTYPE F [<!ENTITY e \"<a/>&#x4\">]><Fellworth>&e;</Fellworth>" })
        EXPECT_EQ (parseStateText (text, 1000), nullptr) << text;

    const auto document =
        parseStateText ("<Fellworth programName=\"&amp;&lt;&gt;&quot;&apos;&#9;&#x41;&AMP;&#0000000065;\"/>", 1000);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getStringAttribute ("programName"), "&<>\"'\tA&A");
}

// A document cut anywhere is refused whole: JUCE's parser took a text cut inside the root's attributes for a
// document of the attributes before the cut, so a cut bank switched the program and cleared the later bindings.
TEST (SavedState, DocumentsCutShortAreRefusedAndChangeNothing)
{
    juce::Random random (11);
    QuonAudioProcessor source, target;
    scramble (source, random);
    scramble (target, random);
    juce::String bindings = "currentProgram=\"9\"";
    for (int c = 0; c < controllerMapSize; c += 3)
        bindings << " " << c << "=\"" << 1 + c % 70 << "\"";
    loadBank (target, bankChunk (bindings, {}));
    ASSERT_EQ (target.getControllerBinding (252), 43);

    // What the target shows: cheap enough to compare after every cut.
    const auto view = [&target]
    {
        juce::StringArray seen { juce::String (target.getCurrentProgram()) };
        for (int k = 0; k < ProgramBank::size; ++k)
            seen.add (target.getProgramName (k));
        for (int i = 0; i < ParameterCount; ++i)
            seen.add (juce::String (target.getParameter (i), 9));
        for (int c = 0; c < controllerMapSize; ++c)
            seen.add (juce::String (target.getControllerBinding (c)));
        return seen;
    };
    const auto before = view();

    // Every cut of the program document; of the bank, every cut within its root's attributes (255 bindings, the
    // cuts that loaded before) and 1000 spread over the rest. (The chunk's last byte is a 0 after the text: without
    // it the document is still whole.)
    const auto program = programState (source);
    for (int cut = 0; cut < static_cast<int> (program.getSize()) - 1; ++cut)
    {
        target.setCurrentProgramStateInformation (program.getData(), cut);
        target.setStateInformation (program.getData(), cut);
        if (view() != before)
        {
            ADD_FAILURE() << "the program document cut to " << cut << " of " << program.getSize() << " bytes loaded";
            break;
        }
    }

    const auto bank = bankState (source);
    const int size = static_cast<int> (bank.getSize());
    const char programsTag[] = "<programs";
    const auto* bytes = static_cast<const char*> (bank.getData());
    const int rootEnd = static_cast<int> (std::search (bytes, bytes + size, programsTag, programsTag + 9) - bytes);
    ASSERT_GT (rootEnd, 2000);
    for (int cut = 0; cut < size - 1; cut += cut < rootEnd + 64 ? 1 : size / 1000)
        target.setStateInformation (bank.getData(), cut);
    EXPECT_EQ (view(), before) << "after the bank document's cuts";

    // The whole documents still load, with or without the final 0.
    target.setStateInformation (bank.getData(), size - 1);
    EXPECT_EQ (documentText (bankState (target)), documentText (bank));
}

TEST (SavedState, OnlyWhiteSpaceMayFollowTheRoot)
{
    struct Case
    {
        const char* text;
        bool loads, truncated;
    };
    const Case cases[] = {
        { "<Fellworth a=\"1\"/>", true, false },
        { "<?xml version=\"1.0\"?>\n<!-- saved -->\n<Fellworth a=\"1\"><programs><p b='>'/></programs></Fellworth> "
          "\n\t",
          true, false },
        { "<Fellworth a=\"1\"><![CDATA[</Fellworth>]]></Fellworth>", true, false },
        { "<Fellworth a=\"1\"/>x", false, false },
        { "<Fellworth a=\"1\"/><Fellworth/>", false, false },
        { "<Fellworth a=\"1\"/><!-- after -->", false, false },
        { "<Fellworth a=\"1\"", false, true },
        { "<Fellworth a=\"1>\"/", false, true },
        { "<Fellworth><programs><program/></programs>", false, true },
        { "<Fellworth><!-- </Fellworth> ", false, true },
        { "<!DOCTYPE F [<!ELEMENT F ANY>]", false, true },
        { "<a<b", false, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (parseStateText (c.text, 1000) != nullptr, c.loads) << c.text;
        EXPECT_EQ (stateTruncation (c.text, std::strlen (c.text)).startsWith ("truncated"), c.truncated) << c.text;
    }
}
