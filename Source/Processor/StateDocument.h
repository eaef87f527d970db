#pragma once

#include <juce_core/juce_core.h>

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

void writeChunk (const juce::XmlElement& document, juce::MemoryBlock& destination);

// The document in a chunk, or nullptr when the bytes are not a readable chunk.
std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes);
} // namespace tzstate
