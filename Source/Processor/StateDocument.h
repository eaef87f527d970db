#pragma once

#include <juce_core/juce_core.h>
#include <optional>

// How the state document and its host chunk are written: numbers with 20 significant digits
// (trailing zeros dropped, so 0.5 is "0.5"), and the chunk as "VC2!", a little-endian length,
// the document on one line without an XML declaration, and a terminating zero byte.
namespace tzstate
{
juce::String formatNumber (double value);

// A stored normalised value read back: the text as a decimal number, read exactly (the nearest
// double, whatever the locale, so a written value reads back bit for bit) and held to 0 … 1.
// Text that holds no number, or no finite one, reads 0, as a missing value does.
double readNormalised (const juce::String& text);

// The text in `size` bytes of UTF-8, or nothing when they are not valid UTF-8 (a broken or cut
// sequence, an overlong form, a surrogate, a code point beyond U+10FFFF). JUCE's decoder trusts
// its input: on a broken sequence it can step over the end of the text and read past it.
std::optional<juce::String> decodeUtf8 (const void* data, size_t size);

// Parses a document read from outside (chunk, preset or settings file). JUCE's parser never
// returns from a processing instruction ("<?...?>") that is followed by text inside an element,
// and a document of this plug-in holds none beyond a leading XML declaration, so text with any
// other is refused (nullptr) before it reaches the parser.
std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text);

void writeChunk (const juce::XmlElement& document, juce::MemoryBlock& destination);

// The document in a chunk, or nullptr when the bytes are not a readable chunk (also when its
// text is not valid UTF-8).
std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes);
} // namespace tzstate
