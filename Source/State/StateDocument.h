#pragma once

#include "State/DocumentReader.h"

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
// Numbers beyond double's range are held the same way ("1e400" and "inf" read 1, "-1e400" 0).
// Text that holds no number, or NaN, reads 0, as a missing value does.
double readNormalised (const juce::String& text);

// The text in `size` bytes of UTF-8, or nothing when they are not valid UTF-8 (a broken or cut
// sequence, an overlong form, a surrogate, a code point beyond U+10FFFF). JUCE's decoder trusts
// its input: on a broken sequence it can step over the end of the text and read past it.
std::optional<juce::String> decodeUtf8 (const void* data, size_t size);

// A state document of this plug-in is a few kilobytes; text far larger is not one and is not
// read (the bound of preset files and of the chunk's text alike).
constexpr int maxDocumentBytes = 4 * 1024 * 1024;

void writeChunk (const juce::XmlElement& document, juce::MemoryBlock& destination);

// The document in a chunk, or nullptr when the bytes are not a readable chunk: also when its
// text is larger than maxDocumentBytes, is not valid UTF-8, or is not a whole state document.
std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes);
} // namespace tzstate
