// VST 2.4 preset (.fxp) and bank (.fxb) files of the kind that holds an opaque chunk: a big-endian header that
// names the plug-in, then exactly the chunk the processor's state savers write.
#pragma once

#include <juce_core/juce_core.h>

class QuonAudioProcessor;

struct PresetFileContent
{
    enum class Kind
    {
        program, // 'FPCh': one program, loaded into the current one
        bank     // 'FBCh': the whole bank
    };

    Kind kind = Kind::program;
    // The program's name as the header of a program file gives it (the chunk holds the name the loader uses).
    juce::String programName;
    // The bank's current program as the header of a bank file gives it (0 in format version 1).
    int currentProgram = 0;
    // The state chunk: what getCurrentProgramStateInformation or getStateInformation writes.
    juce::MemoryBlock chunk;
};

// The plug-in's unique ID ('Quon') and its version, as the header of every file names them.
juce::uint32 presetFilePluginId() noexcept;
int presetFilePluginVersion() noexcept;

// The file bytes around a chunk: a program file (format version 1) or a bank file (format version 2).
juce::MemoryBlock makePresetFile (const PresetFileContent& content);

// The current program as a program file, and the whole bank as a bank file.
juce::MemoryBlock makeProgramFile (QuonAudioProcessor& processor);
juce::MemoryBlock makeBankFile (QuonAudioProcessor& processor);

// True when the bytes begin as a VST preset or bank file does ('CcnK').
bool startsLikePresetFile (const void* data, size_t sizeInBytes) noexcept;

/** Reads and checks a program or bank file, recognised by its content: the header must be Quon's, its sizes must
    agree with the bytes present, and the chunk must hold a state document of the kind the header says. Returns an
    empty String and fills `content` on success, or one line that says what is wrong (and leaves `content` alone).
    Format versions 1 and 2 are read, and a byte size of 0 in the header, as some hosts write it.
*/
juce::String readPresetFile (const void* data, size_t sizeInBytes, PresetFileContent& content);

/** Loads a program file into the current program, or a bank file into the whole bank. Returns an empty String on
    success, or one line that says what is wrong; a file that is refused changes nothing.
*/
juce::String loadPresetFile (QuonAudioProcessor& processor, const void* data, size_t sizeInBytes);
