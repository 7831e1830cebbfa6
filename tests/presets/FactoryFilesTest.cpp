// The committed factory files are what the source generates, and the library compiled into the plug-in is them.
#include "FactoryFiles.h"
#include "FactoryLibrary.h"
#include "PresetFile.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// The build defines QUON_PRESETS_FOLDER, which has to be an absolute path because juce::File
// expects one. The tests only read below this folder; the one that writes and damages files works
// in a temporary folder.
const juce::File presetsFolder (QUON_PRESETS_FOLDER);

// A failed read is recorded with EXPECT because the ASSERT macros return without a value and so
// cannot be used in a function that returns one. The calling test therefore fails but carries on
// with whatever programs were filled in.
std::vector<FactoryProgramSource> readSource()
{
    std::vector<FactoryProgramSource> programs;
    const auto read = readFactorySource (presetsFolder.getChildFile ("source"), programs);
    EXPECT_TRUE (read.wasOk()) << read.getErrorMessage();
    return programs;
}
} // namespace

// Generates the files in memory and compares them with the folder, so a change to the source
// without regenerating the committed files fails here, with the reason in the message.
TEST (FactoryFiles, CommittedFilesAreWhatTheSourceGenerates)
{
    const auto files = makeFactoryFiles (readSource());
    const auto checked = checkFactoryFiles (files, presetsFolder);
    EXPECT_TRUE (checked.wasOk()) << checked.getErrorMessage();

    // Generating twice gives the same bytes.
    EXPECT_TRUE (makeFactoryFiles (readSource()) == files);
}

// Writes a correct set of files to a temporary folder, then breaks it in three ways at once: a
// file too many, a file too few and a file whose bytes differ.
TEST (FactoryFiles, CheckNamesEachFileThatDiffersIsMissingOrHasNoSource)
{
    // createTempFile only picks an unused name, so the folder itself still has to be created.
    const auto scratch = juce::File::createTempFile ("factory-check");
    ASSERT_TRUE (scratch.createDirectory().wasOk());
    auto files = makeFactoryFiles (readSource());
    ASSERT_TRUE (writeFactoryFiles (files, scratch).wasOk());
    // The untouched copy has to pass first; otherwise the errors expected below might not come
    // from the three changes.
    EXPECT_TRUE (checkFactoryFiles (files, scratch).wasOk());

    // This is a copy of the first key, a path relative to the folder. It has to be some file other
    // than the bank, which is deleted below and would be reported as missing instead of different.
    const auto bass = files.begin()->first;
    // The category folder exists already from the write above, and no generated file has this
    // name, so nothing in the map accounts for it.
    scratch.getChildFile ("programs/bass/Bass Stray.fxp").replaceWithText ("x");
    scratch.getChildFile (factoryBankFileName).deleteFile();
    // The expected bytes are changed here, not the file on disk: the file is now one byte shorter
    // than its entry in the map, which counts as a difference just the same.
    files[bass].append ("x", 1);
    // One message has to name all three problems, so the check must go on after the first one it
    // finds.
    const auto message = checkFactoryFiles (files, scratch).getErrorMessage();
    EXPECT_TRUE (message.contains ("Bass Stray.fxp has no source")) << message;
    EXPECT_TRUE (message.contains (juce::String (factoryBankFileName) + " is missing")) << message;
    EXPECT_TRUE (message.contains (bass + " differs")) << message;

    // Writing removes the stray program file.
    ASSERT_TRUE (writeFactoryFiles (files, scratch).wasOk());
    EXPECT_FALSE (scratch.getChildFile ("programs/bass/Bass Stray.fxp").exists());
    scratch.deleteRecursively();
}

// Compares the compiled-in library with the folder byte for byte, first the bank and then each
// program. It fails when the plug-in was built from other files than those now in the folder.
TEST (FactoryFiles, CompiledInLibraryIsTheCommittedFiles)
{
    const auto& library = FactoryLibrary::get();
    juce::MemoryBlock bank;
    ASSERT_TRUE (presetsFolder.getChildFile (factoryBankFileName).loadFileAsData (bank));
    EXPECT_TRUE (library.getBankFile() == bank);

    const auto source = readSource();
    // The loop uses one index for both lists, so a differing size has to stop the test here before
    // it reads past the end of the shorter one.
    ASSERT_EQ (library.getSounds().size(), source.size());
    for (size_t i = 0; i < source.size(); ++i)
    {
        const auto& sound = library.getSounds()[i];
        EXPECT_EQ (sound.name, source[i].name);
        EXPECT_EQ (sound.category, source[i].category);
        // The library keeps the order in which the source is read, so a sound's position in the
        // list is also its index in the bank.
        EXPECT_EQ (sound.bankIndex, static_cast<int> (i));
        juce::MemoryBlock file;
        // The path uses the folder name and the display name, as in "programs/bass/Bass
        // Stray.fxp".
        ASSERT_TRUE (presetsFolder.getChildFile ("programs/" + source[i].folder + "/" + source[i].name + ".fxp")
                         .loadFileAsData (file));
        EXPECT_TRUE (library.getProgramFile (static_cast<int> (i)) == file) << sound.name;
    }
    // The indexes just outside both ends, -1 and the number of sounds, give an empty block instead
    // of reading out of range.
    EXPECT_EQ (library.getProgramFile (-1).getSize(), 0u);
    EXPECT_EQ (library.getProgramFile (static_cast<int> (source.size())).getSize(), 0u);
}

TEST (FactoryFiles, LibraryHasEightOrMoreSoundsInEveryCategory)
{
    const auto& library = FactoryLibrary::get();
    EXPECT_GE (library.getSounds().size(), 64u);
    // The loop below indexes both lists by position, so the sizes must agree, and the library has
    // to list its categories in the order of factoryCategories().
    ASSERT_EQ (library.getCategories().size(), static_cast<int> (factoryCategories().size()));
    for (size_t c = 0; c < factoryCategories().size(); ++c)
    {
        const juce::String word (factoryCategories()[c].word);
        EXPECT_EQ (library.getCategories()[static_cast<int> (c)], word);
        EXPECT_GE (library.getSoundsIn (word).size(), 8u) << word;
    }

    // Collects the names met so far, so a duplicate is reported at its second appearance.
    juce::StringArray names;
    for (const auto& sound : library.getSounds())
    {
        EXPECT_LE (sound.name.length(), maxFactoryNameLength) << sound.name;
        // The space is part of the prefix: in the category "Bass" a name starting with "Bassoon"
        // would not pass.
        EXPECT_TRUE (sound.name.startsWith (sound.category + " ")) << sound.name;
        EXPECT_FALSE (names.contains (sound.name)) << sound.name;
        names.add (sound.name);
    }
}

TEST (FactoryFiles, AnEmptyOrDamagedBankGivesAnEmptyLibrary)
{
    // The two inputs are no bytes at all and four bytes, far too few for a bank. Both have to give
    // a library without sounds or categories, not a failure while constructing it.
    for (const auto& bytes : { juce::MemoryBlock(), juce::MemoryBlock ("CcnK", 4) })
    {
        const FactoryLibrary library (bytes);
        EXPECT_TRUE (library.getSounds().empty());
        EXPECT_TRUE (library.getCategories().isEmpty());
    }
}

// Together the sounds use the instrument's range: each feature is used by at least one program.
TEST (FactoryFiles, LibraryUsesTheWholeInstrument)
{
    const auto programs = readSource();
    using Values = std::array<float, ParameterCount>;
    // Switches are stored as floats and count as on only above 0.5; exactly 0.5 is off. The
    // returned function holds its own copy of the index, since it is called long after this one
    // has returned.
    const auto on = [] (ParameterIndex i)
    { return [i] (const Values& v) { return v[static_cast<size_t> (i)] > 0.5f; }; };
    const auto above = [] (ParameterIndex i, float x)
    { return [i, x] (const Values& v) { return v[static_cast<size_t> (i)] > x; }; };
    // An LFO route counts only if the waveform and the destination are both switched on and the
    // LFO frequency is above zero.
    const auto lfoTo = [] (ParameterIndex wave, ParameterIndex destination)
    {
        return [wave, destination] (const Values& v)
        {
            return v[static_cast<size_t> (wave)] > 0.5f && v[static_cast<size_t> (destination)] > 0.5f
                   && v[static_cast<size_t> (LfoFrequency)] > 0.0f;
        };
    };
    // One pan value away from the centre, 0.5, is enough. The loop needs Pan1 to Pan8 to be
    // consecutive in ParameterIndex, and the exact comparison works because a float holds 0.5
    // without rounding.
    const auto spread = [] (const Values& v)
    {
        for (int i = Pan1; i <= Pan8; ++i)
            if (v[static_cast<size_t> (i)] != 0.5f)
                return true;
        return false;
    };

    // Maps the name shown in a failure to its condition. Names must be unique, because the map
    // would silently drop a second entry with the same one. The legato rows turn the stored value
    // into a step from 1 to 4: 0.33 gives 3 * 0.33 + 1 = 1.99, rounded to 2, which is mode 1, and
    // 1.0 gives 4, which is mode 3.
    const std::map<juce::String, std::function<bool (const Values&)>> features {
        { "two-pole filter", [] (const Values& v) { return v[static_cast<size_t> (FourPole)] <= 0.5f; } },
        { "four-pole filter", on (FourPole) },
        { "band-pass blend", on (BandpassBlend) },
        { "high-pass morph", [] (const Values& v)
          { return v[static_cast<size_t> (BandpassBlend)] <= 0.5f && v[static_cast<size_t> (Multimode)] > 0.0f; } },
        { "warm mode", on (Filter_Warm) },
        { "hard sync", on (Osc2HardSync) },
        { "cross modulation", above (Xmod, 0.0f) },
        { "pulse-width modulation",
          [] (const Values& v)
          {
              return v[static_cast<size_t> (LfoAmount2)] > 0.0f
                     && (v[static_cast<size_t> (LfoPw1)] > 0.5f || v[static_cast<size_t> (LfoPw2)] > 0.5f);
          } },
        { "noise", above (NoiseMix, 0.0f) },
        { "unison", on (Unison) },
        { "one voice", [] (const Values& v) { return v[static_cast<size_t> (VoiceCount)] < 1.0f / 14.0f; } },
        { "a few voices",
          [] (const Values& v) {
              // Both ends are excluded, so 0.5 counts as a few voices, while 0 belongs to the row
              // above and 1 to neither.
              return v[static_cast<size_t> (VoiceCount)] > 1.0f / 14.0f
                     && v[static_cast<size_t> (VoiceCount)] < 13.0f / 14.0f;
          } },
        { "glide", above (Portamento, 0.0f) },
        { "legato mode 1",
          [] (const Values& v) { return juce::roundToInt (3.0f * v[static_cast<size_t> (LegatoMode)] + 1.0f) == 2; } },
        { "legato mode 2",
          [] (const Values& v) { return juce::roundToInt (3.0f * v[static_cast<size_t> (LegatoMode)] + 1.0f) == 3; } },
        { "legato mode 3",
          [] (const Values& v) { return juce::roundToInt (3.0f * v[static_cast<size_t> (LegatoMode)] + 1.0f) == 4; } },
        { "sine LFO to oscillator 1", lfoTo (LfoSineWave, LfoOsc1) },
        { "sine LFO to oscillator 2", lfoTo (LfoSineWave, LfoOsc2) },
        { "square LFO to filter", lfoTo (LfoSquareWave, LfoFilter) },
        { "sample-and-hold LFO to filter", lfoTo (LfoSampleHoldWave, LfoFilter) },
        { "sample-and-hold LFO to pitch", lfoTo (LfoSampleHoldWave, LfoOsc1) },
        { "square LFO to pitch", lfoTo (LfoSquareWave, LfoOsc2) },
        { "LFO to pulse width 1", lfoTo (LfoSineWave, LfoPw1) },
        { "LFO to pulse width 2", lfoTo (LfoSineWave, LfoPw2) },
        { "vibrato rate", [] (const Values& v) { return v[static_cast<size_t> (VibratoRate)] != 0.6f; } },
        { "amplitude velocity", above (VAmpFactor, 0.0f) },
        { "filter velocity", above (VFltFactor, 0.0f) },
        { "voice detune", above (VoiceDetune, 0.0f) },
        { "envelope variation", above (EnvelopeDetune, 0.0f) },
        { "cutoff variation", above (FilterDetune, 0.0f) },
        { "glide variation", above (PortamentoDetune, 0.0f) },
        { "pan spread", spread },
        { "envelope to pitch", above (EnvelopeToPitch, 0.0f) },
        { "key follow", on (FilterKeyFollow) },
        { "pitch quantization", on (PitchQuant) },
        { "octave bend range", on (BendRange) },
        { "bend on oscillator 2 only", on (BendOsc2Only) },
        { "octave down", [] (const Values& v) { return v[static_cast<size_t> (Octave)] < 0.375f; } },
        { "octave up", [] (const Values& v) { return v[static_cast<size_t> (Octave)] > 0.625f; } },
    };

    for (const auto& [feature, uses] : features)
    {
        bool used = false;
        for (const auto& program : programs)
            used = used || uses (program.values);
        // EXPECT lets the loop go on, so a single run lists each feature that no program uses.
        EXPECT_TRUE (used) << "no factory program uses " << feature;
    }
}
