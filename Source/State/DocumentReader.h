#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

// The one reader of documents that come from outside: the host's chunk, preset files and the
// settings file. JUCE's XmlDocument is not given this text at all: it expands entities without
// end (a self-referring entity recurses until the stack is gone), recurses once per element level
// (a few thousand levels overflow a Windows host's 1 MB main-thread stack), and returns a partial
// element for text cut inside a start tag. Our documents are a root with at most two levels below
// it, attributes, and nothing else, so this reader knows exactly that much of XML: elements,
// attributes, XML's five named entities and character references, comments, and a leading XML
// declaration. Anything else refuses the whole document; nothing is ever half read.
namespace tzstate
{
struct DocumentShape
{
    // Element levels, the root counting as 1.
    int maxDepth;

    // Whether the root may be "<ROOT .../>": the settings file's is; a state document always
    // carries its pattern store, so a self-closed root there is a document cut short.
    bool rootMayBeSelfClosed;
};

// Root "TZORVANEFREE" > "snapshot_hexa" > "snap1" … "snap12".
inline constexpr DocumentShape stateDocumentShape { 3, false };

// One element with attributes.
inline constexpr DocumentShape settingsShape { 1, true };

struct ReadResult
{
    std::unique_ptr<juce::XmlElement> document;   // nullptr when refused
    juce::String problem;                          // why it was refused, for a message to the user
};

// `utf8` must already be valid UTF-8 (see decodeUtf8).
ReadResult readDocument (std::string_view utf8, DocumentShape shape);
ReadResult readDocument (const juce::String& text, DocumentShape shape);
} // namespace tzstate
