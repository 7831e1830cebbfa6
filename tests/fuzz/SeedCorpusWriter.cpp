// Writes the fuzzers' seed corpora: valid bank and program chunks, documents and a few MIDI sessions.
//   quon-fuzz-seeds <corpus folder>   (writes <folder>/bank, <folder>/program, <folder>/midi, <folder>/document)
#include "MidiStream.h"
#include "QuonAudioProcessor.h"

#include <iostream>

namespace
{
void writeFile (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (data, size);
}

void writeChunks (const juce::File& corpus, const juce::String& name, QuonAudioProcessor& processor)
{
    juce::MemoryBlock bank, program;
    processor.getStateInformation (bank);
    processor.getCurrentProgramStateInformation (program);
    writeFile (corpus.getChildFile ("bank"), name, bank.getData(), bank.getSize());
    writeFile (corpus.getChildFile ("program"), name, program.getData(), program.getSize());

    // The same bank cut down to its first three programs: small inputs mutate faster.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (bank.getData(), static_cast<int> (bank.getSize())))
    {
        for (auto* list : xml->getChildIterator())
            while (list->getNumChildElements() > 3)
                list->removeChildElement (list->getChildElement (3), true);
        juce::MemoryBlock small;
        juce::AudioProcessor::copyXmlToBinary (*xml, small);
        writeFile (corpus.getChildFile ("bank"), name + "-three-programs", small.getData(), small.getSize());

        // The document readers on their own: a small chunk, and the same document as plain text.
        writeFile (corpus.getChildFile ("document"), name + "-chunk", small.getData(), small.getSize());
        const auto text = xml->toString();
        writeFile (corpus.getChildFile ("document"), name + "-text", text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
}

// A bank of more programs than a bank holds, each an empty element: the loader's limit, in a few hundred bytes
// (the fuzzers' inputs are kept short, and a full bank is some 77 kB).
void writeOverfullBank (const juce::File& corpus)
{
    juce::XmlElement root ("Fellworth");
    auto* programs = root.createNewChildElement ("programs");
    for (int i = 0; i < ProgramBank::size + 2; ++i)
        programs->createNewChildElement ("p");
    programs->getChildElement (ProgramBank::size + 1)->setAttribute ("44", 0.9);
    root.setAttribute ("currentProgram", ProgramBank::size - 1);
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (root, bytes);
    writeFile (corpus.getChildFile ("bank"), "more-programs-than-a-bank", bytes.getData(), bytes.getSize());
}

// A session: chords, pedal, bends, controller moves and program changes over blocks of varied length.
std::vector<std::uint8_t> session (int variant)
{
    using namespace quon::fuzz;
    std::vector<std::uint8_t> out;
    const auto block = [&] (int length)
    {
        encodeCommand (out,
                       { 0, static_cast<std::uint8_t> (length & 255), static_cast<std::uint8_t> (length >> 8), 0, 0 });
    };
    const auto message = [&] (int position, int status, int d1, int d2)
    {
        encodeCommand (out, { 1, static_cast<std::uint8_t> (position), static_cast<std::uint8_t> (d1),
                              static_cast<std::uint8_t> (d2), static_cast<std::uint8_t> (status & 0x7f) });
    };

    encodeCommand (out, { 4, static_cast<std::uint8_t> (variant), 0, 0, 0 });
    for (int step = 0; step < 6; ++step)
    {
        const int root = 48 + 5 * step + variant;
        message (0, 0x90, root, 100);
        message (3, 0x90, root + 4, 90);
        message (7, 0x90, root + 7, 80);
        if (variant == 1)
            message (1, 0xb0, 64, 127);
        if (variant == 2)
            message (9, 0xe0, step * 20, 127 - step * 20);
        // MIDI tuning messages of each form, sound and damaged.
        if (variant == 4)
            message (2 + step, 0xf0, step % 4 + 4 * (step / 4) + 8 * (step % 3), 17 * step);
        block (variant == 3 ? 1 : 300 + 97 * step);
        encodeCommand (out, { 2, static_cast<std::uint8_t> (44 + step), static_cast<std::uint8_t> (40 * step), 0, 0 });
        message (5, 0x80, root, 0);
        message (5, 0x90, root + 4, 0);
        message (200, 0x80, root + 7, 0);
        if (variant == 1)
            message (10, 0xb0, 64, 0);
        block (128);
    }
    if (variant == 2)
        encodeCommand (out, { 3, 7, 0, 0, 0 });
    message (0, 0xb0, 123, 0);
    block (0);
    block (512);
    return out;
}
} // namespace

// A session with polyphonic expression: zone configurations (a full lower zone, then an upper zone that shrinks
// it), bend ranges set with the fine byte before and after and beyond 96, the same key on two members, member and
// master bends, pressure, slides, the master's pedal, and the zones switched off with notes still held.
std::vector<std::uint8_t> mpeSession()
{
    using namespace quon::fuzz;
    std::vector<std::uint8_t> out;
    const auto message = [&] (int position, int status, int d1, int d2)
    {
        encodeCommand (out, { 1, static_cast<std::uint8_t> (position), static_cast<std::uint8_t> (d1),
                              static_cast<std::uint8_t> (d2), static_cast<std::uint8_t> (status & 0x7f) });
    };
    const auto registered = [&] (int channel, int parameter, int coarse, int fineBefore, int fineAfter)
    {
        message (0, 0xb0 | channel, 101, 0);
        message (0, 0xb0 | channel, 100, parameter);
        if (fineBefore >= 0)
            message (0, 0xb0 | channel, 38, fineBefore);
        message (0, 0xb0 | channel, 6, coarse);
        if (fineAfter >= 0)
            message (0, 0xb0 | channel, 38, fineAfter);
    };
    const auto block = [&] (int length) { encodeCommand (out, { 0, static_cast<std::uint8_t> (length), 0, 0, 0 }); };

    registered (0, 6, 15, -1, -1);
    registered (4, 0, 24, 0, -1);
    registered (0, 0, 127, -1, 50);
    message (0, 0xe1, 0, 0x60);
    message (1, 0x91, 60, 100);
    message (2, 0x92, 60, 90);
    message (3, 0xd1, 100, 0);
    message (4, 0xb2, 74, 127);
    message (5, 0xe0, 0x7f, 0x7f);
    message (6, 0xb0, 64, 127);
    block (32);
    registered (15, 6, 7, -1, -1);
    message (0, 0x81, 60, 0);
    message (1, 0x9e, 72, 100);
    message (2, 0xee, 0, 0);
    message (3, 0xb0, 64, 0);
    block (32);
    registered (15, 6, 15, -1, -1);
    message (0, 0x93, 64, 80);
    registered (0, 6, 0, -1, -1);
    registered (15, 6, 0, -1, -1);
    message (1, 0x82, 60, 0);
    block (64);
    return out;
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: quon-fuzz-seeds <corpus folder>\n";
        return 2;
    }
    const juce::File corpus = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    QuonAudioProcessor fresh;
    writeChunks (corpus, "fresh", fresh);
    writeOverfullBank (corpus);

    QuonAudioProcessor edited;
    edited.setParameter (Cutoff, 0.9f);
    edited.setParameter (Resonance, 0.4f);
    edited.changeProgramName (0, "Bright Pad");
    edited.setCurrentProgram (5);
    edited.setParameter (VoiceCount, 0.25f);
    edited.setParameter (Filter_Warm, 1.0f);
    edited.changeProgramName (5, "Warm <&> \"quoted\"");
    // Bind controller 74 to Cutoff the way a user does: learn on, touch Cutoff, move the controller.
    edited.prepareToPlay (44100.0, 64);
    edited.setParameter (MidiLearn, 1.0f);
    edited.setParameter (Cutoff, 0.3f);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 100), 0);
    edited.processBlock (buffer, midi);
    writeChunks (corpus, "edited", edited);

    QuonAudioProcessor tuned;
    if (tuned.loadScale ("! seed\nJust major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n", "just.scl").has_value()
        || tuned.loadKeyboardMap ("12\n0\n127\n60\n69\n440\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n", "white.kbm")
               .has_value())
        return 1;
    writeChunks (corpus, "tuned", tuned);

    for (int variant = 0; variant < 5; ++variant)
    {
        const auto bytes = session (variant);
        writeFile (corpus.getChildFile ("midi"), "session" + juce::String (variant), bytes.data(), bytes.size());
    }
    const auto mpe = mpeSession();
    writeFile (corpus.getChildFile ("midi"), "session-mpe", mpe.data(), mpe.size());
    std::cout << "seeds written to " << corpus.getFullPathName() << "\n";
    return 0;
}
