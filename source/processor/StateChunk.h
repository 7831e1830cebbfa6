// Reading a saved state document from bytes that may be damaged or hostile.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The document in a host's state chunk (JUCE's binary wrapper: "VC2!", a 32-bit length, UTF-8 text and a 0), or
    nullptr when there is none, or when the length passes the end of the bytes or the text is no complete document
    (see parseStateText). Unlike AudioProcessor::getXmlFromBinary, text that is not valid UTF-8 is refused
    before it reaches the XML parser: JUCE's UTF-8 reader steps over what a broken lead byte claims to own and reads
    past the end of the text.
*/
std::unique_ptr<juce::XmlElement> parseStateChunk (const void* data, int sizeInBytes);

/** Writes a document as a host chunk in JUCE's binary wrapper (AudioProcessor::copyXmlToBinary), without the text
    between its elements, which no state reader looks at: JUCE's single-line writer, given an element after a text
    node, writes line breaks it does not have (a null pointer) and crashes. The processor's own documents hold no
    text, so their bytes are the same either way.
*/
void writeStateChunk (const juce::XmlElement& document, juce::MemoryBlock& destination);

/** True when the bytes begin as JUCE's binary wrapper does ("VC2!"), false for plain XML text and anything else. */
bool startsLikeStateChunk (const void* data, size_t sizeInBytes);

/** The document in plain XML text of at most maxBytes (up to the first 0), or nullptr when the text is empty, not
    valid UTF-8, not XML, or not complete: its root element must close, and only white space may follow it. (JUCE's
    parser takes a text cut inside the root's attributes as a document with the attributes before the cut.) */
std::unique_ptr<juce::XmlElement> parseStateText (const char* text, size_t maxBytes);

/** Why bytes that begin as a state chunk or hold XML text are no complete document because they end early: a
    chunk whose stated length passes its end, or a text that ends before its root element closes. Gives the reason
    ("truncated: ..."), or an empty String when the bytes are not cut short (they may still be refused otherwise).
*/
juce::String stateTruncation (const void* data, size_t sizeInBytes);
