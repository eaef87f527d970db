/*
 * Builds the global settings controls and binds each to its processor parameter: transpose and
 * swing number boxes and the clock menu through attachments, and the octave buttons and root/scale
 * menus through their own attach calls. resized stores the result of layoutFor, places every
 * child, and rebuilds three paths: the outline with a cut corner, an inner frame and a corner
 * triangle. paint draws them in that order over the panel colour. The destructor drops the
 * attachments before the controls they observe.
 */
#include "Gui/Settings/TzOrvane_SettingPanel_VariousSetting.h"
#include "Gui/Common/TzLayoutMath.h"
#include "Model/TzParamTable.h"
#include "Model/DivisionTable.h"

TzOrvane_SettingPanel_VariousSetting::TzOrvane_SettingPanel_VariousSetting (juce::AudioProcessorValueTreeState& parameters,
                                                                            juce::Value scaleMapText)
{
    // Order must match Layout::labels, since label i gets text i and later the bounds of layout
    // label i.
    const char* const labelTexts[] { "Goct", "Transp", "Swing", "Clock" };

    for (size_t i = 0; i < labels.size(); ++i)
    {
        auto& label = labels[i];
        label.setText (labelTexts[i], juce::dontSendNotification);
        label.setLookAndFeel (&outlinedParamLabelLook);
        label.setJustificationType (juce::Justification::centred);
        // The captions let clicks fall through to whatever lies beneath.
        label.setInterceptsMouseClicks (false, false);
        label.setColour (juce::Label::textColourId, palette.colourSetting.withAlpha (0.9f));
        label.setColour (juce::Label::backgroundColourId, palette.colourSetting.withAlpha (0.57f));
        addAndMakeVisible (label);
    }

    transpKnob.setName ("transp");
    swingKnob.setName ("swing");

    for (auto* knob : { &transpKnob, &swingKnob })
    {
        knob->setLookAndFeel (&numbBoxSliderLook);
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        knob->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        // The rotary sweep runs from 1.3π to 2.7π radians, and stopAtEnd is false.
        knob->setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, false);
        knob->setColour (juce::Slider::backgroundColourId, palette.colourBase);
        knob->setColour (juce::Slider::textBoxOutlineColourId, palette.colourSetting.withAlpha (0.8f));
        knob->setColour (juce::Slider::textBoxTextColourId, palette.colourSetting);
        addAndMakeVisible (knob);
    }

    // Swing reshapes the groove audibly on every change, so it is committed on release only.
    swingKnob.setChangeNotificationOnlyOnRelease (true);

    addAndMakeVisible (goctButton);
    goctButton.attachParameter (parameters, TzParamTable::getId (TzParamTable::globalOctave));

    rootScalePanel = std::make_unique<TzRootScalePanel> (scaleMapText);
    addAndMakeVisible (*rootScalePanel);
    rootScalePanel->attachParameters (parameters);

    clockMenu.setName ("Clock Menu");
    clockMenu.setLookAndFeel (&flatMenuLook);
    clockMenu.setEditableText (false);
    clockMenu.setJustificationType (juce::Justification::centredLeft);
    clockMenu.setScrollWheelEnabled (true);
    clockMenu.setColour (juce::ComboBox::backgroundColourId, palette.colourBase);
    clockMenu.setColour (juce::ComboBox::textColourId, palette.colourSetting);
    clockMenu.setColour (juce::ComboBox::outlineColourId, palette.colourSetting.withAlpha (0.5f));
    flatMenuLook.setColour (juce::PopupMenu::backgroundColourId, palette.colourSetting.darker (0.5f));
    flatMenuLook.setColour (juce::PopupMenu::textColourId, palette.colourBase);
    flatMenuLook.setColour (juce::PopupMenu::highlightedTextColourId, palette.colourSetting.brighter (0.15f));
    flatMenuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, palette.colourBase);

    // Item IDs are index + 1 because a ComboBox reserves ID 0 for no selection; the attachment
    // maps a parameter value to an item index, so table entry i stands for value i.
    for (int i = 0; i < tzNumDivisions; ++i)
        clockMenu.addItem (tzDivisionTable[(size_t) i].label, i + 1);

    addAndMakeVisible (clockMenu);

    using Attachments = juce::AudioProcessorValueTreeState;
    const auto& transposeId = TzParamTable::getId (TzParamTable::globalTranspose);
    const auto& swingId = TzParamTable::getId (TzParamTable::globalSwing);
    // Component IDs equal the parameter IDs, so the knobs can be looked up by the parameter they
    // drive.
    transpKnob.setComponentID (transposeId);
    swingKnob.setComponentID (swingId);
    // The attachments come after the slider setup and take over range and value from the
    // parameters; the double-click setting below must follow them, as they switch it on.
    transpAttachment = std::make_unique<Attachments::SliderAttachment> (parameters, transposeId, transpKnob);
    swingAttachment = std::make_unique<Attachments::SliderAttachment> (parameters, swingId, swingKnob);
    clockAttachment = std::make_unique<Attachments::ComboBoxAttachment> (parameters, TzParamTable::getId (TzParamTable::globalClock), clockMenu);

    // The attachments make a double-click jump to the default; these number boxes never did.
    transpKnob.setDoubleClickReturnValue (false, 0.0);
    swingKnob.setDoubleClickReturnValue (false, 0.0);

    setOpaque (true);
}

TzOrvane_SettingPanel_VariousSetting::~TzOrvane_SettingPanel_VariousSetting()
{
    clockAttachment.reset();
    swingAttachment.reset();
    transpAttachment.reset();
}

TzOrvane_SettingPanel_VariousSetting::Layout TzOrvane_SettingPanel_VariousSetting::layoutFor (int width, int height)
{
    using namespace tzlayout;
    Layout l;

    // d is the inset of the inner frame: 1.3% of the width, at least 1 px.
    const int d = atLeast1 (rnd (0.013f, width));
    l.inner = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced ((float) d);
    const auto innerInt = l.inner.toNearestInt();

    // The root/scale area first loses 11% of the height on every side, then its left and right
    // edges are set to 3.1% and 35% of the width; setX moves the box and setRight then fixes the
    // width.
    l.rootScale = innerInt.reduced (rnd (0.11f, height));
    l.rootScale.setX (rnd (0.031f, width));
    l.rootScale.setRight (rnd (0.35f, width));

    // e is the gap between neighbouring labels and g the gap between a label and the control below
    // it, both at least 1 px.
    const int e = atLeast1 (rnd (0.0175f, width));
    const int g = atLeast1 (rnd (0.028f, width));

    auto& goctLabel = l.labels[0];
    // The octave label starts e right of the root/scale area, at 27% of the height, 19% of the
    // inner width wide and 17.3% of the height tall.
    goctLabel = { l.rootScale.getRight() + e, rnd (0.27f, height), trunc (0.19f, innerInt.getWidth()), rnd (0.173f, height) };

    // The octave buttons sit at least 1 px below their label, at its x and width, 23% of the
    // height tall.
    l.goct = { goctLabel.getX(), goctLabel.getBottom() + atLeast1 (rnd (0.08f, height)),
               goctLabel.getWidth(), rnd (0.23f, height) };

    // Transp, Swing and Clock labels are 63.5% as wide as the octave label and chain rightwards on
    // its row, each e past the previous one.
    const int smallWidth = trunc (0.635f, goctLabel.getWidth());
    for (size_t i = 1; i < l.labels.size(); ++i)
        l.labels[i] = { l.labels[i - 1].getRight() + e, goctLabel.getY(), smallWidth, goctLabel.getHeight() };

    // Each control keeps its label's height and loses 1 px each side, placed g below the label.
    auto controlUnder = [g] (juce::Rectangle<int> label)
    {
        return label.reduced (1, 0).withY (label.getBottom() + g);
    };

    // Each control is placed only from its own label, so moving a label moves its control with it.
    l.transp = controlUnder (l.labels[1]);
    l.swing = controlUnder (l.labels[2]);
    l.clock = controlUnder (l.labels[3]);
    return l;
}

void TzOrvane_SettingPanel_VariousSetting::resized()
{
    // Kept in a member because the inner frame below is built from layout.inner.
    layout = layoutFor (getWidth(), getHeight());

    rootScalePanel->setBounds (layout.rootScale);
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i].setBounds (layout.labels[i]);

    goctButton.setBounds (layout.goct);
    transpKnob.setBounds (layout.transp);
    swingKnob.setBounds (layout.swing);
    clockMenu.setBounds (layout.clock);

    const float w = (float) getWidth(), h = (float) getHeight();

    outlinePath.clear();
    // The outline's diagonal runs from 95.5% along the bottom to 82% of the height on the right
    // edge.
    outlinePath.startNewSubPath (0.0f, h);
    outlinePath.lineTo (0.955f * w, h);
    outlinePath.lineTo (w, 0.82f * h);
    outlinePath.lineTo (w, 0.0f);
    outlinePath.lineTo (0.0f, 0.0f);
    outlinePath.lineTo (0.0f, h);
    outlinePath.closeSubPath();

    cornerPath.clear();
    // The triangle lies below and right of that diagonal, leaving a thin band of panel colour
    // between them.
    cornerPath.addTriangle (0.978f * w, h, w, h, w, 0.918f * h);

    const auto& in = layout.inner;
    innerPath.clear();
    innerPath.startNewSubPath (in.getX(), in.getBottom());
    innerPath.lineTo (0.97f * in.getWidth(), in.getBottom());
    innerPath.lineTo (in.getRight(), 0.89f * in.getHeight());
    innerPath.lineTo (in.getRight(), in.getY());
    innerPath.lineTo (in.getX(), in.getY());
    innerPath.lineTo (in.getX(), in.getBottom());
    innerPath.closeSubPath();
    // Rounding with a 1 px radius softens the frame's corners before paint strokes it 1 px wide.
    innerPath = innerPath.createPathWithRoundedCorners (1.0f);
}

void TzOrvane_SettingPanel_VariousSetting::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourPanel);

    g.setColour (palette.colourBase);
    g.fillPath (outlinePath);

    g.setColour (palette.colourSetting.withAlpha (0.8f));
    g.strokePath (innerPath, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    g.setColour (palette.colourBase);
    // Filled last, so the corner triangle covers anything drawn beneath it.
    g.fillPath (cornerPath);
}
