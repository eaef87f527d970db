/*
 * Reads UTF-8 text into a juce::XmlElement tree without recursion, or refuses it whole with a
 * reason for the user. readDocument builds a Reader over the text and a DocumentShape, and read
 * calls readRoot. readRoot walks start and end tags in one loop and keeps the chain of still-open
 * elements in a vector. The helpers (readAttributes, readQuoted, readReference, readName) all
 * advance one shared position through the text. Every refusal goes through fail, which keeps only
 * the first reason, and read hands back no element whenever a reason was set.
 */
#include "State/DocumentReader.h"

namespace tzstate
{
namespace
{
// A state document holds 14 elements and 409 attributes; a later version may add some, never
// thousands. Attribute names become pooled identifiers, and JUCE's pool slows down with every
// distinct name it holds: a chunk of 400,000 invented names took seconds on the message thread.
constexpr int maxElements = 1024;
// Both caps count across the whole document, not per element, since the counters are members of
// the Reader.
constexpr int maxAttributes = 4096;

// The longest character reference worth reading: "&#x10FFFF;" has six digits.
constexpr size_t maxReferenceDigits = 8;

// Only XML's four white space characters; any other byte between tokens is refused by the caller.
bool isSpace (char c)      { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit (char c)      { return c >= '0' && c <= '9'; }

// Every name of the format is ASCII. Names beyond it are refused rather than carried: JUCE's own
// parser takes only some of them, and a settings file written back with such a name would be
// unreadable to an older version of the plug-in.
bool isNameStart (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNameChar (char c)   { return isNameStart (c) || isDigit (c) || c == '-' || c == '.'; }

// The caller passes only code points from 1 to 0x10FFFF outside the surrogates. For U+00E9 the
// two-byte branch writes 0xc0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void appendUtf8 (std::string& to, juce::uint32 codePoint)
{
    if (codePoint < 0x80)
    {
        to += (char) codePoint;
    }
    else if (codePoint < 0x800)
    {
        to += (char) (0xc0 | (codePoint >> 6));
        to += (char) (0x80 | (codePoint & 0x3f));
    }
    else if (codePoint < 0x10000)
    {
        to += (char) (0xe0 | (codePoint >> 12));
        to += (char) (0x80 | ((codePoint >> 6) & 0x3f));
        to += (char) (0x80 | (codePoint & 0x3f));
    }
    else
    {
        to += (char) (0xf0 | (codePoint >> 18));
        to += (char) (0x80 | ((codePoint >> 12) & 0x3f));
        to += (char) (0x80 | ((codePoint >> 6) & 0x3f));
        to += (char) (0x80 | (codePoint & 0x3f));
    }
}

class Reader
{
public:
    Reader (std::string_view textToRead, DocumentShape shapeToExpect)
        : text (textToRead), shape (shapeToExpect)
    {
    }

    ReadResult read()
    {
        auto root = readRoot();
        // A root built before a later refusal is freed here with its whole subtree, so no partly
        // read tree is returned.
        if (problem != nullptr)
            return { nullptr, problem };

        return { std::move (root), {} };
    }

private:
    std::unique_ptr<juce::XmlElement> readRoot()
    {
        // A UTF-8 byte order mark is skipped; it is allowed only at the very start.
        if (startsWith ("\xef\xbb\xbf"))
            pos += 3;

        skipSpace();
        // White space or "?" must follow "<?xml", so "<?xmlfoo" is not taken as the declaration;
        // it then meets the processing-instruction refusal.
        if (startsWith ("<?xml") && pos + 5 < text.size() && (isSpace (text[pos + 5]) || text[pos + 5] == '?'))
        {
            const auto end = text.find ("?>", pos);
            if (end == std::string_view::npos)
                return refuse ("it is cut short");
            pos = end + 2;
        }

        if (! skipMarkupBetweenElements())
            return nullptr;
        if (atEnd())
            return refuse ("it holds no element");
        if (text[pos] != '<')
            return refuse ("it holds text where the format has none");

        // root owns every element. open points at the elements whose end tag has not yet come,
        // which stay valid because root owns them.
        std::unique_ptr<juce::XmlElement> root;
        std::vector<juce::XmlElement*> open;

        for (;;)
        {
            // At the "<" of a start tag.
            if ((int) open.size() + 1 > shape.maxDepth)
                return refuse ("it nests deeper than the format allows");
            if (++elements > maxElements)
                return refuse ("it holds far more elements than the format has");

            ++pos;
            std::string_view name;
            if (! readName (name))
                return nullptr;

            // The element is attached to the tree at once, so any later refusal frees it along
            // with root.
            auto* element = new juce::XmlElement (juce::String::fromUTF8 (name.data(), (int) name.size()));
            if (root == nullptr)
                root.reset (element);
            else
                open.back()->addChildElement (element);

            bool selfClosed = false;
            if (! readAttributes (*element, selfClosed))
                return nullptr;

            // A self-closed root ends the document; a self-closed child is simply never pushed
            // onto open.
            if (selfClosed && open.empty())
            {
                if (! shape.rootMayBeSelfClosed)
                    return refuse ("it is cut short (its root element is empty)");
                break;
            }

            if (! selfClosed)
                open.push_back (element);

            // The content up to the next start tag, closing elements on the way.
            bool rootClosed = false;
            // Consumes end tags until the next start tag, then returns to the outer loop. Text
            // between tags is refused.
            for (;;)
            {
                if (! skipMarkupBetweenElements())
                    return nullptr;
                if (atEnd())
                    return refuse ("it is cut short (it does not end with its root element's end tag)");
                if (text[pos] != '<')
                    return refuse ("it holds text where the format has none");

                if (! startsWith ("</"))
                    break;

                pos += 2;
                std::string_view endName;
                if (! readName (endName))
                    return nullptr;
                skipSpace();
                if (atEnd() || text[pos] != '>')
                    return refuse ("it is cut short");
                ++pos;

                // open is never empty here: the root's own end tag empties it and ends both loops.
                if (juce::String::fromUTF8 (endName.data(), (int) endName.size()) != open.back()->getTagName())
                    return refuse ("its elements do not close in order");

                open.pop_back();
                if (open.empty())
                {
                    rootClosed = true;
                    break;
                }
            }

            if (rootClosed)
                break;
        }

        // After the root only white space and comments may follow.
        if (! skipMarkupBetweenElements())
            return nullptr;
        if (! atEnd())
            return refuse ("it holds more after its root element");

        return root;
    }

    bool readAttributes (juce::XmlElement& element, bool& selfClosed)
    {
        for (;;)
        {
            // Remembered to require white space before each attribute: in `<a x="1"y="2">` nothing
            // is skipped before y, so it is refused.
            const auto before = pos;
            skipSpace();
            if (atEnd())
                return fail ("it is cut short");

            if (text[pos] == '>')
            {
                ++pos;
                return true;
            }

            if (startsWith ("/>"))
            {
                pos += 2;
                selfClosed = true;
                return true;
            }

            if (pos == before)
                return fail ("it is not well-formed XML");

            std::string_view name;
            if (! readName (name))
                return false;

            skipSpace();
            if (atEnd())
                return fail ("it is cut short");
            if (text[pos] != '=')
                return fail ("it is not well-formed XML");
            ++pos;
            skipSpace();

            std::string value;
            if (! readQuoted (value))
                return false;

            // Checked before the name becomes a juce::Identifier, so the pool never receives names
            // beyond the cap.
            if (++attributes > maxAttributes)
                return fail ("it holds far more attributes than the format has");

            // Identifiers are pooled, so a repeated name is found by pointer: the element does
            // not grow when it already had the attribute.
            const auto count = element.getNumAttributes();
            element.setAttribute (juce::Identifier (juce::String::fromUTF8 (name.data(), (int) name.size())),
                                  juce::String::fromUTF8 (value.data(), (int) value.size()));
            if (element.getNumAttributes() == count)
                return fail ("it names an attribute twice");
        }
    }

    bool readQuoted (std::string& value)
    {
        if (atEnd())
            return fail ("it is cut short");

        const char quote = text[pos];
        if (quote != '"' && quote != '\'')
            return fail ("it is not well-formed XML");
        ++pos;

        for (;;)
        {
            // Only the opening quote ends the value; the other kind of quote is ordinary text.
            const char stops[] { quote, '&', '<' };
            const auto stop = text.find_first_of (std::string_view (stops, 3), pos);
            if (stop == std::string_view::npos)
                return fail ("it is cut short");

            value.append (text.data() + pos, stop - pos);
            pos = stop;

            if (text[pos] == quote)
            {
                ++pos;
                return true;
            }

            if (text[pos] == '<')
                return fail ("it is not well-formed XML");

            if (! readReference (value))
                return false;
        }
    }

    // At "&": XML's five named entities and character references. The text may declare no
    // entities of its own, so any other name is refused.
    bool readReference (std::string& value)
    {
        // The first ";" anywhere ahead closes the reference. In "&amp x;" the reference is "amp
        // x", which names nothing and is refused.
        const auto end = text.find (';', pos);
        if (end == std::string_view::npos)
            return fail ("it is cut short");

        const auto reference = text.substr (pos + 1, end - pos - 1);
        pos = end + 1;

        static const std::pair<std::string_view, char> named[] {
            { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' } };
        for (const auto& [entity, character] : named)
        {
            if (reference == entity)
            {
                value += character;
                return true;
            }
        }

        if (reference.empty() || reference[0] != '#')
            return fail ("it refers to an entity XML does not define");

        // Only a lowercase "x" marks hex, so "&#X41;" fails on "X" as a digit.
        const bool hex = reference.size() > 1 && reference[1] == 'x';
        const auto digits = reference.substr (hex ? 2 : 1);
        if (digits.empty() || digits.size() > maxReferenceDigits)
            return fail ("it holds a broken character reference");

        juce::uint32 codePoint = 0;
        for (const char c : digits)
        {
            int digit = -1;
            if (isDigit (c))                        digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')   digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')   digit = c - 'A' + 10;
            if (digit < 0)
                return fail ("it holds a broken character reference");
            // "&#x41;" gives 4*16+1 = 65; "&#233;" gives 233.
            codePoint = codePoint * (hex ? 16u : 10u) + (juce::uint32) digit;
        }

        // Zero, code points beyond Unicode and surrogates are refused, which keeps appendUtf8
        // within its four forms.
        if (codePoint == 0 || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return fail ("it holds a broken character reference");

        appendUtf8 (value, codePoint);
        return true;
    }

    // Takes the longest run of name characters. The view points into the text, so it is only valid
    // while the text is.
    bool readName (std::string_view& name)
    {
        const auto start = pos;
        if (atEnd())
            return fail ("it is cut short");
        if (! isNameStart (text[pos]))
            return fail ("it is not well-formed XML");

        while (! atEnd() && isNameChar (text[pos]))
            ++pos;

        name = text.substr (start, pos - start);
        return true;
    }

    // White space and comments; any other markup outside a start or end tag is refused.
    bool skipMarkupBetweenElements()
    {
        // Loops so that several comments, with white space between them, may follow one another.
        for (;;)
        {
            skipSpace();
            if (startsWith ("<!--"))
            {
                // The search starts after "<!--", so the dashes of "<!-->" cannot close the
                // comment they open.
                const auto end = text.find ("-->", pos + 4);
                if (end == std::string_view::npos)
                    return fail ("it is cut short");
                pos = end + 3;
                continue;
            }

            // Checked before the general "<!" case only to give a distinct reason.
            if (startsWith ("<!DOCTYPE") || startsWith ("<!ENTITY"))
                return fail ("it holds a DOCTYPE or entity declaration");
            if (startsWith ("<!"))
                return fail ("it holds a CDATA section or declaration");
            if (startsWith ("<?"))
                return fail ("it holds a processing instruction");

            return true;
        }
    }

    std::unique_ptr<juce::XmlElement> refuse (const char* why)
    {
        fail (why);
        return nullptr;
    }

    // Only the first reason is kept, so an outer caller's "cut short" cannot overwrite an inner,
    // more precise reason.
    bool fail (const char* why)
    {
        if (problem == nullptr)
            problem = why;
        return false;
    }

    bool atEnd() const                              { return pos >= text.size(); }
    // substr shortens the piece at the end of the text, so near the end a longer pattern compares
    // unequal instead of reading past it.
    bool startsWith (std::string_view s) const      { return text.substr (pos, s.size()) == s; }
    void skipSpace()                                { while (! atEnd() && isSpace (text[pos])) ++pos; }

    const std::string_view text;
    const DocumentShape shape;
    size_t pos = 0;
    int elements = 0, attributes = 0;
    const char* problem = nullptr;
};
} // namespace

// The text must already be valid UTF-8; this reader checks only the structure.
ReadResult readDocument (std::string_view utf8, DocumentShape shape)
{
    return Reader (utf8, shape).read();
}

ReadResult readDocument (const juce::String& text, DocumentShape shape)
{
    // utf8 outlives the Reader for this call. The tree keeps only juce::String copies made by
    // fromUTF8, so nothing refers to utf8 afterwards.
    const auto utf8 = text.toStdString();
    return readDocument (std::string_view (utf8), shape);
}
} // namespace tzstate
