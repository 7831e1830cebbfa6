// The processor as the host sees it: fixed answers, parameters, programs and the audio callback.
#include "ProcessorFixture.h"

#include "ParameterTable.h"

#include <gtest/gtest.h>

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

using namespace testing_support;

// Drives the processor through the calls a host makes and checks its answers, its engine and its
// saved state. A parameter edit is stored in the current program and passed on to the engine, so
// several tests look at both ends, using the cutoff target, 120 times the parameter value, as
// evidence. Tests that render start from makeProcessor, which seeds the voices and calls
// prepareToPlay; a bare instance is enough for queries and edits. Comparing whole bank documents
// shows that nothing else moved.
TEST (Processor, FreshInstanceAnswers)
{
    QuonAudioProcessor p;

    EXPECT_EQ (p.getName(), "Quon");
    EXPECT_EQ (p.getNumParameters(), 71);
    EXPECT_EQ (p.getNumPrograms(), 128);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    for (int k = 0; k < 128; ++k)
        EXPECT_EQ (p.getProgramName (k), "Default") << k;

    EXPECT_EQ (p.getParameter (Volume), 0.5f);
    EXPECT_EQ (p.getParameterName (Volume), "Volume");
    // Slot 0 is a valid index with an empty name, and 0 is also what the controller map below
    // holds for an unbound controller.
    EXPECT_EQ (p.getParameterName (0), "");
    EXPECT_EQ (p.getParameterText (Oscillator2detune), "0.40");
    EXPECT_EQ (p.getParameterText (VoiceCount), "1.00");
    // The host's length-limited forms are JUCE's, cut from the same answers.
    EXPECT_EQ (hostParameterName (p, Oscillator2detune, 4), "Osci");
    EXPECT_EQ (hostParameterText (p, Volume, 1024), "0.50");

    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.silenceInProducesSilenceOut());
    EXPECT_EQ (p.getInputChannelName (0), "1");
    EXPECT_EQ (p.getOutputChannelName (0), "1");
    EXPECT_EQ (p.getOutputChannelName (1), "2");
    EXPECT_TRUE (p.isInputChannelStereoPair (0));
    EXPECT_TRUE (p.isOutputChannelStereoPair (0));

    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);

    // The constructor applied program 0 through setParameter, slot 0 to 70.
    EXPECT_EQ (p.getLastTouchedParameter(), MidiUnlearn);
    EXPECT_EQ (p.getEngine().getVoiceCount(), 8);
    // The default Cutoff of 0.5 times 120.
    EXPECT_EQ (p.getEngine().getCutoffControl().target, 60.0f);
    for (int c = 0; c < controllerMapSize; ++c)
        EXPECT_EQ (p.getControllerBinding (c), 0);
    EXPECT_FALSE (p.isSustainDown());
}

TEST (Processor, SetParameterStoresTheFloatUnconverted)
{
    QuonAudioProcessor p;
    p.setParameter (Cutoff, 0.9f);

    EXPECT_EQ (p.getParameter (Cutoff), 0.9f);
    EXPECT_EQ (p.getEngine().getCutoffControl().target, 120.0f * 0.9f);
    EXPECT_EQ (p.getLastTouchedParameter(), Cutoff);
    // Key 44 is the Cutoff slot. The text spells out the stored float, which is only the nearest
    // one to 0.9, so any conversion on the way in would change these digits.
    EXPECT_TRUE (documentText (bankState (p)).contains ("44=\"0.89999997615814208984\""));

    // Values outside 0..1 are stored as given.
    p.setParameter (Tune, 1.5f);
    EXPECT_EQ (p.getParameter (Tune), 1.5f);
}

// The three slots keep their value and count as last touched, but must not influence the sound.
TEST (Processor, StoredSlotsTouchOnlyTheProgram)
{
    auto plain = makeProcessor();
    auto touched = makeProcessor();

    for (int index : { static_cast<int> (Undefined), static_cast<int> (MidiLearn), static_cast<int> (MidiUnlearn) })
    {
        touched->setParameter (index, 0.9f);
        EXPECT_EQ (touched->getParameter (index), 0.9f);
        EXPECT_EQ (touched->getLastTouchedParameter(), index);
    }

    // Same seed, same notes: the two engines produce the same samples.
    const auto a = renderBlock (*plain, 2048, { { noteOn (60, 100), 0 } });
    const auto b = renderBlock (*touched, 2048, { { noteOn (60, 100), 0 } });
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << " " << i;
    // Guards the comparison above, which two silent blocks would also pass.
    EXPECT_GT (a.getMagnitude (0, 2048), 0.0f);
}

TEST (Processor, ProgramsKeepTheirEditsAndReapplyAllValues)
{
    QuonAudioProcessor p;
    p.setCurrentProgram (5);
    p.setParameter (Cutoff, 0.9f);
    p.setCurrentProgram (6);
    EXPECT_EQ (p.getParameter (Cutoff), 0.5f);
    EXPECT_EQ (p.getEngine().getCutoffControl().target, 60.0f);
    // Selecting a program applies its slots in order, so the last one, 70, ends up as last touched
    // instead of the Cutoff edited before.
    EXPECT_EQ (p.getLastTouchedParameter(), MidiUnlearn);

    p.setCurrentProgram (5);
    EXPECT_EQ (p.getCurrentProgram(), 5);
    EXPECT_EQ (p.getParameter (Cutoff), 0.9f);
    EXPECT_EQ (p.getEngine().getCutoffControl().target, 120.0f * 0.9f);
    EXPECT_EQ (p.getLastTouchedParameter(), MidiUnlearn);
}

TEST (Processor, SelectingTheCurrentProgramSilencesVoicesAboveTheCountAgain)
{
    QuonAudioProcessor p;
    // The full value 1.0 gives 8 voices and 1/7 gives 2, in line with 1 + 7 * value.
    p.setParameter (VoiceCount, 1.0f / 7.0f); // 2 voices
    ASSERT_EQ (p.getEngine().getVoiceCount(), 2);

    auto& stray = p.getEngine().voice (5);
    // Started directly on the voice, because index 5 lies outside the two voices in use.
    stray.startNote (60, 1.0f, p.getEngine().patch().legatoMode);
    ASSERT_TRUE (stray.gate);

    // Selecting the program that is already current is not skipped: it applies VoiceCount again,
    // which ends voice 5 although the count stays at 2.
    p.setCurrentProgram (p.getCurrentProgram());
    EXPECT_FALSE (stray.gate);
    EXPECT_EQ (stray.ampEnvelope.getState(), EnvelopeState::Off);
    EXPECT_EQ (p.getEngine().getVoiceCount(), 2);
}

TEST (Processor, RenamingAProgramChangesOnlyItsName)
{
    auto p = makeProcessor();
    const auto before = bankState (*p);
    p->changeProgramName (7, "Strings");

    EXPECT_EQ (p->getProgramName (7), "Strings");
    EXPECT_EQ (p->getProgramName (0), "Default");
    EXPECT_EQ (p->getCurrentProgram(), 0);
    // With the old name put back into the text, the document must equal the earlier one, so the
    // name is the only difference.
    EXPECT_EQ (documentText (bankState (*p)).replace ("\"Strings\"", "\"Default\""), documentText (before));
}

TEST (Processor, IndicesOutsideTheTablesTouchNothing)
{
    QuonAudioProcessor p;
    p.setParameter (Cutoff, 0.7f);
    // This also leaves MidiUnlearn as the last touched parameter, which the first loop expects to
    // find unchanged after every call.
    p.setCurrentProgram (3);
    const auto before = documentText (bankState (p));

    // Valid slots are 0 to 70, so -1 and 71 are the nearest misses, and the extremes of int would
    // expose a check that does arithmetic on the index.
    for (int index : { -1, 71, 72, 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        p.setParameter (index, 0.9f);
        EXPECT_EQ (p.getParameter (index), 0.0f) << index;
        EXPECT_EQ (p.getParameterText (index), "") << index;
        EXPECT_EQ (p.getParameterName (index), "") << index;
        EXPECT_EQ (hostParameterName (p, index, 16), "") << index;
        EXPECT_EQ (hostParameterText (p, index, 16), "") << index;
        EXPECT_EQ (p.getLastTouchedParameter(), MidiUnlearn) << index;
    }
    for (int index : { -1, 128, 129, 100000, std::numeric_limits<int>::min() })
    {
        p.setCurrentProgram (index);
        p.changeProgramName (index, "Nowhere");
        EXPECT_EQ (p.getProgramName (index), "") << index;
        EXPECT_EQ (p.getCurrentProgram(), 3) << index;
    }
    EXPECT_EQ (documentText (bankState (p)), before);
}

TEST (Processor, BlockOverwritesBothOutputsAndSetsTheDenormalFlags)
{
    auto p = makeProcessor();
    // At zero volume the expected output is exactly 0, while renderBlock fills the buffer with 7,
    // so a sample that is skipped or added to shows up.
    p->setParameter (Volume, 0.0f);

#if JUCE_INTEL
    // 0x8040 combines flush-to-zero (0x8000) and denormals-are-zero (0x0040). Both are cleared
    // first, since an earlier render on this thread may have left them set and the check below
    // would then prove nothing.
    _mm_setcsr (_mm_getcsr() & ~0x8040u);
#endif
    const auto silent = renderBlock (*p, 64, { { noteOn (60, 127), 0 } });
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (silent.getSample (c, i), 0.0f) << c << " " << i;

#if JUCE_INTEL
    // The flags are still set after processBlock has returned, so later code on this thread runs
    // with them too.
    EXPECT_EQ (_mm_getcsr() & 0x8040u, 0x8040u);
#endif
}

TEST (Processor, PrepareToPlayKeepsNotesSounding)
{
    auto p = makeProcessor();
    renderBlock (*p, 256, { { noteOn (60, 100), 0 } });
    // The first note goes to voice 1, not voice 0, so this line also depends on the order in which
    // voices are handed out.
    ASSERT_EQ (gatedVoices (*p), std::vector<int> { 1 });

    // Changes the sample rate and block size in the middle of a note; the gate must stay open and
    // the next block must still carry sound.
    p->prepareToPlay (48000.0, 256);
    EXPECT_EQ (gatedVoices (*p), std::vector<int> { 1 });
    const auto after = renderBlock (*p, 256);
    EXPECT_GT (after.getMagnitude (0, 256), 0.0f);
}

// The processor declares two outputs but gets buffers with one channel and with none. MIDI has to
// be handled all the same: the note starts in the mono block and is released in the one without
// channels.
TEST (Processor, BlocksWithFewerChannelsStillRender)
{
    auto p = makeProcessor();
    juce::AudioBuffer<float> mono (1, 32);
    juce::AudioBuffer<float> none (0, 32);
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (60, 100), 0);
    p->processBlock (mono, midi);
    EXPECT_EQ (gatedVoices (*p), std::vector<int> { 1 });

    juce::MidiBuffer off;
    off.addEvent (noteOff (60), 3);
    p->processBlock (none, off);
    EXPECT_TRUE (gatedVoices (*p).empty());
}

TEST (Processor, SetParameterSendsAChangeMessage)
{
    // Change messages are delivered asynchronously, so the test needs JUCE's message manager and
    // must run the dispatch loop before it counts. Declared ahead of the processor, it is
    // destroyed after it.
    juce::ScopedJuceInitialiser_GUI gui;
    QuonAudioProcessor p;

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } counter;
    p.addChangeListener (&counter);

    p.setParameter (MidiLearn, 1.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (counter.calls, 1);

    // Renaming sends nothing.
    p.changeProgramName (0, "Quiet");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (counter.calls, 1);

    // The counter is declared after the processor and destroyed before it, so it is removed here
    // while both still exist.
    p.removeChangeListener (&counter);
}
