#pragma once

/** What the "Software We Use" submenu lists: the software Lamentine is built
    from or embeds, each opening its project's page. Each entry's menu item
    ID is GLOAudioProcessorEditor::firstCreditItem plus its place here, so a
    new entry goes at the end. */
struct Credit
{
    const char* text;
    const char* url;
};

inline constexpr Credit creditsList[] = {
    { "JUCE", "https://juce.com/" },
    { "VST3 by Steinberg", "https://www.steinberg.net/developers/" },
    { "nlohmann/json", "https://github.com/nlohmann/json" },
    { "Inter font", "https://rsms.me/inter/" },
    { "Sixtyfour font", "https://github.com/jenskutilek/homecomputer-fonts" },
    { "LV2", "https://lv2plug.in/" },
};
