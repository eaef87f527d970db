#include "Processor/StateDocument.h"

#include <cstdio>

namespace tzstate
{
juce::String formatNumber (double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.20g", value);
    return juce::String (text);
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

    const auto text = juce::String::fromUTF8 (bytes + 8, juce::jmin (sizeInBytes - 8, length));
    return juce::XmlDocument::parse (text);
}
} // namespace tzstate
