#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in format a processor was made for, and what the processor does differently for it.
// JUCE names its own wrappers; the CLAP wrapper is not JUCE's and leaves the wrapper type
// undefined, so whether it made the processor is asked separately.
enum class TzPluginFormat
{
    vst2,
    vst3,
    lv2,
    clap,
    standalone,
    other    // tests, tools and programs that drive the processor themselves
};

inline TzPluginFormat pluginFormatOf (juce::AudioProcessor::WrapperType wrapperType, bool madeByClapWrapper) noexcept
{
    if (madeByClapWrapper)
        return TzPluginFormat::clap;

    using P = juce::AudioProcessor;
    if (wrapperType == P::wrapperType_VST)        return TzPluginFormat::vst2;
    if (wrapperType == P::wrapperType_VST3)       return TzPluginFormat::vst3;
    if (wrapperType == P::wrapperType_LV2)        return TzPluginFormat::lv2;
    if (wrapperType == P::wrapperType_Standalone) return TzPluginFormat::standalone;
    return TzPluginFormat::other;
}

// JUCE's LV2 wrapper reports a position only in blocks where the host sent one, so for LV2 the
// last one is carried forward. The CLAP wrapper reports the transport the host hands every
// process call; a call without one is, by CLAP's rules, a free-running host with no transport,
// so CLAP keeps the rule of VST2 and VST3: no position means not playing.
inline bool carriesPositionForward (TzPluginFormat format) noexcept
{
    return format == TzPluginFormat::lv2;
}

// Some VST3 hosts say 0 in every block when they have no musical position: there a position of
// 0 counts only when its bar comes with it.
inline bool needsBarForZeroPosition (TzPluginFormat format) noexcept
{
    return format == TzPluginFormat::vst3;
}

// Only JUCE's Standalone player gives no musical position and no playing flag at all.
inline bool needsOwnTransport (TzPluginFormat format) noexcept
{
    return format == TzPluginFormat::standalone;
}
