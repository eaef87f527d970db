#pragma once

#include "SnapshotRequest.h"

#include <functional>
#include <vector>

// The catalogue of widget looks the snapshot tool can render. Each entry builds the control the
// way a panel does (look, colours, text), puts it into the requested state and paints it with
// the software renderer onto the panel background.
struct WidgetSnapshot
{
    juce::String name;
    juce::String description;
    int defaultWidth = 0, defaultHeight = 0;
    std::function<juce::Image (const SnapshotRequest&)> render;   // the request's size is already resolved
};

const std::vector<WidgetSnapshot>& getWidgetSnapshots();

const WidgetSnapshot* findWidgetSnapshot (const juce::String& name);
