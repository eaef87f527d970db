// tzorvane-snapshot: renders the plug-in's drawing into PNG files without a display, for looking
// at what a user would see and for catching visual regressions by eye.
//
//   tzorvane-snapshot --list
//   tzorvane-snapshot --widget hexa-knob --width 60 --height 60 --state hover --value 0.25 --out knob.png
//   tzorvane-snapshot --editor playing --width 1800 --height 784 --out editor.png
//
// Subjects: a subject kind is an option naming what to render (--widget NAME) plus a renderer;
// they are listed in makeSubjects(). --editor renders the whole editor in one of its states.

#include "EditorSnapshot.h"
#include "SnapshotRequest.h"
#include "WidgetSnapshots.h"

#include "LookAndFeel/TzCLAF_Main.h"

#include <iostream>

namespace
{
    struct SnapshotSubject
    {
        juce::String option;        // e.g. "--widget"
        juce::String argumentName;  // shown in the usage text
        // Renders the named subject at the request's size (0 x 0: the subject's default). Calls
        // juce::ConsoleApplication::fail for an unknown name.
        std::function<juce::Image (const juce::String& subjectName, SnapshotRequest)> render;
    };

    juce::Image renderWidget (const juce::String& widgetName, SnapshotRequest request)
    {
        const auto* widget = findWidgetSnapshot (widgetName);

        if (widget == nullptr)
            juce::ConsoleApplication::fail ("unknown widget \"" + widgetName + "\"; --list shows the names", 2);

        if (request.width == 0)  request.width = widget->defaultWidth;
        if (request.height == 0) request.height = widget->defaultHeight;

        return widget->render (request);
    }

    std::vector<SnapshotSubject> makeSubjects()
    {
        return { { "--widget", "NAME", renderWidget },
                 { "--editor", EditorSnapshot::stateNames().joinIntoString ("|"), EditorSnapshot::render } };
    }

    const juce::StringArray requestOptions { "--width", "--height", "--state", "--value", "--text", "--name", "--out" };

    juce::String usage (const std::vector<SnapshotSubject>& subjects)
    {
        juce::String s = "Usage:\n  tzorvane-snapshot --list\n";

        for (auto& subject : subjects)
            s << "  tzorvane-snapshot " << subject.option << " " << subject.argumentName
              << " [--width W] [--height H] [--state " << SnapshotRequest::stateWords().joinIntoString ("|")
              << "[,...]] [--value V] [--text T] [--name N] --out FILE.png\n";

        return s;
    }

    // The value of "--option value" or "--option=value" (JUCE's own lookup only knows the latter
    // for long options).
    juce::String optionValue (const juce::ArgumentList& args, const juce::String& option)
    {
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& text = args[i].text;

            if (text == option)
                return i + 1 < args.size() ? args[i + 1].text : juce::String();

            if (text.startsWith (option + "="))
                return text.fromFirstOccurrenceOf ("=", false, false);
        }

        return {};
    }

    int parsePositiveInt (const juce::ArgumentList& args, const juce::String& option)
    {
        if (! args.containsOption (option))
            return 0;

        const auto text = optionValue (args, option);
        const auto value = text.getIntValue();

        if (! text.containsOnly ("0123456789") || value <= 0 || value > 8192)
            juce::ConsoleApplication::fail (option + " needs a whole number of pixels from 1 to 8192, not \"" + text + "\"", 2);

        return value;
    }

    // Every argument must be a known option or the value right after one, so a typo is reported
    // instead of silently rendering the default.
    void checkArguments (const juce::ArgumentList& args, const juce::StringArray& known)
    {
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& arg = args[i];
            const auto option = arg.text.upToFirstOccurrenceOf ("=", false, false);

            if (! known.contains (option))
                juce::ConsoleApplication::fail ("unexpected argument \"" + arg.text + "\"", 2);

            if (! arg.text.contains ("=") && option != "--list" && option != "--help")
            {
                if (i + 1 >= args.size())
                    juce::ConsoleApplication::fail (option + " needs a value", 2);
                ++i;
            }
        }
    }

    void renderSnapshot (const juce::ArgumentList& args, const SnapshotSubject& subject, const juce::StringArray& known)
    {
        checkArguments (args, known);

        SnapshotRequest request;
        request.width = parsePositiveInt (args, "--width");
        request.height = parsePositiveInt (args, "--height");

        if (args.containsOption ("--state"))
        {
            const auto error = request.parseState (optionValue (args, "--state"));
            if (error.isNotEmpty())
                juce::ConsoleApplication::fail (error, 2);
        }

        if (args.containsOption ("--value"))
        {
            const auto text = optionValue (args, "--value");
            if (! text.containsOnly ("0123456789.-+eE") || text.isEmpty())
                juce::ConsoleApplication::fail ("--value needs a number, not \"" + text + "\"", 2);
            request.value = text.getDoubleValue();
        }

        if (args.containsOption ("--text"))  request.text = optionValue (args, "--text");
        if (args.containsOption ("--name"))  request.name = optionValue (args, "--name");

        if (! args.containsOption ("--out"))
            juce::ConsoleApplication::fail ("--out FILE.png is required", 2);

        const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (optionValue (args, "--out"));

        // The editor's default look resolves every font to the embedded faces, as in the plug-in.
        TzCLAF_Main defaultLook;
        TzCLAF_Main::installAsDefault (&defaultLook);
        const auto image = subject.render (optionValue (args, subject.option), request);
        TzCLAF_Main::installAsDefault (nullptr);

        if (! outFile.getParentDirectory().isDirectory())
            juce::ConsoleApplication::fail ("folder does not exist: " + outFile.getParentDirectory().getFullPathName());

        outFile.deleteFile();
        juce::FileOutputStream out (outFile);
        juce::PNGImageFormat png;

        if (out.failedToOpen() || ! png.writeImageToStream (image, out))
            juce::ConsoleApplication::fail ("could not write " + outFile.getFullPathName());

        std::cout << outFile.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")" << std::endl;
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const auto subjects = makeSubjects();
    const auto usageText = usage (subjects);

    juce::StringArray known { "--list", "--help" };
    known.addArray (requestOptions);
    for (auto& subject : subjects)
        known.add (subject.option);

    juce::ConsoleApplication app;
    app.addHelpCommand ("--help|-h", usageText, false);

    app.addCommand ({ "--list", "--list", "Lists the widget names with their default sizes", {},
                      [] (const juce::ArgumentList&)
                      {
                          for (auto& w : getWidgetSnapshots())
                              std::cout << w.name.paddedRight (' ', 20)
                                        << (juce::String (w.defaultWidth) + " x " + juce::String (w.defaultHeight)).paddedRight (' ', 11)
                                        << w.description << "\n";
                      } });

    for (auto& subject : subjects)
        app.addCommand ({ subject.option, subject.option + " " + subject.argumentName + " ...",
                          "Renders " + subject.argumentName + " into a PNG file", {},
                          [&subject, &known] (const juce::ArgumentList& args) { renderSnapshot (args, subject, known); } });

    // No subject, or only unknown options: say so instead of rendering a default.
    app.addDefaultCommand ({ {}, {}, {}, {},
                             [&usageText] (const juce::ArgumentList& args)
                             {
                                 juce::ConsoleApplication::fail ((args.size() == 0 ? juce::String ("nothing to do")
                                                                                   : "unexpected argument \"" + args[0].text + "\"")
                                                                   + "\n" + usageText, 2);
                             } });

    return app.findAndRunCommand (argc, argv);
}
