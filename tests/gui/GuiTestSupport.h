#pragma once

#include "PanelTestSupport.h"

#include "Gui/Editor/TzMainMenuHandler.h"
#include "Gui/Editor/TzOrvane_GuiMain.h"
#include "Gui/Editor/TzPluginMenuPanel.h"
#include "Gui/Editor/TzorvaneAudioProcessorEditor.h"

#include <deque>

namespace juce
{
    inline void PrintTo (const Point<int>& p, std::ostream* os)   { *os << p.toString(); }
}

// Helpers for the editor tests: an editor on a processor with its own settings folder, and a
// scripted desktop that records every menu, file chooser, question and message the editor asks
// for, so a test can look at the request and answer it as a user would.
namespace guitest
{
    // What the editor asked of the desktop. Kept by the test, not by the editor, so requests can
    // be answered after the editor has gone.
    struct DesktopScript
    {
        struct MenuRequest
        {
            juce::PopupMenu menu;
            juce::PopupMenu::Options options;
            std::function<void (int)> answer;
        };

        struct FileRequest
        {
            TzMainMenuHandler::Desktop::FileRequest request;
            std::function<void (const juce::File&)> answer;
        };

        struct Question
        {
            juce::String text;
            juce::Component* owner = nullptr;
            std::function<void (bool)> answer;
        };

        struct Message
        {
            TzMainMenuHandler::Desktop::Message message;
            juce::Component* owner = nullptr;
        };

        std::deque<MenuRequest> menus;
        std::deque<FileRequest> files;
        std::deque<Question> questions;
        std::vector<Message> messages;
        std::vector<juce::URL> openedUrls;
        std::vector<juce::File> openedFolders;

        bool nothingAsked() const
        {
            return menus.empty() && files.empty() && questions.empty() && messages.empty()
                && openedUrls.empty() && openedFolders.empty();
        }

        // Takes the oldest request of a kind, failing the test when there is none.
        MenuRequest takeMenu()
        {
            EXPECT_FALSE (menus.empty()) << "no menu was shown";
            if (menus.empty())
                return { {}, {}, [] (int) {} };
            auto r = std::move (menus.front());
            menus.pop_front();
            return r;
        }

        FileRequest takeFileRequest()
        {
            EXPECT_FALSE (files.empty()) << "no file chooser was opened";
            if (files.empty())
                return { {}, [] (const juce::File&) {} };
            auto r = std::move (files.front());
            files.pop_front();
            return r;
        }

        Question takeQuestion()
        {
            EXPECT_FALSE (questions.empty()) << "nothing was asked";
            if (questions.empty())
                return { {}, nullptr, [] (bool) {} };
            auto r = std::move (questions.front());
            questions.pop_front();
            return r;
        }
    };

    class ScriptedDesktop : public TzMainMenuHandler::Desktop
    {
    public:
        explicit ScriptedDesktop (std::shared_ptr<DesktopScript> s) : script (std::move (s)) {}

        void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                       std::function<void (int)> chosen) override
        {
            script->menus.push_back ({ menu, options, std::move (chosen) });
        }

        void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> chosen) override
        {
            script->files.push_back ({ request, std::move (chosen) });
        }

        void askOkCancel (const juce::String& question, juce::Component* owner, std::function<void (bool)> answer) override
        {
            script->questions.push_back ({ question, owner, std::move (answer) });
        }

        void showMessage (const Message& message, juce::Component* owner) override
        {
            script->messages.push_back ({ message, owner });
        }

        void openInBrowser (const juce::URL& url) override               { script->openedUrls.push_back (url); }
        void openInFileBrowser (const juce::File& folder) override       { script->openedFolders.push_back (folder); }

    private:
        std::shared_ptr<DesktopScript> script;
    };

    //==========================================================================================
    // Writes a settings file with the given window size into `folder` before a processor reads it.
    inline void writeSettings (const juce::File& folder, int width, int height, const juce::String& presetLocation = {})
    {
        juce::XmlElement settings ("TZORVANEFREE");
        settings.setAttribute ("presetLocation", presetLocation);
        settings.setAttribute ("window_width", width);
        settings.setAttribute ("window_height", height);
        folder.getChildFile ("TZ-Orvane_free.settings").replaceWithText (settings.toString());
    }

    inline juce::File settingsFileIn (const juce::File& folder)
    {
        return folder.getChildFile ("TZ-Orvane_free.settings");
    }

    // An editor as the host gets it, with the dialogs answered by the test.
    class EditorTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            presetFolder = fixture.settings.folder.getChildFile ("Presets");
            presetFolder.createDirectory();
            fixture.processor->getSettings().setPresetLocation (presetFolder.getFullPathName());
            openEditor();
        }

        void TearDown() override   { closeEditor(); }

        void openEditor()
        {
            editor.reset (dynamic_cast<TzorvaneAudioProcessorEditor*> (fixture.processor->createEditorIfNeeded()));
            ASSERT_NE (editor, nullptr);
            editor->getMenus().setDesktop (std::make_unique<ScriptedDesktop> (desktop));
        }

        void closeEditor()
        {
            if (editor != nullptr)
            {
                fixture.processor->editorBeingDeleted (editor.get());
                editor.reset();
            }
        }

        TzorvaneAudioProcessor& processor()    { return *fixture.processor; }
        TzPluginMenuPanel& menuPanel()          { return editor->getGuiMain().getPluginMenuPanel(); }

        // Clicks a button the way the mouse does (the click arrives through the message loop).
        static void click (juce::Button& button)
        {
            button.triggerClick();
            tztest::pumpMessages (20);
        }

        // Clicks the button with this component id, wherever it sits in the editor.
        void clickCommand (const juce::String& componentId)
        {
            auto* button = findButton (componentId);
            ASSERT_NE (button, nullptr) << "no button \"" << componentId << "\"";
            click (*button);
        }

        // The first button anywhere in the editor with this component id.
        juce::Button* findButton (const juce::String& componentId)
        {
            std::function<juce::Button* (juce::Component&)> find = [&] (juce::Component& c) -> juce::Button*
            {
                for (auto* child : c.getChildren())
                {
                    if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getComponentID() == componentId)
                        return b;
                    if (auto* found = find (*child))
                        return found;
                }
                return nullptr;
            };
            return find (*editor);
        }

        // Writes a preset file carrying `name` inside it (the name shown when it is loaded).
        juce::File writePreset (const juce::File& file, const juce::String& name, float transpose = 12.0f)
        {
            fixture.set ("global_transp", transpose);
            auto document = processor().createStateDocument();
            document->setAttribute ("presetName", name);
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (document->writeTo (file));
            return file;
        }

        tztest::ProcessorFixture fixture;
        std::shared_ptr<DesktopScript> desktop = std::make_shared<DesktopScript>();
        std::unique_ptr<TzorvaneAudioProcessorEditor> editor;
        juce::File presetFolder;
    };

    // Every item of a menu in order, separators as "|", submenus by name followed by their items
    // in brackets.
    inline juce::StringArray describe (const juce::PopupMenu& menu)
    {
        juce::StringArray items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                items.add ("|");
            else if (item.subMenu != nullptr)
                items.add (item.text + " [" + describe (*item.subMenu).joinIntoString (", ") + "]");
            else
                items.add (item.text + "=" + juce::String (item.itemID));
        }
        return items;
    }
}
