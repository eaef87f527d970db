#include "Processor/StateDocument.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tzstate
{
juce::String formatNumber (double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.20g", value);
    return juce::String (text);
}

double readNormalised (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto utf8 = trimmed.startsWithChar ('+') ? trimmed.substring (1).toStdString() : trimmed.toStdString();

    double value = 0.0;
    if (std::from_chars (utf8.data(), utf8.data() + utf8.size(), value).ec != std::errc() || ! std::isfinite (value))
        return 0.0;

    return juce::jlimit (0.0, 1.0, value);
}

void writeChunk (const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    const auto text = document.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto utf8Length = text.getNumBytesAsUTF8();

    destination.setSize (utf8Length + 9, true);
    auto* bytes = static_cast<char*> (destination.getData());
    bytes[0] = 'V'; bytes[1] = 'C'; bytes[2] = '2'; bytes[3] = '!';
    const auto length = (juce::uint32) utf8Length;
    bytes[4] = (char) (length & 0xff);
    bytes[5] = (char) ((length >> 8) & 0xff);
    bytes[6] = (char) ((length >> 16) & 0xff);
    bytes[7] = (char) ((length >> 24) & 0xff);
    text.copyToUTF8 (bytes + 8, utf8Length + 1);
}

std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (bytes[0] != 'V' || bytes[1] != 'C' || bytes[2] != '2' || bytes[3] != '!')
        return {};

    // The length is read as a signed number: 0 or less carries no document, and a length beyond
    // the chunk is cut to what the chunk holds.
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return {};

    // The text is decoded from a zero-terminated copy: a chunk may end inside a multi-byte UTF-8
    // sequence, and the decoder must not read past it.
    const auto textBytes = (size_t) juce::jmin (sizeInBytes - 8, length);
    juce::MemoryBlock text (bytes + 8, textBytes);
    text.append ("\0\0\0", 4);
    return juce::XmlDocument::parse (juce::String::fromUTF8 (static_cast<const char*> (text.getData()), (int) textBytes));
}
} // namespace tzstate
